// Fitting texts into cells: cutting a text that is too wide with a visible mark, and
// breaking a text into lines at its blanks.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The mark that ends a text cut short.
inline constexpr const char* TerminalCutMark = "\u2026";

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
