// SPDX-License-Identifier: MIT
// What assistive technology sees of the grid's in-cell editor while a cell is being
// edited: an editable text inside the cell it edits, named as the cell, its value the
// text being typed, with the text and editable text interfaces. A change made through
// them goes the grid kit's editing road, as typing does.
#pragma once

class CDesktopGridWidget;
class QAccessibleInterface;

// The interface of `grid`'s editor; owned by QAccessible's registry.
QAccessibleInterface* DesktopEditorAccessible(CDesktopGridWidget* grid);
