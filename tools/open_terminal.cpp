// The terminal screen of `open` runs without --script: the dialogs are shown to the
// person at the terminal, which is given back as it was when the run ends.
#include <exception>
#include <memory>
#include <string>

#include "open_screen.h"
#include "platform/terminal/terminal_session.h"

namespace {

std::unique_ptr<CWindowSystem> MakeTerminalSession(std::string* error) {
    try {
        return std::make_unique<CTerminalSession>();
    } catch (const std::exception& failure) {
        if (error != nullptr) {
            *error = failure.what();
        }
        return nullptr;
    }
}

[[maybe_unused]] const bool registered = (SetTerminalScreenMaker(MakeTerminalSession), true);

} // namespace
