// The screen that an `open` run shows its dialogs on: the scripted user of --script, or
// the person at the terminal. The choice between them is made here and nowhere else.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/window_system.h"

// Makes the window system that shows the dialogs to the person at the terminal; null,
// with `error` saying why, when it cannot start.
using TerminalScreenMaker = std::function<std::unique_ptr<CWindowSystem>(std::string* error)>;

// Registers the terminal screen for runs without --script. A file of tolvex-host that
// offers it calls this from its static initialisation; until one does, such runs are
// refused as bad usage.
void SetTerminalScreenMaker(TerminalScreenMaker maker);

struct OpenScreen {
    std::unique_ptr<CWindowSystem> system; // null when none could be had
    std::string error;                     // why not, in one line
    int exitCode = 0;                      // when none: ExitUsage, or ExitFailure
};

// The window system of a run: scripted when `scriptPath` is not empty ("-": standard
// input), its whole script read and checked before anything else happens, with the
// transcript on standard output; else the terminal screen, when one is registered and
// standard input and output are a terminal. A script that cannot be read or is bad, and
// a run that has neither, are bad usage; a terminal screen that cannot start is a
// failure.
OpenScreen MakeOpenScreen(const std::string& scriptPath);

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
