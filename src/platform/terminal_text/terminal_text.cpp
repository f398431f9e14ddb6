// SPDX-License-Identifier: MIT
// Display widths of UTF-8 texts, from wcwidth in a UTF-8 character locale that is made
// current for the calling thread only, so that the process's own locale stays as it is.
#include "platform/terminal_text/terminal_text.h"

#include <atomic>
#include <clocale>
#include <cwchar>
#include <locale.h>
#include <unicode/uchar.h>
#include <utility>

namespace {

// A UTF-8 character locale, made once; null when the system has none.
locale_t Utf8CharacterLocale() {
    static const locale_t locale = [] {
        for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8"}) {
            if (locale_t made = newlocale(LC_CTYPE_MASK, name, locale_t{}); made != locale_t{}) {
                return made;
            }
        }
        return locale_t{};
    }();
    return locale;
}

std::atomic<std::uint64_t> graphemesMeasured{0};

// Where the character that ends at byte `at` starts: the nearest well-formed sequence
// that ends there, else the byte before, which then reads as U+FFFD on its own.
std::size_t CharacterStartBefore(std::string_view text, std::size_t at) {
    for (std::size_t length = 1; length <= 4 && length <= at; ++length) {
        const Utf8Character character = DecodeUtf8At(text, at - length);
        if (character.wellFormed && character.length == length) {
            return at - length;
        }
    }
    return at - 1;
}

} // namespace

int TerminalPropertyWidth(char32_t c) {
    const auto codePoint = static_cast<UChar32>(c);
    const auto category = static_cast<UCharCategory>(u_charType(codePoint));
    if (category == U_CONTROL_CHAR) {
        return -1;
    }
    if (category == U_NON_SPACING_MARK || category == U_ENCLOSING_MARK ||
        category == U_FORMAT_CHAR) {
        return 0;
    }
    const auto eastAsian =
        static_cast<UEastAsianWidth>(u_getIntPropertyValue(codePoint, UCHAR_EAST_ASIAN_WIDTH));
    return eastAsian == U_EA_WIDE || eastAsian == U_EA_FULLWIDTH ? 2 : 1;
}

int TerminalCodePointWidth(char32_t codePoint) {
    const locale_t utf8 = Utf8CharacterLocale();
    if (utf8 == locale_t{}) {
        return TerminalPropertyWidth(codePoint);
    }
    const locale_t previous = uselocale(utf8);
    const int width = wcwidth(static_cast<wchar_t>(codePoint));
    uselocale(previous);
    return width;
}

CTerminalGraphemeAt GraphemeAt(std::string_view text, std::size_t at) {
    graphemesMeasured.fetch_add(1, std::memory_order_relaxed);
    const Utf8Character first = DecodeUtf8At(text, at);
    const int width = TerminalCodePointWidth(first.codePoint);
    CTerminalGraphemeAt found;
    if (width < 0) {
        found.grapheme = {EncodeUtf8(ReplacementCharacter), 1};
    } else if (width == 0) {
        // A mark with nothing before it stands on a blank of its own.
        found.grapheme = {" " + EncodeUtf8(first.codePoint), 1};
    } else {
        found.grapheme = {EncodeUtf8(first.codePoint), width};
    }
    found.end = at + first.length;
    while (found.end < text.size()) {
        const Utf8Character next = DecodeUtf8At(text, found.end);
        if (TerminalCodePointWidth(next.codePoint) != 0) {
            break;
        }
        found.grapheme.text += EncodeUtf8(next.codePoint);
        found.end += next.length;
    }
    return found;
}

std::size_t GraphemeStartBefore(std::string_view text, std::size_t at) {
    std::size_t start = at;
    for (;;) {
        start = CharacterStartBefore(text, start);
        if (start == 0 || TerminalCodePointWidth(DecodeUtf8At(text, start).codePoint) != 0) {
            return start;
        }
    }
}

std::uint64_t TerminalGraphemesMeasured() {
    return graphemesMeasured.load(std::memory_order_relaxed);
}

std::vector<CTerminalGrapheme> SplitGraphemes(std::string_view text) {
    std::vector<CTerminalGrapheme> graphemes;
    for (std::size_t at = 0; at < text.size();) {
        CTerminalGraphemeAt found = GraphemeAt(text, at);
        graphemes.push_back(std::move(found.grapheme));
        at = found.end;
    }
    return graphemes;
}

int TerminalTextWidth(std::string_view text) {
    int width = 0;
    for (const CTerminalGrapheme& grapheme : SplitGraphemes(text)) {
        width += grapheme.width;
    }
    return width;
}
