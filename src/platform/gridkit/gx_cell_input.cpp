// SPDX-License-Identifier: MIT
// The user's actions on the cells of one grid, and what each key means to it.
#include "platform/gridkit/gx_cell_input.h"

#include "platform/framework/afx_dialog.h"
#include "platform/gridkit/gx_grid_core.h"

// Turns a user's actions into calls on a grid and answers them with a CActionResult, done or
// refused with a reason. Keys enter through GxPressGridKey, which makes sure of a current cell,
// looks whether the grid is editing and then hands over to the move, spin or typing functions.
// Whether a cell may become current is asked before it is made current, so that a forbidden cell
// can be told apart from an open entry that the grid refuses to commit.
void GxEnsureCurrentCell(CGXGridCore& grid) {
    ROWCOL row = 0;
    ROWCOL col = 0;
    if (grid.GetCurrentCell(&row, &col)) {
        return;
    }
    // The search starts at 1, so row 0 and column 0 are never picked here. When no cell may become
    // current, the grid is left without one and callers must cope with that.
    for (ROWCOL r = 1; r <= grid.GetRowCount(); ++r) {
        for (ROWCOL c = 1; c <= grid.GetColCount(); ++c) {
            if (grid.CanSetCurrentCell(r, c)) {
                grid.SetCurrentCell(r, c);
                return;
            }
        }
    }
}

CActionResult GxEditCell(CGXGridCore& grid, ROWCOL row, ROWCOL col) {
    CString reason;
    if (!grid.CanSetCurrentCell(row, col, &reason)) {
        return CActionResult::Refused(reason.str());
    }
    // The cell itself was allowed just above, so a failure here is put down to the entry still
    // open.
    if (!grid.SetCurrentCell(row, col)) {
        return CActionResult::Refused("the entry being edited was refused");
    }
    if (!grid.StartEditing()) {
        return CActionResult::Refused("cell cannot be edited");
    }
    return CActionResult::Done();
}

CActionResult GxEnterCellText(CGXGridCore& grid, ROWCOL row, ROWCOL col, const char* text) {
    CActionResult started = GxEditCell(grid, row, col);
    if (!started) {
        return started;
    }
    grid.SetEditText(text);
    grid.TransferCurrentCell(); // the grid shows its own warning when it refuses the entry
    return CActionResult::Done();
}

CActionResult GxTypeIntoCurrentCell(CGXGridCore& grid, const char* text) {
    ROWCOL row = 0;
    ROWCOL col = 0;
    if (!grid.GetCurrentCell(&row, &col)) {
        return CActionResult::Refused("no current cell");
    }
    // An entry that is already open is not started again; only its text is replaced below.
    if (!grid.IsEditing() && !grid.StartEditing()) {
        return CActionResult::Refused("cell cannot be edited");
    }
    // Null and an empty text differ: null (the Edit key) keeps the text, while "" (the Erase key)
    // clears it.
    if (text != nullptr) {
        grid.SetEditText(text);
    }
    return CActionResult::Done();
}

CActionResult GxClickSpin(CGXGridCore& grid, ROWCOL row, ROWCOL col, bool up) {
    CString reason;
    if (!grid.CanClickSpinButton(row, col, &reason)) {
        return CActionResult::Refused(reason.str());
    }
    if (!grid.ClickSpinButton(row, col, up)) {
        return CActionResult::Refused("the entry being edited was refused");
    }
    return CActionResult::Done();
}

CActionResult GxPressSpin(CGXGridCore& grid, ROWCOL row, ROWCOL col, bool up) {
    CString reason;
    if (!grid.CanClickSpinButton(row, col, &reason)) {
        return CActionResult::Refused(reason.str());
    }
    grid.ClickSpinButton(row, col, up); // the grid shows a refused entry itself
    return CActionResult::Done();
}

CActionResult GxClickCurrentSpin(CGXGridCore& grid, bool up) {
    ROWCOL row = 0;
    ROWCOL col = 0;
    grid.GetCurrentCell(&row, &col);
    return GxPressSpin(grid, row, col, up);
}

