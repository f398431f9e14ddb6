// Display widths of UTF-8 texts, from wcwidth in a UTF-8 character locale that is made
// current for the calling thread only, so that the process's own locale stays as it is.
#include "platform/terminal/terminal_text.h"

#include <clocale>
#include <cwchar>
#include <locale.h>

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
