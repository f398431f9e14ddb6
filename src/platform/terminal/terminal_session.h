// SPDX-License-Identifier: MIT
// The terminal as a window system that owns its screen: a host program that shows its
// dialogs to the person at the terminal makes one, installs it as the process's window
// system for as long as dialogs may open, and destroys it to give the terminal back.
//
//     if (!TerminalIsInteractive()) { ... use --script ... }
//     CTerminalSession session;          // the screen is taken over here
//     AfxSetWindowSystem(&session);
//     ... open the dialogs ...
//     AfxSetWindowSystem(previous);      // the terminal goes back with the session, or
//                                        // on any other way out (terminal_guard.h)
#pragma once

#include <unistd.h>

#include "platform/terminal/terminal_screen.h"
#include "platform/terminal/terminal_window_system.h"

class CTerminalSession : public CWindowSystem {
public:
    // Takes the terminal over. Throws std::runtime_error as CTerminalScreen does; the
    // terminal is then left as it was.
    explicit CTerminalSession(int inputFd = STDIN_FILENO, int outputFd = STDOUT_FILENO);
    ~CTerminalSession() override;
    CTerminalSession(const CTerminalSession&) = delete;
    CTerminalSession& operator=(const CTerminalSession&) = delete;

    void RunModalLoop(CDialog& dialog) override { system_.RunModalLoop(dialog); }
    int ShowMessageBox(const char* text, UINT type) override {
        return system_.ShowMessageBox(text, type);
    }
    void ShowGridWarning(const char* text) override { system_.ShowGridWarning(text); }
    void ShowNotice(const char* text) override { system_.ShowNotice(text); }
    void Invalidate(CWnd& window) override { system_.Invalidate(window); }

    CTerminalScreen& Screen() { return screen_; }

private:
    CTerminalScreen screen_;
    CTerminalWindowSystem system_;
};
