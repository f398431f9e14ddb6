// The desktop screen of `open` runs: the dialogs as windows on the display (Qt 6
// Widgets). Built into tolvex-host only when the desktop window system is.
#include <exception>
#include <memory>
#include <string>

#include "../open_screen.h"
#include "platform/desktop/desktop_window_system.h"

namespace {

std::unique_ptr<CWindowSystem> MakeDesktop(std::string* error) {
    try {
        return std::make_unique<CDesktopWindowSystem>();
    } catch (const std::exception& failure) {
        if (error != nullptr) {
            *error = failure.what();
        }
        return nullptr;
    }
}

[[maybe_unused]] const bool registered = (SetDesktopScreenMaker(MakeDesktop), true);

} // namespace
