// SPDX-License-Identifier: MIT
// The screen of a real terminal, on ncursesw: it takes the terminal over (UTF-8, the
// alternate screen, keys and mouse reports), copies cell buffers out in the nearest
// colours the terminal has, reads keys, clicks and size changes, and gives the terminal
// back as it found it on every way out (terminal_guard.h).
#pragma once

#include <memory>

#include <unistd.h>

#include "platform/terminal/terminal_port.h"

// Whether both standard input and standard output are a terminal.
bool TerminalIsInteractive(int inputFd = STDIN_FILENO, int outputFd = STDOUT_FILENO);

class CTerminalScreen : public CTerminalPort {
public:
    // Takes over the terminal that `inputFd` and `outputFd` lead to. Throws
    // std::runtime_error when they are no terminal or the terminal cannot be set up; the
    // terminal is then left as it was.
    explicit CTerminalScreen(int inputFd = STDIN_FILENO, int outputFd = STDOUT_FILENO);
    ~CTerminalScreen() override;
    CTerminalScreen(const CTerminalScreen&) = delete;
    CTerminalScreen& operator=(const CTerminalScreen&) = delete;

    CCellSize GetSize() const override;
    void Present(const CCellBuffer& buffer) override;
    // Waits for a key, a click or a size change. After the program was stopped and
    // continued, takes the screen back and reports Redraw; EndOfInput when the
    // terminal's input has ended or hung up; Idle after a tenth of a second without input.
    CTerminalEvent ReadEvent() override;
    bool InputPending() const override;
    void Beep() override;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};
