// SPDX-License-Identifier: MIT
// The grid part of a scripted run: the scripted user's cell actions (edit, type, start,
// spin) and the grid lines of `dump`.
#pragma once

#include <optional>
#include <ostream>

#include "platform/framework/afx_action_result.h"
#include "platform/framework/afx_types.h"
#include <tolvex/platform/scripted/script_action.h>

class CGXGridCore;

// Carries out an Edit, Type, Start or Spin action on the grid, or refuses it with the
// reason: "no grid" without a grid, the grid's reason for a cell that cannot become
// current or be edited.
CActionResult RunGridAction(CGXGridCore* grid, const ScriptAction& action);

// `grid: N rows`, then one `cell R C "TEXT" origin=CODE color=RRGGBB enabled=0|1` line
// for each row 0 to N and column 0 to the last column. CODE is the text of the user
// attribute originAttribute, which the grid's owner names (the window system knows no
// grid's attributes); it is empty without one.
void DumpGrid(const CGXGridCore& grid, std::optional<WORD> originAttribute, std::ostream& out);
