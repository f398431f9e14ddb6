// SPDX-License-Identifier: MIT
// The library's module state and the frame of its exports.
#include "entry/tolvex_module.h"

#include <atomic>
#include <cstdio>
#include <exception>

#include "dialogs/library_resources.h"
#include "platform/framework/afx_string.h"
#include <tolvex/platform/framework/window_system.h>

namespace {

constexpr const char* NotStartedMessage =
    "The design criteria forms could not be started. Please contact KORVEN.";

// A message box that never throws: it is the last resort of an export. (Texts are built
// in CString: a standard-library template made here would be exported with the library.)
void ReportQuietly(const CString& text) {
    try {
        AfxMessageBox(text.GetString(), MB_OK);
    } catch (...) {
    }
}

// A host that set no window system gets dialogs that do not open; it is told so on
// standard error the first time an export finds none (once per load of the library, which
// a host loads once), so that the quiet no-op of every later call is not a mystery.
void NoteWhenNoWindowSystem() {
    static std::atomic<bool> noted{false};
    if (AfxGetWindowSystem() != nullptr || noted.exchange(true)) {
        return;
    }
    std::fputs("tolvex: no window system is set, so the design criteria dialogs do not open; "
               "set one with AfxSetWindowSystem before calling an export\n",
               stderr);
}

} // namespace

CModuleState& TolvexModuleState() {
    static CModuleState state("Tolvex");
    [[maybe_unused]] static const bool registered = [] {
        AddTolvexResources(state.GetResources());
        return true;
    }();
    return state;
}

void RunInTolvexModule(const std::function<void()>& body) {
    const CModuleStateScope scope(TolvexModuleState());
    if (!TolvexModuleState().IsRunning()) {
        ReportQuietly(NotStartedMessage);
        return;
    }
    NoteWhenNoWindowSystem();
    try {
        body();
    } catch (const std::exception& error) {
        CString text("The design criteria forms stopped: ");
        text += error.what();
        ReportQuietly(text);
    } catch (...) {
        ReportQuietly("The design criteria forms stopped on an unexpected error.");
    }
}
