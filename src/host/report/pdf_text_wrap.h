// SPDX-License-Identifier: MIT
// Breaking the texts of a printout into lines that fit a width, so that no text is cut
// off: words move to the next line, and a word wider than the line is broken between
// characters. Texts are UTF-8; widths come from the caller's measure.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The width of a text as it will be drawn.
using TextWidth = std::function<double(std::string_view text)>;

// The text made drawable: invalid UTF-8 bytes become U+FFFD, "\r\n" and "\r" become
// "\n", a tab and any other control character but "\n" become a blank.
std::string PrintableText(std::string_view text);

// The lines of `text` (made printable first) no wider than `maxWidth`, where possible:
// each "\n" starts a new line, blanks between words are where lines break, and a
// word wider than `maxWidth` is broken between characters, at least one character a
// line. An empty text gives no lines; an empty line between two "\n" stays.
std::vector<std::string> WrapText(std::string_view text, double maxWidth, const TextWidth& width);