CActionResult GxMoveCurrentCell(CGXGridCore& grid, int rowStep, int colStep) {
    ROWCOL row = 0;
    ROWCOL col = 0;
    grid.GetCurrentCell(&row, &col);
    // Computed in signed long, so that a step up from row 0 gives -1, which the loop condition
    // catches.
    long r = static_cast<long>(row) + rowStep;
    long c = static_cast<long>(col) + colStep;
    // Cells that may not become current are stepped over: going down from row 2 with row 3 barred,
    // row 4 is tried next. Row 0 and column 0 are within the bounds, so CanSetCurrentCell decides
    // about them. At least one step must be nonzero, since the loop ends only at an allowed cell
    // or outside the grid.
    while (r >= 0 && c >= 0 && r <= static_cast<long>(grid.GetRowCount()) &&
           c <= static_cast<long>(grid.GetColCount())) {
        const auto toRow = static_cast<ROWCOL>(r);
        const auto toCol = static_cast<ROWCOL>(c);
        if (grid.CanSetCurrentCell(toRow, toCol)) {
            grid.SetCurrentCell(toRow, toCol); // the grid shows a refused entry itself
            return CActionResult::Done();
        }
        r += rowStep;
        c += colStep;
    }
    return CActionResult::Refused("no cell there");
}

CActionResult GxMoveToRowEnd(CGXGridCore& grid, bool toEnd) {
    ROWCOL row = 0;
    ROWCOL col = 0;
    grid.GetCurrentCell(&row, &col);
    const ROWCOL last = grid.GetColCount();
    for (ROWCOL i = 1; i <= last; ++i) {
        // Counts i upwards in both directions. With 5 columns and toEnd, i = 1 gives column 5 and
        // i = 5 gives column 1; without toEnd, c is i itself.
        const ROWCOL c = toEnd ? last + 1 - i : i;
        if (grid.CanSetCurrentCell(row, c)) {
            grid.SetCurrentCell(row, c);
            return CActionResult::Done();
        }
    }
    return CActionResult::Refused("no cell there");
}

namespace {

// The meaning of a key while a cell is being edited. Keys that belong to the text fall to the
// default and are reported as done, so that the caller does not take them for refused.
CActionResult EditingKey(CGXGridCore& grid, GxGridKey key) {
    switch (key) {
    case GxGridKey::Enter:
        grid.TransferCurrentCell(); // a refused entry is shown by the grid
        return CActionResult::Done();
    case GxGridKey::Up:
        return GxMoveCurrentCell(grid, -1, 0);
    case GxGridKey::Down:
        return GxMoveCurrentCell(grid, 1, 0);
    case GxGridKey::SpinUp:
        return GxClickCurrentSpin(grid, true);
    case GxGridKey::SpinDown:
        return GxClickCurrentSpin(grid, false);
    default:
        return CActionResult::Done(); // the text being edited is the window system's
    }
}

} // namespace

CActionResult GxPressGridKey(CDialog& dialog, CGXGridCore& grid, GxGridKey key, const char* text) {
    // Comes before the editing test and applies to every key, so even an Enter meant for the
    // dialog first gives the grid a current cell.
    GxEnsureCurrentCell(grid);
    // The split decides what Enter does: it commits an open entry here and reaches
    // dialog.PressEnter only when no cell is being edited.
    if (grid.IsEditing()) {
        return EditingKey(grid, key);
    }
    switch (key) {
    case GxGridKey::Up:
        return GxMoveCurrentCell(grid, -1, 0);
    case GxGridKey::Down:
        return GxMoveCurrentCell(grid, 1, 0);
    case GxGridKey::Left:
        return GxMoveCurrentCell(grid, 0, -1);
    case GxGridKey::Right:
        return GxMoveCurrentCell(grid, 0, 1);
    case GxGridKey::Home:
        return GxMoveToRowEnd(grid, false);
    case GxGridKey::End:
        return GxMoveToRowEnd(grid, true);
    case GxGridKey::SpinUp:
        return GxClickCurrentSpin(grid, true);
    case GxGridKey::SpinDown:
        return GxClickCurrentSpin(grid, false);
    case GxGridKey::Character:
        // A null text becomes an empty one, because GxTypeIntoCurrentCell would take null as a
        // wish to keep the cell's text.
        return GxTypeIntoCurrentCell(grid, text != nullptr ? text : "");
    case GxGridKey::Erase:
        return GxTypeIntoCurrentCell(grid, "");
    case GxGridKey::Edit:
        return GxTypeIntoCurrentCell(grid, nullptr);
    case GxGridKey::Enter:
        return dialog.PressEnter();
    }
    // Each key of the enum returns from the switch, so only a value outside it gets here.
    return CActionResult::Done();
}
