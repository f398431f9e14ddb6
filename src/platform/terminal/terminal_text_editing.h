// A text being edited on the terminal with a caret between its graphemes, and what the
// editing keys (typed characters, Backspace, Delete, Left, Right, Home, End) make of it.
// Graphemes are kept whole: a key never splits a character from its combining marks.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/terminal/terminal_dialog_view.h"
#include "platform/terminal/terminal_events.h"
#include "platform/terminal/terminal_text.h"

struct CTerminalEditedText {
    std::vector<CTerminalGrapheme> graphemes;
    std::size_t caret = 0;

    // The text with the caret where `caret` places it in that text.
    static CTerminalEditedText Of(const std::string& text, const CTerminalCaret& caret);
    std::string Text() const;
};

// Applies an editing key; false, with nothing changed, for a key that does not edit.
bool ApplyEditingKey(CTerminalEditedText& edited, const CTerminalEvent& event);
