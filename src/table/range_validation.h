// SPDX-License-Identifier: MIT
// Validation of the range table a criteria dialog is about to store: the findings of
// CheckRanges shown in message boxes, the blank parameters set to 0 in the grid.
#pragma once

#include "criteria/criteria_kind.h"
#include "criteria/range_table.h"

class CDesignGrid;

// Shows each warning of CheckRanges (with the grid's lowest value) and sets its cells to 0
// in the grid, then shows the first error. Returns 1 when an error was shown (the dialog
// stays open), 0 when the table is valid; warnings alone give 0.
int ValidateRanges(CriteriaKind kind, const RangeTable& table, CDesignGrid& grid);
