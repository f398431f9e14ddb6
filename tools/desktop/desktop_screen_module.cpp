// The desktop window system as tolvex-host loads it, with dlopen, only when a run opens
// its dialogs on the desktop: Qt and what it needs are then loaded, and a scripted or
// terminal run starts without them.
#include <exception>
#include <string>

#include "platform/desktop/desktop_window_system.h"

// Makes the desktop window system; null, with `error` saying why, when it cannot start.
// The caller owns what it gets (and keeps this module loaded while it lives).
extern "C" __attribute__((visibility("default"))) CWindowSystem*
tolvex_host_make_desktop_screen(std::string* error) {
    try {
        return new CDesktopWindowSystem();
    } catch (const std::exception& failure) {
        if (error != nullptr) {
            *error = failure.what();
        }
        return nullptr;
    }
}
