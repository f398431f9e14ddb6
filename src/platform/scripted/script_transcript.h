// SPDX-License-Identifier: MIT
// The texts of a scripted run's transcript: one event a line, so a line break inside a
// text is written as \n (and a carriage return as \r).
#pragma once

#include <string>
#include <string_view>

// The text with its line breaks written as \n and \r.
std::string TranscriptText(std::string_view text);
// The text in double quotes, as dump writes it: line breaks as above, and a quote or a
// backslash inside written as \" and \\, so that the quotes stay unambiguous.
std::string QuotedTranscriptText(std::string_view text);
// "IDOK", "IDCANCEL", or the number of any other end code.
std::string EndCodeName(int code);
