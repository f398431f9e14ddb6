// SPDX-License-Identifier: MIT
// The terminal screen as a module that tolvex-host loads only when a run shows its
// dialogs to the person at the terminal, so that ncurses is loaded by those runs alone.
#include "platform/terminal/terminal_session.h"
#include "screen_module_export.h"

// Takes the terminal over and makes its window system; deleting it gives the terminal
// back. Null, with `error` saying why, when the terminal cannot be taken over.
extern "C" __attribute__((visibility("default"))) CWindowSystem*
tolvex_make_terminal_screen(std::string* error) {
    return MakeScreenOrSayWhy<CTerminalSession>(error);
}
