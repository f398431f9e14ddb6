// SPDX-License-Identifier: MIT
// Footer texts through ICU: its date and time formats and its number digits, with the
// phrase "page N of M" from a small table of languages. Built into the PDF writer's
// module, which the report service loads at the first printout.
#include "host/report/pdf/print_footer.h"

#include <unicode/datefmt.h>
#include <unicode/locid.h>
#include <unicode/msgfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "host/text/kv_inter_util_locale.h"

namespace {

struct PagePhrase {
    std::string_view language; // ICU's language code, or "zh-Hant" for traditional Chinese
    const char* pattern;       // {0} the page's number, {1} the count
};

// Kept to languages whose phrase is well known; any other falls back to English.
constexpr std::array<PagePhrase, 22> PagePhrases = {{
    {"en", "page {0} of {1}"},
    {"de", "Seite {0} von {1}"},
    {"fr", "page {0} sur {1}"},
    {"es", "p\u00e1gina {0} de {1}"},
    {"it", "pagina {0} di {1}"},
    {"pt", "p\u00e1gina {0} de {1}"},
    {"nl", "pagina {0} van {1}"},
    {"sv", "sida {0} av {1}"},
    {"da", "side {0} af {1}"},
    {"nb", "side {0} av {1}"},
    {"no", "side {0} av {1}"},
    {"fi", "sivu {0}/{1}"},
    {"pl", "strona {0} z {1}"},
    {"cs", "strana {0} z {1}"},
    {"ru", "\u0441\u0442\u0440\u0430\u043d\u0438\u0446\u0430 {0} \u0438\u0437 {1}"},
    {"tr", "sayfa {0}/{1}"},
    {"zh", "\u7b2c {0} \u9875\uff0c\u5171 {1} \u9875"},
    {"zh-Hant", "\u7b2c {0} \u9801\uff0c\u5171 {1} \u9801"},
    {"ja", "{0} / {1} \u30da\u30fc\u30b8"},
    {"ko", "{1}\ud398\uc774\uc9c0 \uc911 {0}\ud398\uc774\uc9c0"},
    {"ar", "\u0635\u0641\u062d\u0629 {0} \u0645\u0646 {1}"},
    {"he", "\u05e2\u05de\u05d5\u05d3 {0} \u05de\u05ea\u05d5\u05da {1}"},
}};

// The key of the locale's language in the table: traditional Chinese apart.
std::string PhraseLanguage(const icu::Locale& locale) {
    std::string language = locale.getLanguage();
    if (language != "zh") {
        return language;
    }
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale full(locale);
    full.addLikelySubtags(status);
    return U_SUCCESS(status) && std::string_view(full.getScript()) == "Hant" ? "zh-Hant" : "zh";
}

const char* PagePattern(const icu::Locale& locale) {
    const std::string language = PhraseLanguage(locale);
    for (const PagePhrase& phrase : PagePhrases) {
        if (phrase.language == language) {
            return phrase.pattern;
        }
    }
    return PagePhrases[0].pattern;
}

std::string Utf8(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}

} // namespace

std::string PrintedAtText(std::chrono::system_clock::time_point when, const std::string& locale,
                          const std::string& timeZone) {
    const icu::Locale where(locale.c_str());
    std::unique_ptr<icu::DateFormat> format(icu::DateFormat::createDateTimeInstance(
        icu::DateFormat::kMedium, icu::DateFormat::kShort, where));
    if (!format) {
        return {};
    }
    if (!timeZone.empty()) {
        format->adoptTimeZone(
            icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(timeZone)));
    }
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(when.time_since_epoch()).count();
    icu::UnicodeString text;
    format->format(static_cast<UDate>(millis), text);
    return Utf8(text);
}

std::string PageOfText(std::size_t page, std::size_t pageCount, const std::string& locale) {
    const icu::Locale where(locale.c_str());
    UErrorCode status = U_ZERO_ERROR;
    icu::MessageFormat format(icu::UnicodeString::fromUTF8(PagePattern(where)), where, status);
    const icu::Formattable numbers[] = {icu::Formattable(static_cast<int64_t>(page)),
                                        icu::Formattable(static_cast<int64_t>(pageCount))};
    icu::UnicodeString text;
    icu::FieldPosition position;
    if (U_SUCCESS(status)) {
        format.format(numbers, 2, text, position, status);
    }
    if (U_FAILURE(status)) {
        return "page " + std::to_string(page) + " of " + std::to_string(pageCount);
    }
    return Utf8(text);
}

PdfFooter PrintFooterNow() {
    const std::string locale = CurrentNumberSymbols()->localeName;
    return PdfFooter{{PrintedAtText(std::chrono::system_clock::now(), locale)},
                     [locale](std::size_t page, std::size_t pageCount) {
                         return PageOfText(page, pageCount, locale);
                     }};
}

extern "C" __attribute__((visibility("default"))) void tolvex_make_print_footer(PdfFooter& footer) {
    footer = PrintFooterNow();
}
