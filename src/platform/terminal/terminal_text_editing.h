// SPDX-License-Identifier: MIT
// A text being edited on the terminal with a caret between its graphemes, and what the
// editing keys (typed characters, Backspace, Delete, Left, Right, Home, End) make of it.
// Graphemes are kept whole: a key never splits a character from its combining marks.
// A key looks only at the graphemes beside the caret, so that it costs the same in a
// text of any length.
#pragma once

#include <cstddef>
#include <string>

#include "platform/terminal/terminal_dialog_view.h"
#include "platform/terminal/terminal_events.h"

struct CTerminalEditedText {
    std::string text;
    // The offset of the byte the caret stands before, always between two graphemes.
    std::size_t caret = 0;

    // The text with the caret where `caret` places it in that text.
    static CTerminalEditedText Of(const std::string& text, const CTerminalCaret& caret);
    const std::string& Text() const { return text; }
};

// Applies an editing key; false, with nothing changed, for a key that does not edit.
// A typed text goes in as it shows: a control character in it as U+FFFD.
bool ApplyEditingKey(CTerminalEditedText& edited, const CTerminalEvent& event);
