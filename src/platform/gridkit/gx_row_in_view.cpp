// SPDX-License-Identifier: MIT
// The scroll position that keeps a grid's current row in view.
#include "platform/gridkit/gx_row_in_view.h"

#include <algorithm>

#include "platform/gridkit/gx_grid_core.h"

namespace {

// The height the rows from `first` to `last` take together.
int HeightOfRows(ROWCOL first, ROWCOL last, const GxRowHeight& rowHeight) {
    int height = 0;
    for (ROWCOL row = first; row <= last; ++row) {
        height += rowHeight(row);
    }
    return height;
}

} // namespace

ROWCOL GxFirstRowShowingCurrentCell(const CGXGridCore& grid, const GxShownRows& shown,
                                    const GxRowHeight& rowHeight) {
    const ROWCOL lastFirstRow = std::max<ROWCOL>(shown.lastFirstRow, 1);
    ROWCOL firstRow = std::clamp<ROWCOL>(shown.firstRow, 1, lastFirstRow);
    ROWCOL row = 0;
    ROWCOL col = 0;
    if (!grid.GetCurrentCell(&row, &col) || row == 0) {
        return firstRow;
    }
    firstRow = std::min(firstRow, row);
    while (firstRow < row && firstRow < lastFirstRow &&
           HeightOfRows(firstRow, row, rowHeight) > shown.height) {
        ++firstRow;
    }
    return firstRow;
}
