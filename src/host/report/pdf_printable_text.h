// SPDX-License-Identifier: MIT
// The texts of a printout made drawable before the text engine breaks them into lines.
#pragma once

#include <string>
#include <string_view>

// The text made drawable: invalid UTF-8 bytes become U+FFFD, "\r\n" and "\r" become
// "\n", a tab and any other control character but "\n" become a blank.
std::string PrintableText(std::string_view text);
