// SPDX-License-Identifier: MIT
// Editing keys applied at the caret of a text.
#include "platform/terminal/terminal_text_editing.h"

#include "platform/terminal_text/terminal_text.h"

namespace {

// The typed text as its graphemes show: what the key puts into the text.
std::string ShownText(const std::string& typed) {
    std::string shown;
    for (std::size_t at = 0; at < typed.size();) {
        const CTerminalGraphemeAt found = GraphemeAt(typed, at);
        shown += found.grapheme.text;
        at = found.end;
    }
    return shown;
}

} // namespace

CTerminalEditedText CTerminalEditedText::Of(const std::string& text, const CTerminalCaret& caret) {
    return CTerminalEditedText{text, caret.Offset(text)};
}

// The references write straight into `edited`, and the caret must not be past the end of the text,
// or the insert below throws std::out_of_range.
bool ApplyEditingKey(CTerminalEditedText& edited, const CTerminalEvent& event) {
    if (event.kind != TerminalEventKind::Key) {
        return false;
    }
    std::string& text = edited.text;
    std::size_t& caret = edited.caret;
    switch (event.key) {
    case TerminalKey::Character: {
        const std::string typed = ShownText(event.text);
        text.insert(caret, typed);
        // Counts the bytes put in, not those typed: a one-byte control character shown as U+FFFD
        // moves the caret by three.
        caret += typed.size();
        return true;
    }
    case TerminalKey::Backspace:
        // At the start of the text nothing is erased, but the key still counts as an editing key
        // and gives true.
        if (caret > 0) {
            const std::size_t start = GraphemeStartBefore(text, caret);
            text.erase(start, caret - start);
            caret = start;
        }
        return true;
    case TerminalKey::Delete:
        if (caret < text.size()) {
            // The caret stays, as the text after it moves up; an "e" with a combining acute goes
            // as one, three bytes.
            text.erase(caret, GraphemeAt(text, caret).end - caret);
        }
        return true;
    case TerminalKey::Left:
        caret = caret > 0 ? GraphemeStartBefore(text, caret) : 0;
        return true;
    case TerminalKey::Right:
        caret = caret < text.size() ? GraphemeAt(text, caret).end : caret;
        return true;
    case TerminalKey::Home:
        caret = 0;
        return true;
    case TerminalKey::End:
        caret = text.size();
        return true;
    default:
        // Enter and Escape, among others, end here with text and caret untouched.
        return false;
    }
}
