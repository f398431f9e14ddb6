// SPDX-License-Identifier: MIT
// What a terminal reports to the window system: keys, typed characters, mouse clicks,
// a change of size, a need to redraw, and the end of its input.
#pragma once

#include <string>
#include <utility>

// The keys a user presses, as the window system tells them apart.
enum class TerminalKey {
    None,
    Character, // a typed character; its UTF-8 text is in the event
    Tab,
    BackTab, // Shift+Tab
    Enter,
    Escape,
    Backspace,
    Delete,
    Left,
    Right,
    Up,
    Down,
    Home,
    End,
    PageUp,
    PageDown,
    AltUp,
    AltDown,
    F2,
};

enum class TerminalEventKind {
    Key,
    Click,      // the main mouse button was pressed at a place of the screen
    Resize,     // the terminal changed its size
    Redraw,     // the screen must be drawn anew (after a suspension, or Ctrl+L)
    EndOfInput, // the terminal went away: no more input will come
    Idle,       // no input came for a while
};

struct CTerminalEvent {
    TerminalEventKind kind = TerminalEventKind::Key;
    TerminalKey key = TerminalKey::None;
    std::string text; // for TerminalKey::Character
    int x = 0;        // for Click: the screen column and row
    int y = 0;

    static CTerminalEvent Key(TerminalKey key) { return {TerminalEventKind::Key, key, {}, 0, 0}; }
    static CTerminalEvent Typed(std::string text) {
        return {TerminalEventKind::Key, TerminalKey::Character, std::move(text), 0, 0};
    }
    static CTerminalEvent Click(int x, int y) {
        return {TerminalEventKind::Click, TerminalKey::None, {}, x, y};
    }
    static CTerminalEvent Of(TerminalEventKind kind) { return {kind, TerminalKey::None, {}, 0, 0}; }
};
