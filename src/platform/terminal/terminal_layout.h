// SPDX-License-Identifier: MIT
// Where the windows of a dialog stand on a terminal: dialog units map to character
// cells, four units to a column and eight to a line, rounded to the nearest cell, so
// that the resource layouts hold.
#pragma once

#include "platform/framework/afx_types.h"
#include "platform/terminal/terminal_cell_buffer.h"
#include "platform/terminal/terminal_port.h"

inline constexpr int DialogUnitsPerColumn = 4;
inline constexpr int DialogUnitsPerLine = 8;

// The column and line nearest to a horizontal and a vertical place in dialog units.
int DialogUnitsToColumn(int x);
int DialogUnitsToLine(int y);

// The cells a window covers, relative to its dialog's top-left cell.
CCellRect DialogUnitsToCells(const CRect& rect);
// The one line on which a one-line control (a button, an edit box, a static text)
// shows: the line through its middle.
int ControlLine(const CRect& rect);
// The size of a dialog of the given size in dialog units, its frame included.
CCellSize DialogCellSize(int widthUnits, int heightUnits);
