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

} // namespace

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
    text.str().replace(parts->integralBegin, parts->integralEnd - parts->integralBegin,
                       parts->integralDigits);
}

void KvInterUtil_TranslateLocalizedNumberToUSVersion(CString& text) {
    const auto symbols = CurrentNumberSymbols();
    const std::optional<NumberTextParts> parts =
        ScanNumberText(text.str(), symbols->decimalSymbol, kNoGroupSymbols);
    if (!parts || !parts->hasDecimalSymbol) {
        return;
    }
    ReplaceDecimalSymbol(text.str(), *parts, ".");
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
