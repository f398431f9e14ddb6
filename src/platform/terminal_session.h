// The terminal as the process's window system: a host program that runs its dialogs
// on the terminal makes one of these for as long as they may open.
//
//     if (!TerminalIsInteractive()) { ... use --script ... }
//     CTerminalSession session;   // the screen is taken over here
//     ... open the dialogs ...
//                                 // and given back here, or on any other way out
#pragma once

#include <unistd.h>

#include "platform/terminal_screen.h"
#include "platform/terminal_window_system.h"

class CTerminalSession {
public:
    // Takes the terminal over and makes the terminal window system the process's one.
    // Throws std::runtime_error as CTerminalScreen does; nothing is changed then.
    explicit CTerminalSession(int inputFd = STDIN_FILENO, int outputFd = STDOUT_FILENO);
    // Puts the previous window system and the terminal back.
    ~CTerminalSession();
    CTerminalSession(const CTerminalSession&) = delete;
    CTerminalSession& operator=(const CTerminalSession&) = delete;

    CTerminalWindowSystem& WindowSystem() { return system_; }

private:
    CTerminalScreen screen_;
    CTerminalWindowSystem system_;
    CWindowSystem* previous_;
};
