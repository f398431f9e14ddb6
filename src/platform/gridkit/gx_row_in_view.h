// SPDX-License-Identifier: MIT
// Keeping the current cell's row in view: the scroll position of a grid that shows it,
// one rule for every screen that shows fewer rows than a grid has.
#pragma once

#include <functional>

#include "platform/gridkit/gx_types.h"

class CGXGridCore;

// The height a screen gives row `row`, in the screen's own measure (lines, pixels).
using GxRowHeight = std::function<int(ROWCOL row)>;

// What a screen shows of a grid's data rows below its header row.
struct GxShownRows {
    ROWCOL firstRow = 1;     // the first data row shown below the header row
    ROWCOL lastFirstRow = 1; // the last first row the screen scrolls to (at least 1)
    int height = 0;          // the height below the header row, in the rowHeight's measure
};

// The first data row to show so that the current cell's row is in view. The shown
// first row is first kept within 1 to lastFirstRow. With no current cell it stays.
// A current row above it becomes the first row; one below the shown height moves the
// first row down one row at a time until the current row ends inside the height, the
// current row itself comes first, or lastFirstRow is reached. So a row that is
// already in view never scrolls, and one taller than the height is shown from its top.
ROWCOL GxFirstRowShowingCurrentCell(const CGXGridCore& grid, const GxShownRows& shown,
                                    const GxRowHeight& rowHeight);
