// SPDX-License-Identifier: MIT
// Range checks: what validation finds in a range table, without showing or changing
// anything. The criteria dialog shows the findings (ValidateRanges); a command line that
// sets criteria can print them. Both criteria kinds use it with the constants of their kind.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "criteria/criteria_kind.h"
#include "criteria/range_table.h"

// What a finding is about, in the order in which the checks of one range are made.
enum class RangeFindingKind {
    // Errors: the table cannot be stored.
    LowerMissing,          // the lower limit has no value (or the range's entries are missing)
    UpperMissing,          // an upper limit other than the last has no value
    LowerAboveUpper,       // the lower limit is greater than the upper limit
    LimitsEqual,           // lower and upper limit are equal
    LowerNotPreviousUpper, // the lower limit does not meet the previous range's upper limit
    UpperNotNextLower,     // the upper limit does not meet the next range's lower limit
    // Warnings: the blank parameters are set to 0 and the table can be stored.
    ParametersBlank, // parameters A and B are blank
    ParamABlank,
    ParamBBlank,
};

// One cell of the range table: its range number (1 to rangeCount) and column.
struct RangeCell {
    int range;
    RangeColumn column;
    bool operator==(const RangeCell&) const = default;
};

struct RangeFinding {
    RangeFindingKind kind;
    int range;                    // 1 to rangeCount
    std::string message;          // word for word the text of the dialog's message box
    std::vector<RangeCell> cells; // the cells it is about; a warning's are the ones set to 0
};

// The findings, in the order in which the dialog shows them: the warnings, then the error.
struct RangeCheck {
    std::vector<RangeFinding> warnings; // of the ranges before the first error
    std::optional<RangeFinding> error;  // the first error; the checks stop there
    std::vector<RangeCell> cellsToZero; // the warnings' cells, in order

    bool Valid() const { return !error.has_value(); }
};

// Checks the ranges of `table` (its rangeCount) from the first. `minimumValue` is the
// lowest value of the limit columns (the grid's, LowestValue of the kind and units). A
// range whose entries are missing from the lists (as after a refused ReadGrid) is found
// missing its lower limit.
RangeCheck CheckRanges(CriteriaKind kind, const RangeTable& table, double minimumValue);
