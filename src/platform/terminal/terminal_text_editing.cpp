// Editing keys applied to a text of graphemes.
#include "platform/terminal/terminal_text_editing.h"

CTerminalEditedText CTerminalEditedText::Of(const std::string& text, const CTerminalCaret& caret) {
    return CTerminalEditedText{SplitGraphemes(text), caret.Place(text)};
}

std::string CTerminalEditedText::Text() const {
    std::string text;
    for (const CTerminalGrapheme& grapheme : graphemes) {
        text += grapheme.text;
    }
    return text;
}

bool ApplyEditingKey(CTerminalEditedText& edited, const CTerminalEvent& event) {
    if (event.kind != TerminalEventKind::Key) {
        return false;
    }
    const auto at = [&edited](std::size_t place) {
        return edited.graphemes.begin() + static_cast<std::ptrdiff_t>(place);
    };
    switch (event.key) {
    case TerminalKey::Character: {
        const std::vector<CTerminalGrapheme> typed = SplitGraphemes(event.text);
        edited.graphemes.insert(at(edited.caret), typed.begin(), typed.end());
        edited.caret += typed.size();
        return true;
    }
    case TerminalKey::Backspace:
        if (edited.caret > 0) {
            edited.graphemes.erase(at(--edited.caret));
        }
        return true;
    case TerminalKey::Delete:
        if (edited.caret < edited.graphemes.size()) {
            edited.graphemes.erase(at(edited.caret));
        }
        return true;
    case TerminalKey::Left:
        edited.caret -= edited.caret > 0 ? 1 : 0;
        return true;
    case TerminalKey::Right:
        edited.caret += edited.caret < edited.graphemes.size() ? 1 : 0;
        return true;
    case TerminalKey::Home:
        edited.caret = 0;
        return true;
    case TerminalKey::End:
        edited.caret = edited.graphemes.size();
        return true;
    default:
        return false;
    }
}
