// The desktop screen as a module that tolvex-host loads only when a run opens its dialogs
// on the desktop, so that Qt is loaded by those runs alone and every other command starts
// as quickly as before. Built where the desktop window system is.
#include <exception>
#include <string>

#include "platform/desktop/desktop_window_system.h"

// Makes the desktop window system. Ownership passes to the caller, which deletes it
// through CWindowSystem's virtual destructor. Null, with `error` saying why, when it
// cannot be made.
extern "C" __attribute__((visibility("default"))) CWindowSystem*
tolvex_make_desktop_screen(std::string* error) {
    try {
        return new CDesktopWindowSystem();
    } catch (const std::exception& failure) {
        if (error != nullptr) {
            *error = failure.what();
        }
        return nullptr;
    }
}
