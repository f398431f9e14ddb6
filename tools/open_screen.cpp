// SPDX-License-Identifier: MIT
// Choosing and making the window system of an `open` run.
#include "open_screen.h"

#include <unistd.h>

#include <cstdlib>
#include <iostream>

#include "grid/design_grid.h"
#include "host_options.h"
#include "platform/scripted/script_file.h"
#include "platform/scripted/script_parser.h"
#include <tolvex/platform/scripted/scripted_window_system.h>

namespace {

// A static inside a function is built on first use. Screen makers are registered from initializers
// of static objects in other source files, whose order is not fixed, so a plain global here might
// not be constructed yet.
ScreenMaker& RegisteredTerminalScreen() {
    static ScreenMaker maker;
    return maker;
}

ScreenMaker& RegisteredDesktopScreen() {
    static ScreenMaker maker;
    return maker;
}

// A variable that is set but empty counts as not set, so DISPLAY="" means no display.
bool IsSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

// A display a desktop dialog can open on.
bool HasDisplay() {
    return IsSet("WAYLAND_DISPLAY") || IsSet("DISPLAY");
}

// The window system stays null, which is how callers recognise a failure; the error and exit code
// then tell RunOpen what to print and return.
OpenScreen NoScreen(std::string error, int exitCode) {
    OpenScreen screen;
    screen.error = std::move(error);
    screen.exitCode = exitCode;
    return screen;
}

// The script is read and parsed before RunOpen opens the store, so a bad script leaves the store
// untouched.
OpenScreen MakeScriptedScreen(const std::string& scriptPath) {
    const std::string shownName = scriptPath == "-" ? "(standard input)" : scriptPath;
    try {
        const std::string script = ReadScriptText(scriptPath);
        // The transcript goes to std::cout, the stream whose state RunOpen checks after the
        // dialog.
        auto system = std::make_unique<CScriptedWindowSystem>(script, std::cout);
        // The dialogs' grid keeps each cell's origin in its origin attribute.
        system->SetOriginAttribute(OriginAttribute);
        OpenScreen screen;
        screen.system = std::move(system);
        return screen;
    } catch (const ScriptReadError& failure) {
        // A read error is shown as it stands, while a parse error gets the script's name in front,
        // as in "bad script (standard input): ...".
        return NoScreen(failure.what(), ExitUsage);
    } catch (const ScriptParseError& failure) {
        return NoScreen("bad script " + shownName + ": " + failure.what(), ExitUsage);
    }
}

OpenScreen MakeTerminalScreen() {
    const ScreenMaker& maker = RegisteredTerminalScreen();
    if (!maker) {
        return NoScreen("open needs --script FILE: this program has no terminal screen", ExitUsage);
    }
    // Both ends must be a terminal, so redirecting only the output to a file is refused as well.
    // This is a usage error, whereas a terminal that fails to start gives ExitFailure.
    if (::isatty(STDIN_FILENO) == 0 || ::isatty(STDOUT_FILENO) == 0) {
        return NoScreen("open needs --script FILE when standard input and output are not "
                        "a terminal",
                        ExitUsage);
    }
    std::string error;
    OpenScreen screen;
    screen.system = maker(&error);
    if (!screen.system) {
        return NoScreen("cannot start the terminal screen: " + error, ExitFailure);
    }
    return screen;
}

// Tests for a registered maker first, then for a display, and only then calls the maker, so each
// cause gets its own message.
OpenScreen MakeDesktopScreen() {
    const ScreenMaker& maker = RegisteredDesktopScreen();
    if (!maker) {
        return NoScreen("the desktop screen is not built into this program (Qt 6 was not "
                        "found when it was built); use --screen terminal or --script FILE",
                        ExitFailure);
    }
    // QT_QPA_PLATFORM names a platform that needs no display, such as offscreen.
    if (!HasDisplay() && !IsSet("QT_QPA_PLATFORM")) {
        return NoScreen("cannot start the desktop screen: there is no display (set DISPLAY "
                        "or WAYLAND_DISPLAY)",
                        ExitFailure);
    }
    std::string error;
    OpenScreen screen;
    screen.system = maker(&error);
    if (!screen.system) {
        return NoScreen("cannot start the desktop screen: " + error, ExitFailure);
    }
    return screen;
}

} // namespace

// Setting a maker again replaces the earlier one.
void SetTerminalScreenMaker(ScreenMaker maker) {
    RegisteredTerminalScreen() = std::move(maker);
}

void SetDesktopScreenMaker(ScreenMaker maker) {
    RegisteredDesktopScreen() = std::move(maker);
}

std::optional<ScreenChoice> ScreenChoiceOf(const std::string& word) {
    if (word == "auto") {
        return ScreenChoice::Auto;
    }
    if (word == "desktop") {
        return ScreenChoice::Desktop;
    }
    if (word == "terminal") {
        return ScreenChoice::Terminal;
    }
    if (word == "script") {
        return ScreenChoice::Script;
    }
    return std::nullopt;
}

// A script decides over auto: with a script path, auto and script both give the scripted screen,
// while desktop or terminal is a usage error. Without one, auto tries the desktop and then the
// terminal.
OpenScreen MakeOpenScreen(const std::string& scriptPath, ScreenChoice choice) {
    const bool scripted = !scriptPath.empty();
    // Stands before the switch so that the desktop and terminal cases need not look at the script.
    if (scripted && choice != ScreenChoice::Auto && choice != ScreenChoice::Script) {
        return NoScreen("--script runs the scripted user: leave out --screen or give "
                        "--screen script",
                        ExitUsage);
    }
    switch (choice) {
    case ScreenChoice::Script:
        if (!scripted) {
            return NoScreen("--screen script needs --script FILE", ExitUsage);
        }
        return MakeScriptedScreen(scriptPath);
    case ScreenChoice::Desktop:
        return MakeDesktopScreen();
    case ScreenChoice::Terminal:
        return MakeTerminalScreen();
    case ScreenChoice::Auto:
        break;
    }
    if (scripted) {
        return MakeScriptedScreen(scriptPath);
    }
    // Only a real display counts here. QT_QPA_PLATFORM alone does not make auto pick the desktop;
    // that takes --screen desktop.
    if (RegisteredDesktopScreen() && HasDisplay()) {
        OpenScreen desktop = MakeDesktopScreen();
        if (desktop.system) {
            return desktop;
        }
        // A display that cannot be used (a stale DISPLAY, say) is as none at all.
    }
    // When the desktop was tried and failed, its message is dropped, and any error shown is the
    // terminal's.
    return MakeTerminalScreen();
}
