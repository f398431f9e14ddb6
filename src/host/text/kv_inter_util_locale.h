// SPDX-License-Identifier: MIT
// The process-wide number locale behind the KvInterUtil functions: which locale is in force
// and its number symbols, read from ICU's data once when the locale is chosen.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the number-text functions need of a locale, as UTF-8 texts.
struct LocaleNumberSymbols {
    std::string localeName;
    std::string decimalSymbol;
    std::string groupSymbol;
    // The group symbol first, then the symbols a user types for it on a plain keyboard (the
    // ASCII blank for a no-break space, the ASCII apostrophe for a typographic one). Never
    // holds the decimal symbol.
    std::vector<std::string> acceptedGroupSymbols;
    bool groupingUsed = true;
    int primaryGroupSize = 3;   // digits in the group next to the decimal symbol
    int secondaryGroupSize = 3; // digits in each further group (2 in en_IN)
};

// A locale name as the environment writes it, made into the name looked up: blanks around
// and the ".codeset" and "@modifier" parts dropped; "C", "POSIX" and the empty name give
// "en_US".
std::string NormaliseLocaleName(std::string_view name);

// The symbols of the named locale from ICU, or nothing with the reason in `error` (when not
// null) when ICU has no data for it.
std::optional<LocaleNumberSymbols> LoadLocaleNumberSymbols(std::string_view name,
                                                           std::string* error);

// The symbols of the locale in force; on first use, the environment's locale.
std::shared_ptr<const LocaleNumberSymbols> CurrentNumberSymbols();
