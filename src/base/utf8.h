// SPDX-License-Identifier: MIT
// UTF-8 texts read character by character: the one decoder that the screens, the
// printouts and the host program's tables share, so that all of them agree on where a
// character starts and on what is not UTF-8 at all.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

inline constexpr char32_t ReplacementCharacter = 0xFFFD;

// One character of a text: its code point and the bytes it takes. A byte that starts no
// well-formed sequence (a lone continuation byte, an over-long form, a surrogate, a value
// past U+10FFFF, a sequence cut short) reads as U+FFFD one byte long, so that each byte
// of an ill-formed sequence counts on its own.
struct Utf8Character {
    char32_t codePoint = ReplacementCharacter;
    std::size_t length = 1;
    bool wellFormed = false;
};

// The character that starts at byte `at` of `text` (at < text.size()).
Utf8Character DecodeUtf8At(std::string_view text, std::size_t at);

// The code points of a text, each ill-formed byte as U+FFFD.
std::u32string DecodeUtf8(std::string_view text);
// The UTF-8 bytes of a code point (U+0000 to U+10FFFF).
std::string EncodeUtf8(char32_t codePoint);
