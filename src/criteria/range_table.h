// SPDX-License-Identifier: MIT
// The range table: the criteria while they are edited, as number texts with the origin
// of each value, and the origin codes that travel with every cell.
#pragma once

#include <cstdint>

#include "criteria/criteria_kind.h"
#include "host/text/str_list.h"

// Where a cell's value comes from; kept in each list entry's data word and, in the
// grid, as decimal text in the cell's origin attribute.
enum class CellOrigin : std::uint32_t {
    None = 0,         // a default value, or no value stored
    Edited = 2002,    // the user changed the cell to a non-empty text
    Inherited = 2003, // found through inheritance; shown grey
    Local = 2004,     // neither inherited nor marked edited
    Own = 2005,       // stored on the object itself
};

// Load, save and reset always handle ranges 1 to 5.
inline constexpr int StoredRangeSlots = 5;

// Ranges run from 1 to 10 in the grid.
inline constexpr unsigned MaximumRangeCount = 10;

struct RangeTable {
    unsigned rangeCount = StoredRangeSlots;
    CStrList lowerLimits;
    CStrList upperLimits;
    CStrList paramA;
    CStrList paramB;

    CStrList& Column(RangeColumn column);
    const CStrList& Column(RangeColumn column) const;
};
