// The process-wide number locale: the choice of the locale (set by the host, else the
// environment's, else en_US) and its symbols, read from ICU's data when it is chosen.
#include "host/text/kv_inter_util_locale.h"

#include <unicode/dcfmtsym.h>
#include <unicode/decimfmt.h>
#include <unicode/locid.h>
#include <unicode/numfmt.h>
#include <unicode/uloc.h>
#include <unicode/ures.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>

#include "host/text/kv_inter_util.h"
#include "platform/framework/afx_number_scan.h"

namespace {

constexpr const char* kFallbackLocale = "en_US";

// Symbols that look alike to a user, of which the locale's group symbol may be one.
const std::array<std::vector<std::string>, 2> kLookAlikeGroupSymbols = {{
    {"\u202F", "\u00A0", " "}, // narrow no-break space, no-break space, blank
    {"\u2019", "'"},           // right single quotation mark, apostrophe
}};

// en_US written out, for the unlikely case that ICU's data cannot be read at all.
LocaleNumberSymbols BuiltInUSSymbols() {
    LocaleNumberSymbols symbols;
    symbols.localeName = kFallbackLocale;
    symbols.decimalSymbol = ".";
    symbols.groupSymbol = ",";
    symbols.acceptedGroupSymbols = {","};
    return symbols;
}

std::string ToUtf8(const icu::UnicodeString& text) {
    std::string utf8;
    text.toUTF8String(utf8);
    return utf8;
}

// True when ICU holds data for the locale or for one of its parents below the root. ICU
// itself would quietly fall back to the root (or the process's default locale) for a name it
// does not know, which must not pass for a locale choice. Only the one locale's data is
// opened: listing every locale ICU knows costs more than the rest of a start-up.
bool IsKnownToIcu(const icu::Locale& locale) {
    UErrorCode status = U_ZERO_ERROR;
    UResourceBundle* bundle = ures_open(nullptr, locale.getBaseName(), &status);
    const std::unique_ptr<UResourceBundle, decltype(&ures_close)> owned(bundle, ures_close);
    if (U_FAILURE(status) || status == U_USING_DEFAULT_WARNING) {
        return false;
    }
    UErrorCode actualStatus = U_ZERO_ERROR;
    const char* actual = ures_getLocaleByType(bundle, ULOC_ACTUAL_LOCALE, &actualStatus);
    return U_SUCCESS(actualStatus) && actual != nullptr && *actual != '\0' &&
           std::strcmp(actual, "root") != 0;
}

// The ICU locale a normalised name stands for, or nothing when the name is not made of the
// letters, digits, "_" and "-" of a locale name or ICU holds no data for it.
std::optional<icu::Locale> ResolveLocale(const std::string& name) {
    const bool wellFormed = std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '-';
    });
    if (name.empty() || !wellFormed) {
        return std::nullopt;
    }
    icu::Locale locale = icu::Locale::createCanonical(name.c_str());
    if (locale.isBogus() || !IsKnownToIcu(locale)) {
        return std::nullopt;
    }
    return locale;
}

std::vector<std::string> AcceptedGroupSymbols(const std::string& group,
                                              const std::string& decimal) {
    std::vector<std::string> accepted = {group};
    for (const std::vector<std::string>& family : kLookAlikeGroupSymbols) {
        if (std::find(family.begin(), family.end(), group) == family.end()) {
            continue;
        }
        for (const std::string& symbol : family) {
            if (symbol != group) {
                accepted.push_back(symbol);
            }
        }
    }
    std::erase(accepted, decimal);
    return accepted;
}

void SetError(std::string* error, std::string reason) {
    if (error) {
        *error = std::move(reason);
    }
}

std::mutex& CurrentMutex() {
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<const LocaleNumberSymbols>& CurrentSlot() {
    static std::shared_ptr<const LocaleNumberSymbols> current;
    return current;
}

std::shared_ptr<const LocaleNumberSymbols> LoadEnvironmentSymbols() {
    const std::string name = KvInterUtil_LocaleFromEnvironment();
    if (std::optional<LocaleNumberSymbols> symbols = LoadLocaleNumberSymbols(name, nullptr)) {
        return std::make_shared<const LocaleNumberSymbols>(std::move(*symbols));
    }
    if (std::optional<LocaleNumberSymbols> symbols =
            LoadLocaleNumberSymbols(kFallbackLocale, nullptr)) {
        return std::make_shared<const LocaleNumberSymbols>(std::move(*symbols));
    }
    return std::make_shared<const LocaleNumberSymbols>(BuiltInUSSymbols());
}

} // namespace

