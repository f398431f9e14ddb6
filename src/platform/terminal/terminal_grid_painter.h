// SPDX-License-Identifier: MIT
// Draws a grid of the grid kit into a cell buffer from the composed look of each cell:
// columns and rows as the grid sizes them in dialog units, the header row and label
// column, values cut with a visible mark when too wide, spin arrows on spin edit cells,
// the current cell, and the cell being edited with its caret.
#pragma once

#include "platform/gridkit/gx_grid_core.h"
#include "platform/terminal/terminal_cell_buffer.h"
#include "platform/terminal/terminal_dialog_view.h"
#include "platform/terminal/terminal_hit_map.h"

inline constexpr const char* TerminalSpinUp = "\u25B2";
inline constexpr const char* TerminalSpinDown = "\u25BC";

// Paints the grid into `area`. `focused`: the grid has the dialog's focus, so the
// current cell is highlighted and the cursor stands in it (at the caret while it is
// being edited). The rows shown follow the current cell (`view.firstRow`). Each cell and
// each spin arrow is added to `hits` under `handleId`.
void PaintGrid(CCellBuffer& buffer, const CCellRect& area, const CGXGridCore& grid,
               CTerminalGridView& view, bool focused, int handleId, CTerminalHitMap& hits);
