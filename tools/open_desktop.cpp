// SPDX-License-Identifier: MIT
// The desktop screen of `open` runs: the dialogs as windows on the display (Qt 6
// Widgets), from the module libtolvex_desktop_screen.so, which is there where the desktop
// is built. Without it the program offers no desktop screen.
#include "open_screen.h"
#include "screen_module.h"

namespace {

constexpr ScreenModule DesktopModule{"libtolvex_desktop_screen.so", "tolvex_make_desktop_screen"};

[[maybe_unused]] const bool registered = RegisterScreenModule(DesktopModule, SetDesktopScreenMaker);

} // namespace
