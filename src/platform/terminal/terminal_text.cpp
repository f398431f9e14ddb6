// Display widths of UTF-8 texts, from wcwidth in a UTF-8 character locale that is made
// current for the calling thread only, so that the process's own locale stays as it is.
#include "platform/terminal/terminal_text.h"

#include <clocale>
#include <cwchar>
#include <locale.h>
#include <unicode/uchar.h>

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
