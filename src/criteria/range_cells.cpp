// SPDX-License-Identifier: MIT
// Reading the range table's texts.
#include "criteria/range_cells.h"

#include "criteria/number_text.h"
#include "host/text/kv_inter_util_locale.h"
#include "host/text/util32.h"

// Turns cell text into a number; the other overloads end in the one taking symbols, and this one
// fetches the current locale's symbols on each call.
std::optional<double> CellNumber(const char* text) {
    return CellNumber(text, *CurrentNumberSymbols());
}

std::optional<double> CellNumber(const char* text, const LocaleNumberSymbols& symbols) {
    if (text == nullptr || *text == '\0') {
        return std::nullopt;
    }
    double number = 0.0;
    if (convert_to_double(ToUSForm(text, symbols), &number) != 0) {
        return std::nullopt;
    }
    return number;
}

double CellNumber(const char* text, double blankValue) {
    // A cell reading "0" gives 0.0; only empty or unconvertible text gives blankValue.
    return CellNumber(text).value_or(blankValue);
}
