// SPDX-License-Identifier: MIT
// What the terminal window system needs of a terminal: its size, a way to show a cell
// buffer, and the user's next input. The ncurses screen is one; tests use their own.
#pragma once

#include "platform/terminal/terminal_cell_buffer.h"
#include "platform/terminal/terminal_events.h"

struct CCellSize {
    int width = 0;
    int height = 0;
    bool operator==(const CCellSize&) const = default;
};

class CTerminalPort {
public:
    virtual ~CTerminalPort() = default;

    // The size of the screen in cells.
    virtual CCellSize GetSize() const = 0;
    // Shows the buffer, which has the screen's size, with its cursor.
    virtual void Present(const CCellBuffer& buffer) = 0;
    // Waits for the user's next input; Idle when none came for a while.
    virtual CTerminalEvent ReadEvent() = 0;
    // Whether more input is waiting to be read (the rest of a paste, keys typed ahead):
    // the screen is then drawn once they are in, not after each. None by default.
    virtual bool InputPending() const { return false; }
    // Tells the user an action was not possible (a bell). Nothing by default.
    virtual void Beep() {}
};