std::string NormaliseLocaleName(std::string_view name) {
    const std::size_t first = name.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return kFallbackLocale;
    }
    const std::size_t last = name.find_last_not_of(" \t");
    const std::string_view trimmed = name.substr(first, last - first + 1);
    const std::string_view base = trimmed.substr(0, trimmed.find_first_of(".@"));
    if (base == "C" || base == "POSIX") {
        return kFallbackLocale;
    }
    // A name that is all codeset or modifier ("../x", "@euro") names no locale; it is kept
    // whole so that the lookup refuses it.
    return std::string(base.empty() ? trimmed : base);
}

std::optional<LocaleNumberSymbols> LoadLocaleNumberSymbols(std::string_view name,
                                                           std::string* error) {
    const std::string wanted = NormaliseLocaleName(name);
    std::optional<icu::Locale> resolved = ResolveLocale(wanted);
    if (!resolved) {
        SetError(error, "unknown locale \"" + std::string(name) + "\": ICU has no data for it");
        return std::nullopt;
    }
    icu::Locale& locale = *resolved;

    LocaleNumberSymbols symbols;
    symbols.localeName = locale.getBaseName();

    // The texts handled here carry ASCII digits, so the symbols are those that go with them,
    // whatever digits the locale writes by default.
    UErrorCode status = U_ZERO_ERROR;
    locale.setKeywordValue("numbers", "latn", status);
    std::unique_ptr<icu::NumberFormat> format(
        icu::NumberFormat::createInstance(locale, UNUM_DECIMAL, status));
    const auto* decimalFormat = dynamic_cast<const icu::DecimalFormat*>(format.get());
    if (U_FAILURE(status) || !decimalFormat || !decimalFormat->getDecimalFormatSymbols()) {
        SetError(error, "cannot read the number symbols of \"" + std::string(name) +
                            "\" from ICU: " + u_errorName(status));
        return std::nullopt;
    }

    const icu::DecimalFormatSymbols& icuSymbols = *decimalFormat->getDecimalFormatSymbols();
    symbols.decimalSymbol =
        ToUtf8(icuSymbols.getConstSymbol(icu::DecimalFormatSymbols::kDecimalSeparatorSymbol));
    symbols.groupSymbol =
        ToUtf8(icuSymbols.getConstSymbol(icu::DecimalFormatSymbols::kGroupingSeparatorSymbol));
    if (symbols.decimalSymbol.empty()) {
        symbols.decimalSymbol = ".";
    }
    symbols.acceptedGroupSymbols = AcceptedGroupSymbols(symbols.groupSymbol, symbols.decimalSymbol);

    symbols.primaryGroupSize = decimalFormat->getGroupingSize();
    const int secondary = decimalFormat->getSecondaryGroupingSize();
    symbols.secondaryGroupSize = secondary > 0 ? secondary : symbols.primaryGroupSize;
    symbols.groupingUsed = decimalFormat->isGroupingUsed() && symbols.primaryGroupSize > 0 &&
                           !symbols.groupSymbol.empty() &&
                           symbols.groupSymbol != symbols.decimalSymbol;
    return symbols;
}

std::shared_ptr<const LocaleNumberSymbols> CurrentNumberSymbols() {
    const std::lock_guard<std::mutex> lock(CurrentMutex());
    std::shared_ptr<const LocaleNumberSymbols>& current = CurrentSlot();
    if (!current) {
        current = LoadEnvironmentSymbols();
    }
    return current;
}

bool KvInterUtil_SetLocale(const char* name, std::string* error) {
    if (!name || IsBlankText(name)) {
        SetError(error, "no locale name given");
        return false;
    }
    std::optional<LocaleNumberSymbols> symbols = LoadLocaleNumberSymbols(name, error);
    if (!symbols) {
        return false;
    }
    auto loaded = std::make_shared<const LocaleNumberSymbols>(std::move(*symbols));
    const std::lock_guard<std::mutex> lock(CurrentMutex());
    CurrentSlot() = std::move(loaded);
    return true;
}

std::string KvInterUtil_GetLocale() {
    return CurrentNumberSymbols()->localeName;
}

std::string KvInterUtil_LocaleFromEnvironment() {
    for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        const char* value = std::getenv(variable);
        if (!value || !*value) {
            continue;
        }
        const std::optional<icu::Locale> locale = ResolveLocale(NormaliseLocaleName(value));
        return locale ? locale->getBaseName() : kFallbackLocale;
    }
    return kFallbackLocale;
}

std::string KvInterUtil_DecimalSymbol() {
    return CurrentNumberSymbols()->decimalSymbol;
}

std::string KvInterUtil_DigitGroupSymbol() {
    return CurrentNumberSymbols()->groupSymbol;
}
