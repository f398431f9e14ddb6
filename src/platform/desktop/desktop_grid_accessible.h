// SPDX-License-Identifier: MIT
// What assistive technology sees of the desktop grid: a named table of all its cells,
// the header row and the label column included (so that a grid of 5 ranges and 4
// columns is a table of 6 rows and 5 columns), with the table and table cell interfaces:
// each data cell knows its row and column header cells, is named by their texts and its
// value ("Range 3, Lower Limit (PSIA), 150.000000"), has the value and the description
// the grid kit gives the cell ("inherited from ..."), and the current cell is focused.
// While a cell is being edited, its one child is the in-cell editor.
#pragma once

#include <QtGlobal>

class CDesktopGridWidget;
class QAccessibleInterface;

// The interface of the grid widget; owned by QAccessible's registry, as every interface.
QAccessibleInterface* DesktopGridAccessible(CDesktopGridWidget* grid);

// The interface of the grid's cell (row, col), made once and kept in the registry; null
// outside the grid.
QAccessibleInterface* DesktopGridCellAccessible(CDesktopGridWidget* grid, unsigned row,
                                                unsigned col);
