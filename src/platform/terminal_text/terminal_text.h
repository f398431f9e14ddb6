// SPDX-License-Identifier: MIT
// Texts as a terminal shows them: UTF-8 split into graphemes (a character with the
// marks that combine with it), each with the number of character cells it takes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/utf8.h"

// One grapheme: its UTF-8 bytes and its display width in cells (1, or 2 for an East
// Asian wide character). Marks that combine (width 0) belong to the grapheme before them.
struct CTerminalGrapheme {
    std::string text;
    int width = 1;
    bool operator==(const CTerminalGrapheme&) const = default;
};

// The display width of one code point, as wcwidth gives it in a UTF-8 locale: 0 for a
// combining mark or a zero-width character, 2 for an East Asian wide one, 1 otherwise;
// -1 for a control character.
int TerminalCodePointWidth(char32_t codePoint);
// The width of a code point from ICU's character properties, which TerminalCodePointWidth
// gives where the system has no UTF-8 locale: -1 for a control character, 0 for a
// combining mark or a format character, 2 for an East Asian wide or full-width one, else 1.
int TerminalPropertyWidth(char32_t codePoint);

// A grapheme as it stands in a text: how it shows, and the byte after its last one.
struct CTerminalGraphemeAt {
    CTerminalGrapheme grapheme;
    std::size_t end = 0;
};

// The grapheme whose bytes start at byte `at` of the text (at < text.size()), as
// SplitGraphemes gives it: so that a text can be walked a grapheme at a time from any
// place the walk has reached, and only as far as it needs.
CTerminalGraphemeAt GraphemeAt(std::string_view text, std::size_t at);
// Where the grapheme that ends at byte `at` starts (0 < at <= text.size()): the walk
// backwards, a character with its combining marks at a time.
std::size_t GraphemeStartBefore(std::string_view text, std::size_t at);

// How many graphemes the terminal has measured since the process started: the work of
// every layout and every editing key, which must grow with what a screen shows, never
// with the length of a text it shows only part of.
std::uint64_t TerminalGraphemesMeasured();

// The graphemes of a text. A control character (a line break included) and an invalid
// byte show as U+FFFD; a mark with nothing before it stands on a blank of its own.
std::vector<CTerminalGrapheme> SplitGraphemes(std::string_view text);

// The number of cells the text takes.
int TerminalTextWidth(std::string_view text);
