// SPDX-License-Identifier: MIT
// The process-wide number locale: the choice of the locale (set by the host, else the
// environment's, else en_US) and its symbols, read from ICU's locale data when it is
// chosen. The data is read as ICU's number formats read it, through ICU's common library
// alone, so that a start does not load ICU's formatting library.
#include "host/text/kv_inter_util_locale.h"

#include <unicode/locid.h>
#include <unicode/uloc.h>
#include <unicode/ures.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <mutex>

#include "base/number_scan.h"
#include "host/text/kv_inter_util.h"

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

using Bundle = std::unique_ptr<UResourceBundle, decltype(&ures_close)>;

// The string at `path` (keys, from the top) of one locale's own data, without fallback.
std::optional<std::string> OwnString(UResourceBundle* data,
                                     std::initializer_list<const char*> path) {
    Bundle at(nullptr, ures_close);
    UResourceBundle* table = data;
    for (const char* key : path) {
        UErrorCode status = U_ZERO_ERROR;
        at.reset(ures_getByKey(table, key, nullptr, &status));
        if (U_FAILURE(status)) {
            return std::nullopt;
        }
        table = at.get();
    }
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = 0;
    const UChar* text = ures_getString(table, &length, &status);
    if (U_FAILURE(status)) {
        return std::nullopt;
    }
    return ToUtf8(icu::UnicodeString(text, length));
}

// The parent of a locale in ICU's data: the one its data names, else the name without its
// last part; the root after a language alone.
std::string ParentLocale(UResourceBundle* data, const std::string& name) {
    if (data != nullptr) {
        if (std::optional<std::string> named = OwnString(data, {"%%Parent"})) {
            return *named;
        }
    }
    const std::size_t cut = name.find_last_of('_');
    return cut == std::string::npos ? std::string("root") : name.substr(0, cut);
}

// The string at `path` in the locale's data or, where it has none, in that of the nearest
// of its parents, up to the root: each item found on its own, as ICU's formats find theirs.
std::optional<std::string> ChainString(const std::string& locale,
                                       std::initializer_list<const char*> path) {
    std::string name = locale;
    // A chain is a few steps long; the bound only guards against a loop in the data.
    for (int step = 0; step < 16; ++step) {
        UErrorCode status = U_ZERO_ERROR;
        const Bundle data(ures_openDirect(nullptr, name.c_str(), &status), ures_close);
        const bool opened = U_SUCCESS(status);
        if (opened) {
            if (std::optional<std::string> found = OwnString(data.get(), path)) {
                return found;
            }
        }
        if (name == "root") {
            return std::nullopt;
        }
        name = ParentLocale(opened ? data.get() : nullptr, name);
    }
    return std::nullopt;
}

// The locale whose data ICU gives for `locale`: the locale itself, or the nearest parent
// that has data (its aliases followed).
std::string ActualLocale(const icu::Locale& locale) {
    UErrorCode status = U_ZERO_ERROR;
    const Bundle bundle(ures_open(nullptr, locale.getBaseName(), &status), ures_close);
    UErrorCode actualStatus = U_ZERO_ERROR;
    const char* actual = U_SUCCESS(status)
                             ? ures_getLocaleByType(bundle.get(), ULOC_ACTUAL_LOCALE, &actualStatus)
                             : nullptr;
    return U_SUCCESS(actualStatus) && actual != nullptr && *actual != '\0' ? actual
                                                                           : locale.getBaseName();
}

// The grouping of a decimal pattern ("#,##0.###", "#,##,##0.###"): the sizes of the group
// next to the decimal symbol and of the one before it (0 when there is none), or nothing
// when the pattern groups no digits.
struct PatternGrouping {
    int primary = 0;
    int secondary = 0;
};
std::optional<PatternGrouping> GroupingOf(const std::string& pattern) {
    const std::string positive = pattern.substr(0, pattern.find(';'));
    const std::string integer = positive.substr(0, positive.find_first_of(".E"));
    const std::size_t last = integer.find_last_of(',');
    if (last == std::string::npos) {
        return std::nullopt;
    }
    const auto digits = [&integer](std::size_t from, std::size_t to) {
        return static_cast<int>(std::count_if(integer.begin() + static_cast<std::ptrdiff_t>(from),
                                              integer.begin() + static_cast<std::ptrdiff_t>(to),
                                              [](char c) { return c == '#' || c == '0'; }));
    };
    PatternGrouping grouping;
    grouping.primary = digits(last + 1, integer.size());
    if (last > 0) {
        const std::size_t before = integer.find_last_of(',', last - 1);
        if (before != std::string::npos) {
            grouping.secondary = digits(before + 1, last);
        }
    }
    return grouping;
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
    const icu::Locale& locale = *resolved;

    LocaleNumberSymbols symbols;
    symbols.localeName = locale.getBaseName();

    // The texts handled here carry ASCII digits, so the symbols are those that go with them
    // (the Latin number system's), whatever digits the locale writes by default.
    const std::string data = ActualLocale(locale);
    const std::optional<std::string> decimal =
        ChainString(data, {"NumberElements", "latn", "symbols", "decimal"});
    const std::optional<std::string> group =
        ChainString(data, {"NumberElements", "latn", "symbols", "group"});
    const std::optional<std::string> pattern =
        ChainString(data, {"NumberElements", "latn", "patterns", "decimalFormat"});
    if (!decimal || !group || !pattern) {
        SetError(error, "cannot read the number symbols of \"" + std::string(name) +
                            "\" from ICU's locale data");
        return std::nullopt;
    }
    symbols.decimalSymbol = decimal->empty() ? std::string(".") : *decimal;
    symbols.groupSymbol = *group;
    symbols.acceptedGroupSymbols = AcceptedGroupSymbols(symbols.groupSymbol, symbols.decimalSymbol);

    const std::optional<PatternGrouping> grouping = GroupingOf(*pattern);
    symbols.primaryGroupSize = grouping ? grouping->primary : 0;
    symbols.secondaryGroupSize =
        grouping && grouping->secondary > 0 ? grouping->secondary : symbols.primaryGroupSize;
    symbols.groupingUsed = grouping && symbols.primaryGroupSize > 0 &&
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
