// Reads number texts into their parts and values; see afx_number_scan.h for the grammar.
#include "platform/framework/afx_number_scan.h"

#include <algorithm>
#include <charconv>
#include <system_error>

namespace {

// The group symbol that stands at `pos` between two digits, or an empty view.
std::string_view GroupSymbolAt(std::string_view text, std::size_t pos,
                               const std::vector<std::string>& groupSymbols) {
    for (const std::string& symbol : groupSymbols) {
        if (symbol.empty() || !text.substr(pos).starts_with(symbol)) {
            continue;
        }
        const std::size_t after = pos + symbol.size();
        if (after < text.size() && IsAsciiDigit(text[after])) {
            return symbol;
        }
    }
    return {};
}

std::size_t SkipDigits(std::string_view text, std::size_t pos) {
    while (pos < text.size() && IsAsciiDigit(text[pos])) {
        ++pos;
    }
    return pos;
}

std::size_t SkipBlanks(std::string_view text, std::size_t pos) {
    while (pos < text.size() && IsBlankChar(text[pos])) {
        ++pos;
    }
    return pos;
}

// The end of an exponent that starts at `pos` (e or E, an optional sign, at least one
// digit), or nothing when there is no well-formed exponent there.
std::optional<std::size_t> ExponentEnd(std::string_view text, std::size_t pos) {
    if (pos >= text.size() || (text[pos] != 'e' && text[pos] != 'E')) {
        return std::nullopt;
    }
    ++pos;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        ++pos;
    }
    const std::size_t digitsEnd = SkipDigits(text, pos);
    if (digitsEnd == pos) {
        return std::nullopt;
    }
    return digitsEnd;
}

} // namespace

bool IsBlankText(std::string_view text) {
    return std::all_of(text.begin(), text.end(), IsBlankChar);
}

std::optional<NumberTextParts> ScanNumberText(std::string_view text, std::string_view decimalSymbol,
                                              const std::vector<std::string>& groupSymbols) {
    NumberTextParts parts;
    std::size_t pos = SkipBlanks(text, 0);
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        parts.negative = text[pos] == '-';
        ++pos;
    }

    parts.integralBegin = pos;
    while (pos < text.size()) {
        if (IsAsciiDigit(text[pos])) {
            parts.integralDigits += text[pos];
            ++pos;
            continue;
        }
        const bool afterDigit = pos > parts.integralBegin && IsAsciiDigit(text[pos - 1]);
        const std::string_view group = afterDigit ? GroupSymbolAt(text, pos, groupSymbols) : "";
        if (group.empty()) {
            break;
        }
        pos += group.size();
    }
    parts.integralEnd = pos;

    parts.fractionBegin = parts.fractionEnd = pos;
    if (!decimalSymbol.empty() && text.substr(pos).starts_with(decimalSymbol)) {
        parts.hasDecimalSymbol = true;
        parts.fractionBegin = pos + decimalSymbol.size();
        parts.fractionEnd = SkipDigits(text, parts.fractionBegin);
        pos = parts.fractionEnd;
    }
    if (parts.integralDigits.empty() && parts.fractionEnd == parts.fractionBegin) {
        return std::nullopt;
    }

    parts.exponentBegin = parts.exponentEnd = pos;
    if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
        const std::optional<std::size_t> end = ExponentEnd(text, pos);
        if (!end) {
            return std::nullopt;
        }
        parts.exponentEnd = pos = *end;
    }

    if (SkipBlanks(text, pos) != text.size()) {
        return std::nullopt;
    }
    return parts;
}

std::optional<NumberTextParts> ScanUSNumberText(std::string_view text) {
    static const std::vector<std::string> noGroups;
    return ScanNumberText(text, ".", noGroups);
}

std::optional<double> ReadUSNumber(std::string_view text) {
    const std::optional<NumberTextParts> parts = ScanUSNumberText(text);
    if (!parts) {
        return std::nullopt;
    }
    // The grammar already refused names such as "inf" and "nan" and hexadecimal forms; what
    // std::from_chars reads here is the number spelt plainly, with a leading "-" at most.
    double value = 0.0;
    const bool hasFraction = parts->fractionEnd > parts->fractionBegin;
    const bool plainAlready =
        !parts->integralDigits.empty() && (hasFraction || !parts->hasDecimalSymbol);
    if (plainAlready) {
        // The common case, "-12.5" or "3e4": the text between its blanks (and after a "+")
        // is already spelt so, and is read where it stands; a "-" stands just before the
        // digits.
        const std::size_t begin = parts->negative ? parts->integralBegin - 1 : parts->integralBegin;
        const char* const first = text.data() + begin;
        const char* const last = text.data() + parts->exponentEnd;
        const auto [end, error] = std::from_chars(first, last, value);
        if (error != std::errc() || end != last) {
            return std::nullopt;
        }
        return value;
    }
    std::string plain = parts->negative ? "-" : "";
    plain += parts->integralDigits.empty() ? std::string("0") : parts->integralDigits;
    if (parts->fractionEnd > parts->fractionBegin) {
        plain += '.';
        plain += text.substr(parts->fractionBegin, parts->fractionEnd - parts->fractionBegin);
    }
    plain += text.substr(parts->exponentBegin, parts->exponentEnd - parts->exponentBegin);

    const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    // Out of range covers both overflow (1e999) and underflow below the smallest
    // subnormal (1e-400): neither is a value a double holds.
    if (error != std::errc() || end != plain.data() + plain.size()) {
        return std::nullopt;
    }
    return value;
}
