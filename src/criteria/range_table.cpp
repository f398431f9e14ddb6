// SPDX-License-Identifier: MIT
// The range table's columns by their column name.
#include "criteria/range_table.h"

#include <utility>

// Maps a column to its list. This form reuses the const overload's switch, and casting const away
// is valid because the table itself is not const here.
CStrList& RangeTable::Column(RangeColumn column) {
    return const_cast<CStrList&>(std::as_const(*this).Column(column));
}

const CStrList& RangeTable::Column(RangeColumn column) const {
    switch (column) {
    case RangeColumn::Lower:
        return lowerLimits;
    case RangeColumn::Upper:
        return upperLimits;
    case RangeColumn::ParamA:
        return paramA;
    case RangeColumn::ParamB:
        break;
    }
    return paramB;
}
