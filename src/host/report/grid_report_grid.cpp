// SPDX-License-Identifier: MIT
// What a printout shows of a grid: every cell of the header row, the label column and
// the data rows, each with the text, text colour and background its composed style
// gives it, and the columns as wide, relative to each other, as the grid has them.
#include "host/report/grid_report.h"

#include "platform/gridkit/gx_grid_core.h"

namespace {

PrintCell CellAsShown(const CGXGridCore& grid, ROWCOL row, ROWCOL col) {
    const CGXStyle look = grid.ComposedStyle(row, col);
    PrintCell cell;
    if (look.GetIncludeValue()) {
        cell.text = look.GetValue().str();
    }
    cell.textColour = look.GetTextColor();
    cell.background = look.GetIncludeInterior() ? look.GetInterior().GetColor() : PrintWhite;
    cell.header = row == 0 || col == 0;
    return cell;
}

} // namespace

Printout GRPrintoutOfGrid(const CGXGridCore& grid, const std::string& title, bool repeatTitle) {
    Printout printout;
    printout.title = title;
    printout.repeatTitle = repeatTitle;
    const ROWCOL lastRow = grid.GetRowCount();
    const ROWCOL lastCol = grid.GetColCount();
    for (ROWCOL col = 0; col <= lastCol; ++col) {
        printout.columns.push_back(PrintColumn{static_cast<double>(grid.GetColWidth(col))});
    }
    for (ROWCOL row = 0; row <= lastRow; ++row) {
        std::vector<PrintCell> cells;
        cells.reserve(lastCol + 1);
        for (ROWCOL col = 0; col <= lastCol; ++col) {
            cells.push_back(CellAsShown(grid, row, col));
        }
        printout.rows.push_back(std::move(cells));
    }
    return printout;
}
