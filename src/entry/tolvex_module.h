// SPDX-License-Identifier: MIT
// The library's framework state and the frame every export runs in.
#pragma once

#include <functional>

#include "platform/framework/afx_module_state.h"

// The library's module state, with its resources registered the first time it is used
// (at load, by the start hook).
CModuleState& TolvexModuleState();

// Runs `body` inside the library's module state, restoring the caller's on every way
// out. Nothing crosses the C boundary of an export: an exception is reported to the user
// in a message box and the call returns. A library whose start failed opens nothing; with
// no window system set, the first export says so on standard error.
void RunInTolvexModule(const std::function<void()>& body);
