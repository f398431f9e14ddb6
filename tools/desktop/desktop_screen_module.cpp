// SPDX-License-Identifier: MIT
// The desktop screen as a module that tolvex-host loads only when a run opens its dialogs
// on the desktop, so that Qt is loaded by those runs alone and every other command starts
// as quickly as before. Built where the desktop window system is.
#include "platform/desktop/desktop_window_system.h"
#include "screen_module_export.h"

// Makes the desktop window system. Null, with `error` saying why, when it cannot be made.
extern "C" __attribute__((visibility("default"))) CWindowSystem*
tolvex_make_desktop_screen(std::string* error) {
    return MakeScreenOrSayWhy<CDesktopWindowSystem>(error);
}
