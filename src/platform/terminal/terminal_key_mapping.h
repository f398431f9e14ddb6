// SPDX-License-Identifier: MIT
// What the keys and the mouse mean in a dialog on the terminal. Every key and click maps
// onto one of the user's actions of the window framework (clicks, Enter, Escape, focus,
// tab order, edit text, spin arrows) or of the grid kit (current cell, editing, commit,
// cancel, spin buttons), so that the terminal behaves as every other screen does:
//
//   Tab, Shift+Tab       the next or previous stop of the tab order; a grid is one stop
//                        in its place among the controls (its entry is committed first)
//   Enter                in a cell being edited, commits it; else presses the focused
//                        button, or the default button
//   Space                presses the focused button
//   Escape               cancels the cell being edited; else the dialog
//   arrows               move the current cell (committing the entry first); while a
//                        cell is edited Left and Right move the caret instead
//   a character, F2      start editing the current cell (a character replaces its text)
//   Backspace, Delete, Left, Right, Home, End   edit the text of a cell or an edit box
//   Alt+Up, Alt+Down, PgUp, PgDn   the spin buttons of the current cell
//   Up, Down             in an edit box with an up-down control, its arrows
//   mouse                clicks buttons, the close box, edit boxes, spin arrows, cells
#pragma once

#include "platform/framework/afx_action_result.h"
#include "platform/terminal/terminal_dialog_view.h"
#include "platform/terminal/terminal_events.h"
#include "platform/terminal/terminal_hit_map.h"

// Carries out a key or a click on the view's dialog; `hits` says what lies where on the
// screen as it was last painted. Refused, with the reason, when the user's action was
// not possible (a disabled button, a cell that cannot be current, no cell past the edge
// of the grid, a text an edit box does not take); keys with no meaning are done.
CActionResult HandleDialogEvent(CTerminalDialogView& view, const CTerminalEvent& event,
                                const CTerminalHitMap& hits);
