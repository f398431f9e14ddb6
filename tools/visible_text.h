// SPDX-License-Identifier: MIT
// Stored texts made harmless for a terminal: what the readable table of "store show"
// prints instead of the bytes, so that no stored text can move the cursor, change
// colours, retitle the window or break the table's columns.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// `text` with a backslash written as \\ and every byte of a control character (C0, DEL,
// C1) and every byte that starts no valid UTF-8 sequence written as \xNN (two lowercase
// hexadecimal digits): ESC is \x1b, a tab \x09, U+009B \xc2\x9b. Every other valid UTF-8
// character, accented or wide, is kept as it is. The result is valid UTF-8 and holds no
// control character.
std::string VisibleText(std::string_view text);

// The number of terminal cells a text made by VisibleText takes: 2 for an East Asian
// wide character, 0 for a mark that combines, 1 for every other character.
std::size_t VisibleWidth(std::string_view visible);

// Rows of texts made by VisibleText, as lines of columns lined up by display width, two
// blanks apart; each line ends with a line feed.
std::string AlignedRows(const std::vector<std::vector<std::string>>& rows);
