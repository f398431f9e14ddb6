// SPDX-License-Identifier: MIT
// The library's module state and the frame of its exports.
#include "entry/tolvex_module.h"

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
