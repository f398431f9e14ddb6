// SPDX-License-Identifier: MIT
// The number-text functions of KvInterUtil: each rewrites one number text in place between
// the US form and the form of the locale in force. A text that is not a number in the form
// a function expects is left as it is.
#include "host/text/kv_inter_util.h"

#include <string>
#include <string_view>

#include "base/number_scan.h"
#include "host/text/kv_inter_util_locale.h"

namespace {

const std::vector<std::string> kNoGroupSymbols;

// The integral digits with the locale's group symbol put in: the group next to the decimal
// symbol holds primaryGroupSize digits, each further group secondaryGroupSize.
std::string GroupDigits(const std::string& digits, const LocaleNumberSymbols& symbols) {
    auto groupSize = static_cast<std::size_t>(symbols.primaryGroupSize);
    if (!symbols.groupingUsed || digits.size() <= groupSize) {
        return digits;
    }
    std::string tail; // the groups already placed, built from the right
    std::size_t remaining = digits.size();
    while (remaining > groupSize) {
        tail = symbols.groupSymbol + digits.substr(remaining - groupSize, groupSize) + tail;
        remaining -= groupSize;
        groupSize = static_cast<std::size_t>(symbols.secondaryGroupSize);
    }
    return digits.substr(0, remaining) + tail;
}

// Puts `replacement` in place of the decimal symbol that ends the integral part.
void ReplaceDecimalSymbol(std::string& text, const NumberTextParts& parts,
                          std::string_view replacement) {
    const std::size_t symbolLength = parts.fractionBegin - parts.integralEnd;
    text.replace(parts.integralEnd, symbolLength, replacement);
}

// Puts the US decimal point in place of the decimal symbol of `symbolLength` bytes at `at`.
void PutUSDecimalPoint(std::string& text, std::size_t at, std::size_t symbolLength) {
    text[at] = '.';
    text.erase(at + 1, symbolLength - 1);
}

// Puts the integral digits in place of the integral part read with its group symbols.
void RemoveGroupSymbols(std::string& text, const NumberTextParts& parts) {
    const std::size_t integralLength = parts.integralEnd - parts.integralBegin;
    if (integralLength == parts.integralDigits.size()) {
        return; // no group symbol among the digits
    }
    text.replace(parts.integralBegin, integralLength, parts.integralDigits);
}

void TranslateDecimalSymbolToUS(std::string& text, const LocaleNumberSymbols& symbols) {
    const std::optional<NumberTextParts> parts =
        ScanNumberText(text, symbols.decimalSymbol, kNoGroupSymbols);
    if (!parts || !parts->hasDecimalSymbol) {
        return;
    }
    PutUSDecimalPoint(text, parts->integralEnd, parts->fractionBegin - parts->integralEnd);
}

// Whether a group symbol of the locale stands at `pos` before a digit, where the grammar
// would read it as part of the integral digits.
bool GroupSymbolBeforeDigit(std::string_view text, std::size_t pos,
                            const LocaleNumberSymbols& symbols) {
    for (const std::string& symbol : symbols.acceptedGroupSymbols) {
        const std::size_t after = pos + symbol.size();
        if (!symbol.empty() && text.substr(pos).starts_with(symbol) && after < text.size() &&
            IsAsciiDigit(text[after])) {
            return true;
        }
    }
    return false;
}

// The commonest cell text, "-1234,5" in the locale's form: a sign perhaps, digits, and
// perhaps the decimal symbol and more digits, with no group symbol after the digits. Such a
// text reads as a number without digit groups by the grammar; where its decimal symbol
// stands (npos when it has none), or nothing for any other text.
std::optional<std::size_t> PlainDecimalSymbolAt(std::string_view text,
                                                const LocaleNumberSymbols& symbols) {
    std::size_t pos = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
    const std::size_t digitsBegin = pos;
    while (pos < text.size() && IsAsciiDigit(text[pos])) {
        ++pos;
    }
    if (pos == digitsBegin) {
        return std::nullopt;
    }
    if (pos == text.size()) {
        return std::string::npos;
    }
    const std::string_view decimal = symbols.decimalSymbol;
    if (decimal.empty() || !text.substr(pos).starts_with(decimal) ||
        GroupSymbolBeforeDigit(text, pos, symbols)) {
        return std::nullopt;
    }
    const std::size_t symbolAt = pos;
    for (pos += decimal.size(); pos < text.size(); ++pos) {
        if (!IsAsciiDigit(text[pos])) {
            return std::nullopt;
        }
    }
    return symbolAt;
}

} // namespace

