// SPDX-License-Identifier: MIT
// Texts of stored values: whether a stored text reads as a number, the shortest text
// of a number, and cutting a text to a buffer at a character boundary.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "base/number_text.h"

// The value of a text that is, as a whole, a finite decimal number in US form, by the
// grammar every number text follows (ReadUSNumber): blanks (spaces, tabs) around, an optional sign,
// digits with at most one "." (at least one digit in all), an optional exponent. Nothing for any
// other text, the empty or blank text included.
std::optional<double> KvStore_ReadNumberText(std::string_view text);

// The shortest text that reads back as exactly the same number: 15 gives "15", 29.696
// gives "29.696". The store's name for AfxShortestNumberText.
inline constexpr auto& KvStore_ShortestNumberText = AfxShortestNumberText;

// The length of the longest start of `text` that has at most `maxBytes` bytes and does
// not end inside a UTF-8 character.
std::size_t KvStore_CutAtCharacter(std::string_view text, std::size_t maxBytes);

// Copies `text` into a buffer of `bufferSize` characters: at most bufferSize - 1 bytes,
// cut at a character boundary, and the terminator.
void KvStore_CopyToBuffer(std::string_view text, char* buffer, std::size_t bufferSize);
