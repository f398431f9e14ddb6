// SPDX-License-Identifier: MIT
// Carets of texts being edited.
#include "platform/terminal/terminal_dialog_view.h"

#include "platform/terminal_text/terminal_text.h"

// Keeps a caret as a byte offset together with a copy of the text it was set in. Offset trusts the
// pair only while the given text equals that copy, and otherwise answers with the text's end.
// Place and Set convert to and from a count of graphemes by walking from the start.
std::size_t CTerminalCaret::Place(const std::string& text) const {
    const std::size_t offset = Offset(text);
    std::size_t place = 0;
    for (std::size_t at = 0; at < offset; at = GraphemeAt(text, at).end) {
        ++place;
    }
    return place;
}

void CTerminalCaret::Set(const std::string& text, std::size_t place) {
    std::size_t offset = 0;
    // A place beyond the last grapheme stops at the end of the text.
    for (; place > 0 && offset < text.size(); --place) {
        offset = GraphemeAt(text, offset).end;
    }
    SetOffset(text, offset);
}

std::size_t CTerminalCaret::Offset(const std::string& text) const {
    if (!placed_ || text != text_) {
        return text.size();
    }
    return offset_ < text.size() ? offset_ : text.size();
}

void CTerminalCaret::SetOffset(const std::string& text, std::size_t offset) {
    text_ = text;
    offset_ = offset;
    placed_ = true;
}

void CTerminalCaret::SetAtEnd(const std::string& text) {
    SetOffset(text, text.size());
}
