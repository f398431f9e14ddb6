// SPDX-License-Identifier: MIT
// What the terminal keeps of an open dialog beyond the framework's own state: where the
// caret stands in each text being edited, which rows of each grid are shown, and
// which part of a dialog larger than the screen is shown.
// Focus, texts and cells stay the framework's and the grid kit's.
#pragma once

#include <cstddef>
#include <map>
#include <string>

#include "platform/gridkit/gx_types.h"
#include "platform/terminal/terminal_cell_buffer.h"

class CDialog;
class CWnd;
class CGXGridCore;

// The caret in a text being edited, as a place between graphemes, kept as the offset of
// the byte it stands before, so that a key finds it without walking the text. It
// belongs to the text it was last placed in: when the text changed by other means (a
// spin arrow, a cell pre-filled when its editing started), the caret stands at its end.
class CTerminalCaret {
public:
    // The caret as a count of graphemes before it.
    std::size_t Place(const std::string& text) const;
    void Set(const std::string& text, std::size_t place);
    // The caret as the offset of the byte it stands before.
    std::size_t Offset(const std::string& text) const;
    void SetOffset(const std::string& text, std::size_t offset);
    void SetAtEnd(const std::string& text);

private:
    std::string text_;
    std::size_t offset_ = 0;
    bool placed_ = false;
};

// The shown part of a grid: its first data row after the header row.
struct CTerminalGridView {
    ROWCOL firstRow = 1;
    CTerminalCaret caret;
};

class CTerminalDialogView {
public:
    explicit CTerminalDialogView(CDialog& dialog) : dialog_(dialog) {}

    CDialog& Dialog() const { return dialog_; }
    CTerminalCaret& EditCaret(int controlId) { return editCarets_[controlId]; }
    CTerminalGridView& GridView(int handleId) { return gridViews_[handleId]; }
    // The dialog's first column and line shown when it is larger than the screen.
    CCellPoint& Scroll() { return scroll_; }

private:
    CDialog& dialog_;
    std::map<int, CTerminalCaret> editCarets_;
    std::map<int, CTerminalGridView> gridViews_;
    CCellPoint scroll_;
};
