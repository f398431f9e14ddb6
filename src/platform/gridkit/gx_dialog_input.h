// The grid kit's part of the user's actions in a dialog that holds grids: the rules that
// hold on every screen, so that each window system only says which key was pressed.
#pragma once

class CDialog;

// Escape in a dialog: while a cell of one of its grids is being edited, the editing is
// cancelled (what was typed is discarded, no hook runs) and the dialog stays open; with
// no cell being edited, Escape goes to the dialog (CDialog::PressEscape).
void GxPressEscape(CDialog& dialog);
