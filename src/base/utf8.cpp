// SPDX-License-Identifier: MIT
// UTF-8 decoding and encoding by ICU's well-formedness rules.
#include "base/utf8.h"

#include <unicode/utf8.h>

#include <algorithm>
#include <cstdint>

Utf8Character DecodeUtf8At(std::string_view text, std::size_t at) {
    // A character takes at most 4 bytes: ICU sees only those, so that its int32_t
    // offsets hold for a text of any size.
    const std::size_t window = std::min<std::size_t>(4, text.size() - at);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data() + at);
    std::int32_t next = 0;
    UChar32 c = 0;
    U8_NEXT(bytes, next, static_cast<std::int32_t>(window), c);
    if (c < 0) {
        return Utf8Character{};
    }
    return Utf8Character{static_cast<char32_t>(c), static_cast<std::size_t>(next), true};
}

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string decoded;
    for (std::size_t at = 0; at < text.size();) {
        const Utf8Character character = DecodeUtf8At(text, at);
        decoded += character.codePoint;
        at += character.length;
    }
    return decoded;
}

std::string EncodeUtf8(char32_t codePoint) {
    std::uint8_t bytes[U8_MAX_LENGTH];
    std::int32_t length = 0;
    U8_APPEND_UNSAFE(bytes, length, static_cast<UChar32>(codePoint));
    return std::string(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(length));
}
