// The grid part of a scripted run: the scripted user's cell actions (edit, type, start,
// spin) and the grid lines of `dump`.
#pragma once

#include <ostream>

#include "platform/framework/afx_action_result.h"
#include "platform/scripted/script_action.h"

class CGXGridCore;

// The user attribute that holds where a cell's value comes from; dump writes it as
// the cell's origin.
inline constexpr WORD ScriptOriginAttribute = 138;

// Carries out an Edit, Type, Start or Spin action on the grid, or refuses it with the
// reason: "no grid" without a grid, the grid's reason for a cell that cannot become
// current or be edited.
CActionResult RunGridAction(CGXGridCore* grid, const ScriptAction& action);

// `grid: N rows`, then one `cell R C "TEXT" origin=CODE color=RRGGBB enabled=0|1` line
// for each row 0 to N and column 0 to the last column.
void DumpGrid(const CGXGridCore& grid, std::ostream& out);
