// SPDX-License-Identifier: MIT
// Reading the range table's texts.
#include "criteria/range_cells.h"

#include <cassert>

#include "criteria/number_text.h"
#include "host/text/util32.h"

CString ListEntryText(const CStrList& list, unsigned index, std::uint64_t* data) {
    // The list's reader is not const, though it changes nothing for an index inside it.
    assert(index < list.GetLength());
    return CString(list.GetTextAt(static_cast<int>(index), data));
}

std::optional<double> CellNumber(const char* text) {
    if (text == nullptr || *text == '\0') {
        return std::nullopt;
    }
    double number = 0.0;
    if (convert_to_double(ToUSForm(text), &number) != 0) {
        return std::nullopt;
    }
    return number;
}

double CellNumber(const char* text, double blankValue) {
    return CellNumber(text).value_or(blankValue);
}