void LocalizedNumberTextToUS(std::string& text, const LocaleNumberSymbols& symbols) {
    if (const std::optional<std::size_t> symbolAt = PlainDecimalSymbolAt(text, symbols)) {
        if (*symbolAt != std::string::npos) {
            PutUSDecimalPoint(text, *symbolAt, symbols.decimalSymbol.size());
        }
        return;
    }
    const std::optional<NumberTextParts> parts =
        ScanNumberText(text, symbols.decimalSymbol, symbols.acceptedGroupSymbols);
    if (!parts) {
        // Not a number with the locale's groups: the groups stay, and the text is read once
        // more without them, as the translation alone reads it.
        TranslateDecimalSymbolToUS(text, symbols);
        return;
    }
    // With its groups taken out the text reads as it did, the decimal symbol (when there is
    // one) right after the digits; it lies behind the integral part, so it is replaced first
    // while the offsets read still hold.
    if (parts->hasDecimalSymbol) {
        PutUSDecimalPoint(text, parts->integralEnd, parts->fractionBegin - parts->integralEnd);
    }
    RemoveGroupSymbols(text, *parts);
}

void KvInterUtil_TranslateUSVersionToLocalizedNumber(CString& text) {
    const std::optional<NumberTextParts> parts = ScanUSNumberText(text.str());
    if (!parts || !parts->hasDecimalSymbol) {
        return;
    }
    ReplaceDecimalSymbol(text.str(), *parts, CurrentNumberSymbols()->decimalSymbol);
}

void KvInterUtil_DelDigitGroupSymbol(CString& text) {
    const auto symbols = CurrentNumberSymbols();
    const std::optional<NumberTextParts> parts =
        ScanNumberText(text.str(), symbols->decimalSymbol, symbols->acceptedGroupSymbols);
    if (!parts) {
        return;
    }
    RemoveGroupSymbols(text.str(), *parts);
}

void KvInterUtil_TranslateLocalizedNumberToUSVersion(CString& text) {
    TranslateDecimalSymbolToUS(text.str(), *CurrentNumberSymbols());
}

void KvInterUtil_AddDigitGroupSymbol(CString& text) {
    const auto symbols = CurrentNumberSymbols();
    const std::optional<NumberTextParts> parts =
        ScanNumberText(text.str(), symbols->decimalSymbol, symbols->acceptedGroupSymbols);
    if (!parts) {
        return;
    }
    text.str().replace(parts->integralBegin, parts->integralEnd - parts->integralBegin,
                       GroupDigits(parts->integralDigits, *symbols));
}

void KvInterUtil_DelTrailingZeroes(CString& text) {
    const auto symbols = CurrentNumberSymbols();
    const std::optional<NumberTextParts> parts =
        ScanNumberText(text.str(), symbols->decimalSymbol, symbols->acceptedGroupSymbols);
    if (!parts || !parts->hasDecimalSymbol) {
        return;
    }
    std::string& value = text.str();
    const std::string_view decimals = std::string_view(value).substr(
        parts->fractionBegin, parts->fractionEnd - parts->fractionBegin);
    const std::size_t kept = decimals.find_last_not_of('0');
    if (kept != std::string_view::npos) {
        value.erase(parts->fractionBegin + kept + 1,
                    parts->fractionEnd - parts->fractionBegin - kept - 1);
        return;
    }
    // No decimals remain: the decimal symbol goes too, and ".000" keeps its zero as "0".
    value.erase(parts->integralEnd, parts->fractionEnd - parts->integralEnd);
    if (parts->integralDigits.empty()) {
        value.insert(parts->integralEnd, "0");
    }
}
