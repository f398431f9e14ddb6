// SPDX-License-Identifier: MIT
// The process-wide window system and the application message box.
#include <tolvex/platform/framework/window_system.h>

#include <cstdio>

#include "platform/framework/afx_types.h"

namespace {
// One pointer for the whole process; setting another does not destroy the former one, and null
// means that no window system is installed.
CWindowSystem* currentWindowSystem = nullptr;
}

void AfxSetWindowSystem(CWindowSystem* system) {
    currentWindowSystem = system;
}

CWindowSystem* AfxGetWindowSystem() {
    return currentWindowSystem;
}

int AfxMessageBox(const char* text, UINT type, UINT /*helpContext*/) {
    if (currentWindowSystem != nullptr) {
        return currentWindowSystem->ShowMessageBox(text ? text : "", type);
    }
    // Without a window system nobody can answer, so IDOK is returned whatever `type` asks for.
    std::fprintf(stderr, "%s\n", text ? text : "");
    return IDOK;
}
