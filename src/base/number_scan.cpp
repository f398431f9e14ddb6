// SPDX-License-Identifier: MIT
// Reads number texts into their parts and values; see number_scan.h for the grammar.
#include "base/number_scan.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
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
            // A run of digits is taken at once.
            const std::size_t runEnd = SkipDigits(text, pos);
            parts.integralDigits.append(text.substr(pos, runEnd - pos));
            pos = runEnd;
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

namespace {

// Whether the text is a number spelt plainly: an optional "-", digits, and optionally "."
// and more digits; the commonest spelling, which std::from_chars reads as it stands.
bool IsPlainUSNumber(std::string_view text) {
    const std::size_t integralBegin = !text.empty() && text[0] == '-' ? 1 : 0;
    const std::size_t integralEnd = SkipDigits(text, integralBegin);
    if (integralEnd == integralBegin) {
        return false;
    }
    if (integralEnd == text.size()) {
        return true;
    }
    if (text[integralEnd] != '.') {
        return false;
    }
    const std::size_t fractionEnd = SkipDigits(text, integralEnd + 1);
    return fractionEnd > integralEnd + 1 && fractionEnd == text.size();
}

// The value of a plain number text ("-12.5": a "-" perhaps, digits, and a "." with digits
// perhaps) of at most 15 digits, worked out directly in one pass: its digits as a whole
// number and the power of ten of its decimals are both exact in a double, so that their
// quotient is the correctly rounded value. Nothing for any other text.
std::optional<double> ReadShortPlainUSNumber(std::string_view text) {
    constexpr int MostDigits = 15;
    static constexpr double PowersOfTen[MostDigits + 1] = {
        1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const bool negative = !text.empty() && text[0] == '-';
    const std::size_t integralBegin = negative ? 1 : 0;
    std::size_t pos = integralBegin;
    // More digits than fit wrap around; such a text is refused below before it is used.
    std::uint64_t digits = 0;
    for (; pos < text.size() && IsAsciiDigit(text[pos]); ++pos) {
        digits = digits * 10 + static_cast<std::uint64_t>(text[pos] - '0');
    }
    const std::size_t integralEnd = pos;
    if (integralEnd == integralBegin) {
        return std::nullopt;
    }
    std::size_t decimals = 0;
    if (pos < text.size()) {
        if (text[pos] != '.') {
            return std::nullopt;
        }
        for (++pos; pos < text.size() && IsAsciiDigit(text[pos]); ++pos) {
            digits = digits * 10 + static_cast<std::uint64_t>(text[pos] - '0');
        }
        decimals = pos - integralEnd - 1;
        if (decimals == 0 || pos != text.size()) {
            return std::nullopt;
        }
    }
    if (integralEnd - integralBegin + decimals > static_cast<std::size_t>(MostDigits)) {
        return std::nullopt;
    }
    const double value = static_cast<double>(digits) / PowersOfTen[decimals];
    return negative ? -value : value;
}

// The value of a number spelt plainly, with a leading "-" at most, an exponent perhaps.
std::optional<double> ReadPlainUSNumber(std::string_view text) {
    double value = 0.0;
    const char* const last = text.data() + text.size();
    const auto [end, error] = std::from_chars(text.data(), last, value);
    // Out of range covers both overflow (1e999) and underflow below the smallest
    // subnormal (1e-400): neither is a value a double holds.
    if (error != std::errc() || end != last) {
        return std::nullopt;
    }
    return value;
}

} // namespace

std::optional<double> ReadUSNumber(std::string_view text) {
    if (const std::optional<double> value = ReadShortPlainUSNumber(text)) {
        return value;
    }
    if (IsPlainUSNumber(text)) {
        return ReadPlainUSNumber(text);
    }
    const std::optional<NumberTextParts> parts = ScanUSNumberText(text);
    if (!parts) {
        return std::nullopt;
    }
    // The grammar already refused names such as "inf" and "nan" and hexadecimal forms.
    const bool hasFraction = parts->fractionEnd > parts->fractionBegin;
    if (!parts->integralDigits.empty() && (hasFraction || !parts->hasDecimalSymbol)) {
        // " -12.5 ", "+5" or "3e4": the text between its blanks (and after a "+") is spelt
        // plainly where it stands; a "-" stands just before the digits.
        const std::size_t begin = parts->negative ? parts->integralBegin - 1 : parts->integralBegin;
        return ReadPlainUSNumber(text.substr(begin, parts->exponentEnd - begin));
    }
    // ".5" or "5.": spelt anew with the digits a plain spelling needs.
    std::string plain = parts->negative ? "-" : "";
    plain += parts->integralDigits.empty() ? std::string("0") : parts->integralDigits;
    if (hasFraction) {
        plain += '.';
        plain += text.substr(parts->fractionBegin, parts->fractionEnd - parts->fractionBegin);
    }
    plain += text.substr(parts->exponentBegin, parts->exponentEnd - parts->exponentBegin);
    return ReadPlainUSNumber(plain);
}
