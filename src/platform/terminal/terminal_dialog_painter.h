// SPDX-License-Identifier: MIT
// Draws a dialog of the window framework into a cell buffer: its frame with the caption
// and close box, and each visible control in resource order: push buttons (the focus
// and the default button shown, disabled ones dim), edit boxes with their caret,
// up-down arrows, static texts, pictures in the text form of their bitmap, and grids.
#pragma once

#include <string>

#include "platform/framework/afx_dialog.h"
#include "platform/terminal/terminal_cell_buffer.h"
#include "platform/terminal/terminal_dialog_view.h"
#include "platform/terminal/terminal_hit_map.h"
#include "platform/terminal/terminal_port.h"

// The cells a dialog takes, its frame included.
CCellSize DialogSizeInCells(const CDialog& dialog);

// Paints the view's dialog with its top-left cell at `origin` and adds what a click can
// reach to `hits`. The cursor goes to the focused control: a button's label, an edit
// box's caret, a grid's current cell.
void PaintDialog(CCellBuffer& buffer, CCellPoint origin, CTerminalDialogView& view,
                 CTerminalHitMap& hits);

// A button's text as a user reads it: the marks of its access key left out, as
// AfxAccessKeyText reads them.
std::string TerminalButtonLabel(const std::string& text);
