// SPDX-License-Identifier: MIT
// The terminal screen of `open` runs without --script: the dialogs are shown to the
// person at the terminal, which is given back as it was when the run ends. From the
// module libtolvex_terminal_screen.so, so that only those runs load ncurses.
#include "open_screen.h"
#include "screen_module.h"

namespace {

constexpr ScreenModule TerminalModule{"libtolvex_terminal_screen.so",
                                      "tolvex_make_terminal_screen"};

[[maybe_unused]] const bool registered =
    RegisterScreenModule(TerminalModule, SetTerminalScreenMaker);

} // namespace
