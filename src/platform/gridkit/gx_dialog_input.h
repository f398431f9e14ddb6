// SPDX-License-Identifier: MIT
// The grid kit's part of the user's actions in a dialog that holds grids: the rules that
// hold on every screen, so that each window system only says which key was pressed or
// where the user clicked.
#pragma once

#include <vector>

#include "platform/framework/afx_action_result.h"
#include "platform/framework/afx_dialog.h"
#include "platform/gridkit/gx_types.h"

class CWnd;
class CGXGridCore;

// The grid a window shows when it is the grid kit's handle window with a grid attached;
// null otherwise.
CGXGridCore* GxGridOf(const CWnd& window);
// The dialog's grid: the first child that shows one. Null when the dialog has none.
CGXGridCore* GxFindDialogGrid(const CDialog& dialog);

// Escape in a dialog: while a cell of one of its grids is being edited, the editing is
// cancelled (what was typed is discarded, no hook runs) and the dialog stays open; with
// no cell being edited, Escape goes to the dialog (CDialog::PressEscape).
void GxPressEscape(CDialog& dialog);

// The user's input ended (the script ran out, the terminal went away, the window was
// destroyed): the cell being edited in each grid is cancelled, Escape is pressed on the
// dialog, and a dialog that stays open all the same ends with IDCANCEL. Nothing typed is
// stored.
void GxInputEnded(CDialog& dialog);

// The stops of the Tab key: the framework's tab stops, with each reachable window that
// shows a grid as one stop in its place among the controls.
std::vector<CWnd*> GxTabStops(const CDialog& dialog);
// Tab (`forward`) and Shift+Tab: the entry of a focused grid is committed first (when it
// is refused the grid has shown why and the focus stays); then the focus moves to the
// next (previous) stop, wrapping round, and a grid that takes it gets a current cell.
CActionResult GxMoveAlongTabOrder(CDialog& dialog, bool forward);
// Gives the focus to a control, for `reason`; a grid that takes it gets a current cell.
CActionResult GxSetFocusTo(CDialog& dialog, int controlId,
                           AfxFocusReason reason = AfxFocusReason::Other);

// A click on cell (row, col) of the grid shown by the dialog's control `handleId`: the
// grid takes the focus; a click on the current cell while it is not being edited starts
// editing it; another cell becomes current (committing the entry being edited first).
// Refused, with the grid's reason, for a cell that cannot become current (the grid then
// keeps or gets a current cell).
CActionResult GxClickCell(CDialog& dialog, int handleId, ROWCOL row, ROWCOL col);
// A double click: as a click, then editing starts.
CActionResult GxDoubleClickCell(CDialog& dialog, int handleId, ROWCOL row, ROWCOL col);
// A click on the up (`up`) or down spin button of cell (row, col) of the grid shown by
// control `handleId`; the grid takes the focus.
CActionResult GxClickCellSpin(CDialog& dialog, int handleId, ROWCOL row, ROWCOL col, bool up);
