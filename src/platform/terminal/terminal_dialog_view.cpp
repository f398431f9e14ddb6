// Carets of texts being edited.
#include "platform/terminal/terminal_dialog_view.h"

#include "platform/terminal/terminal_text.h"

std::size_t CTerminalCaret::Place(const std::string& text) const {
    const std::size_t end = SplitGraphemes(text).size();
    if (!placed_ || text != text_) {
        return end;
    }
    return place_ < end ? place_ : end;
}

void CTerminalCaret::Set(const std::string& text, std::size_t place) {
    text_ = text;
    place_ = place;
    placed_ = true;
}

void CTerminalCaret::SetAtEnd(const std::string& text) {
    Set(text, SplitGraphemes(text).size());
}
