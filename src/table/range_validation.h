// Validation of the range table a criteria dialog is about to store: the first
// inconsistency is reported in a message box, blank parameters are announced and set to
// 0 in the grid on the way. Both criteria kinds use it with the constants of their kind.
#pragma once

#include "criteria/criteria_kind.h"
#include "criteria/range_table.h"

class CDesignGrid;

// Walks the ranges of `table` (its rangeCount) from the first. Returns 1 when an error
// was reported (the dialog stays open), 0 when the table is valid; warnings alone give 0.
// A range whose entries are missing from the lists (as after a refused ReadGrid) is
// reported as missing its lower limit.
int ValidateRanges(CriteriaKind kind, const RangeTable& table, CDesignGrid& grid);
