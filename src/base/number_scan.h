// SPDX-License-Identifier: MIT
// The grammar of a number text, the one that every reader of number texts follows: the
// host's (CkvString::IsNumeric, convert_to_double, the number localisation, the store's
// stored texts) and the grid kit's (spin numbers and bounds), so that all of them agree on
// what counts as a number.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The blanks that may stand around a number text, and that make a text blank.
inline bool IsBlankChar(char c) {
    return c == ' ' || c == '\t';
}

inline bool IsAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

// True when the text is empty or holds blanks only.
bool IsBlankText(std::string_view text);

// Where the parts of a number text lie, as byte offsets into the text it was read from.
// The integral part spans [integralBegin, integralEnd) and holds the digits with any digit-group
// symbols between them; the decimal symbol, when present, starts at integralEnd; the decimals
// span [fractionBegin, fractionEnd); the exponent ("e-5") spans [exponentBegin, exponentEnd).
struct NumberTextParts {
    bool negative = false;
    std::size_t integralBegin = 0;
    std::size_t integralEnd = 0;
    std::string integralDigits; // the integral digits with the group symbols taken out
    bool hasDecimalSymbol = false;
    std::size_t fractionBegin = 0;
    std::size_t fractionEnd = 0;
    std::size_t exponentBegin = 0;
    std::size_t exponentEnd = 0;
};

// Reads a whole number text: blanks, an optional sign ("+" or "-"), digits, optionally the
// decimal symbol and more digits (at least one digit in all), optionally an exponent (e or E,
// an optional sign, digits), blanks. A group symbol is taken only between two integral
// digits. Gives nothing when the text is not such a number (the blank text included).
std::optional<NumberTextParts> ScanNumberText(std::string_view text, std::string_view decimalSymbol,
                                              const std::vector<std::string>& groupSymbols);

// The same for the US form: "." as the decimal symbol and no digit groups.
std::optional<NumberTextParts> ScanUSNumberText(std::string_view text);

// The value of a whole number text in US form by this grammar, whatever the C library's
// locale says; nothing for any other text (the blank text included) and for a value no
// double holds (1e999, 1e-400).
std::optional<double> ReadUSNumber(std::string_view text);
