// Display widths of UTF-8 texts, from wcwidth in a UTF-8 character locale that is made
// current for the calling thread only, so that the process's own locale stays as it is.
#include "platform/terminal/terminal_text.h"

#include <clocale>
#include <cwchar>
#include <locale.h>

namespace {

constexpr char32_t ReplacementCharacter = 0xFFFD;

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

// A rough width for systems without a UTF-8 locale: combining marks 0, the main East
// Asian wide blocks 2, everything else 1.
int FallbackWidth(char32_t c) {
    if (c < 0x20 || (c >= 0x7F && c < 0xA0)) {
        return -1;
    }
    if ((c >= 0x0300 && c <= 0x036F) || (c >= 0x200B && c <= 0x200F) ||
        (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0x20D0 && c <= 0x20FF)) {
        return 0;
    }
    if ((c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) ||
        (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
        (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
        (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x1F300 && c <= 0x1FAFF) ||
        (c >= 0x20000 && c <= 0x3FFFD)) {
        return 2;
    }
    return 1;
}

// The length of the UTF-8 sequence that `lead` starts; 0 for a byte that starts none.
int SequenceLength(unsigned char lead) {
    if (lead < 0x80) {
        return 1;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        return 2;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        return 4;
    }
    return 0;
}

// Decodes the sequence at `at`; `length` receives the bytes it took (1 for a bad byte).
char32_t DecodeOne(std::string_view text, std::size_t at, std::size_t& length) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const int expected = SequenceLength(lead);
    length = 1;
    if (expected == 1) {
        return lead;
    }
    if (expected == 0 || at + static_cast<std::size_t>(expected) > text.size()) {
        return ReplacementCharacter;
    }
    char32_t value = lead & (0x7F >> expected);
    for (int i = 1; i < expected; ++i) {
        const auto next = static_cast<unsigned char>(text[at + static_cast<std::size_t>(i)]);
        if ((next & 0xC0) != 0x80) {
            return ReplacementCharacter;
        }
        value = (value << 6) | (next & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not characters.
    const bool overlong = (expected == 3 && value < 0x800) || (expected == 4 && value < 0x10000);
    if (overlong || (value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF) {
        return ReplacementCharacter;
    }
    length = static_cast<std::size_t>(expected);
    return value;
}

} // namespace

int TerminalCodePointWidth(char32_t codePoint) {
    const locale_t utf8 = Utf8CharacterLocale();
    if (utf8 == locale_t{}) {
        return FallbackWidth(codePoint);
    }
    const locale_t previous = uselocale(utf8);
    const int width = wcwidth(static_cast<wchar_t>(codePoint));
    uselocale(previous);
    return width;
}

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string decoded;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t length = 1;
        decoded += DecodeOne(text, at, length);
        at += length;
    }
    return decoded;
}

std::string EncodeUtf8(char32_t c) {
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

std::vector<CTerminalGrapheme> SplitGraphemes(std::string_view text) {
    std::vector<CTerminalGrapheme> graphemes;
    for (const char32_t c : DecodeUtf8(text)) {
        const int width = TerminalCodePointWidth(c);
        if (width < 0) {
            graphemes.push_back({EncodeUtf8(ReplacementCharacter), 1});
            continue;
        }
        if (width == 0) {
            if (graphemes.empty()) {
                graphemes.push_back({" ", 1});
            }
            graphemes.back().text += EncodeUtf8(c);
            continue;
        }
        graphemes.push_back({EncodeUtf8(c), width});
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
