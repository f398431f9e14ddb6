// SPDX-License-Identifier: MIT
// The reading of a text as a 32-bit integer, shared by the framework's integer data
// exchange and its up-down control's buddy.
#pragma once

#include <optional>
#include <string_view>

// The integer the text holds: optional blanks, an optional sign, decimal digits,
// optional blanks, and a value that fits a 32-bit int. Nothing for anything else (an
// empty text, other characters, a value out of range).
std::optional<int> AfxParseIntegerText(std::string_view text);
