// SPDX-License-Identifier: MIT
// Fitting texts into cells: cutting a text that is too wide with a visible mark, and
// breaking a text into lines at its blanks.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/terminal_text/terminal_text.h"

// The mark that ends a text cut short.
inline constexpr const char* TerminalCutMark = "\u2026";

// Whether the text takes at most `width` cells; looks no further than that.
bool FitsInWidth(std::string_view text, int width);

// The part of a text being edited that a field shows, with the caret inside it.
struct CTerminalFieldText {
    std::vector<CTerminalGrapheme> shown;
    int shownWidth = 0;
    int caretColumn = 0; // from the first cell shown
};

// The graphemes of `text` a field of `width` cells shows around the caret (a byte
// offset): they start as far left as they can while the part before the caret takes at
// most `caretRoom` cells, and run on while they fit. Only the graphemes within reach of
// the field are measured, however long the text.
CTerminalFieldText FieldTextAroundCaret(std::string_view text, std::size_t caret, int caretRoom,
                                        int width);

// The text as it fits into `width` cells: unchanged when it fits, else its first cells
// followed by the cut mark, which takes the last cell.
std::string CutToWidth(std::string_view text, int width);

// The text of a cell `width` cells wide and `lines` lines high. Line breaks in the text
// are kept. With more than one line, a line wider than the cell breaks at blanks so that
// the widest line is as narrow as it can be ("Lower Limit (DEG F)" in 18 cells gives
// "Lower Limit" over "(DEG F)"), or word by word when it needs more lines than there are.
// A line that still does not fit, and the last line when the text needs more lines than
// there are, end with the cut mark.
std::vector<std::string> LayOutCellText(std::string_view text, int width, int lines);

// A text broken into lines of at most `width` cells at blanks, word by word, for the
// paragraphs of a message; line breaks are kept and a word wider than a line is split.
std::vector<std::string> WrapToWidth(std::string_view text, int width);
