// SPDX-License-Identifier: MIT
// The user's actions on the cells of one grid, the same on every screen: moving the
// current cell, starting, typing into and committing an entry, spin buttons, and what
// each key means to a grid. A window system only says which key was pressed.
#pragma once

#include "platform/framework/afx_action_result.h"
#include "platform/gridkit/gx_types.h"

class CDialog;
class CGXGridCore;

// Makes a cell current when none is: the first cell, row by row, that may become current.
void GxEnsureCurrentCell(CGXGridCore& grid);

// Makes (row, col) current and starts editing it, as a user's click and key do.
CActionResult GxEditCell(CGXGridCore& grid, ROWCOL row, ROWCOL col);
// Makes (row, col) current, starts editing it, replaces its text by `text` and presses
// Enter; a refused entry is shown by the grid (the cell stays in editing) and counts as
// done: the user did type it.
CActionResult GxEnterCellText(CGXGridCore& grid, ROWCOL row, ROWCOL col, const char* text);
// Starts editing the current cell, if it is not being edited, and replaces the text
// being edited by `text`; null keeps the cell's text (F2). Refused without a current
// cell and for a cell that cannot be edited.
CActionResult GxTypeIntoCurrentCell(CGXGridCore& grid, const char* text);
// A spin button of cell (row, col): refused for a cell without spin buttons a user can
// click, and when the entry being edited elsewhere was refused.
CActionResult GxClickSpin(CGXGridCore& grid, ROWCOL row, ROWCOL col, bool up);
// A person's click on a spin button of cell (row, col): refused for a cell without spin
// buttons a user can click; a refused entry is shown by the grid and counts as done.
CActionResult GxPressSpin(CGXGridCore& grid, ROWCOL row, ROWCOL col, bool up);
// A spin key: GxPressSpin on the current cell.
CActionResult GxClickCurrentSpin(CGXGridCore& grid, bool up);
// Moves the current cell one step at a time in the direction until a cell that may
// become current (committing the entry first); refused when there is none.
CActionResult GxMoveCurrentCell(CGXGridCore& grid, int rowStep, int colStep);
// Home and End: the first or last cell of the current row that may become current.
CActionResult GxMoveToRowEnd(CGXGridCore& grid, bool toEnd);

// The keys a grid gives a meaning to.
enum class GxGridKey {
    Up,
    Down,
    Left,
    Right,
    Home,
    End,
    SpinUp,    // Alt+Up, PgUp
    SpinDown,  // Alt+Down, PgDn
    Edit,      // F2: start editing with the cell's text
    Character, // a typed character: start editing with it in place of the cell's text
    Erase,     // Backspace, Delete: start editing with an empty text
    Enter,
};

// A key pressed while the grid has the focus (a current cell is made first when there is
// none). Not editing: arrows, Home and End move the current cell; Edit, Character
// (`text` the typed character) and Erase start editing; Enter goes to the dialog
// (CDialog::PressEnter). Editing: Enter commits; Up and Down move (committing first);
// the spin keys step the current limit. While a cell is edited, Left, Right, Home, End,
// Edit, Character and Erase belong to the text being edited: the window system edits
// it and hands it over with CGXGridCore::SetEditText; here they are done and change
// nothing.
CActionResult GxPressGridKey(CDialog& dialog, CGXGridCore& grid, GxGridKey key,
                             const char* text = nullptr);
