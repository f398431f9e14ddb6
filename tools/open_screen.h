// SPDX-License-Identifier: MIT
// The screen that an `open` run shows its dialogs on: the scripted user of --script, the
// person at the desktop, or the person at the terminal. The choice between them is made
// here and nowhere else.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <tolvex/platform/framework/window_system.h>

// Makes the window system that shows the dialogs to a person; null, with `error` saying
// why, when it cannot start.
using ScreenMaker = std::function<std::unique_ptr<CWindowSystem>(std::string* error)>;
using TerminalScreenMaker = ScreenMaker;

// Registers the terminal or the desktop screen. A file of tolvex-host that offers one
// calls this from its static initialisation; a screen that none registered is not built
// into the program.
void SetTerminalScreenMaker(ScreenMaker maker);
void SetDesktopScreenMaker(ScreenMaker maker);

// What --screen asks for.
enum class ScreenChoice { Auto, Desktop, Terminal, Script };
// The choice named by a --screen word (auto, desktop, terminal, script); nothing for
// another word.
std::optional<ScreenChoice> ScreenChoiceOf(const std::string& word);

struct OpenScreen {
    std::unique_ptr<CWindowSystem> system; // null when none could be had
    std::string error;                     // why not, in one line
    int exitCode = 0;                      // when none: ExitUsage, or ExitFailure
};

// The window system of a run. Scripted when `scriptPath` is not empty ("-": standard
// input), its whole script read and checked before anything else happens, with the
// transcript on standard output. Otherwise, for Auto: the desktop when it is built and
// there is a display (WAYLAND_DISPLAY or DISPLAY) that it can start on, else the
// terminal when standard input and output are one, as when there is no display. Desktop and
// Terminal ask for that screen alone; Script needs a script. A script that cannot be read or is
// bad, a run that has no screen, and a choice that contradicts --script are bad usage; a screen
// that is not built or cannot start is a failure.
OpenScreen MakeOpenScreen(const std::string& scriptPath, ScreenChoice choice = ScreenChoice::Auto);

// Makes a window system the process's for the lifetime of the scope and puts back the
// one that was set before on every way out.
class WindowSystemScope {
public:
    explicit WindowSystemScope(CWindowSystem& system) : previous_(AfxGetWindowSystem()) {
        AfxSetWindowSystem(&system);
    }
    ~WindowSystemScope() { AfxSetWindowSystem(previous_); }
    WindowSystemScope(const WindowSystemScope&) = delete;
    WindowSystemScope& operator=(const WindowSystemScope&) = delete;

private:
    CWindowSystem* previous_;
};
