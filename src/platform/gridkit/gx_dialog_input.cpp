// SPDX-License-Identifier: MIT
// The user's actions in a dialog with grids: finding its grids, Escape, the end of the
// user's input, the tab order, clicks on cells.
#include "platform/gridkit/gx_dialog_input.h"

#include <algorithm>

#include "platform/framework/afx_dialog.h"
#include "platform/gridkit/gx_cell_input.h"
#include "platform/gridkit/gx_grid_wnd.h"

// Carries the user's actions in a dialog to the grid they concern. A child counts as a grid when
// it is a grid handle window with a grid attached, and the searches, the tab order and the clicks
// all rest on that test. Clicks and tab moves ask the dialog for the focus first and go on to the
// cells only when it is granted; the work on cells is then left to the grid or to the cell input
// functions.
CGXGridCore* GxGridOf(const CWnd& window) {
    const auto* handle = dynamic_cast<const CGXGridHandleWnd*>(&window);
    return handle != nullptr ? handle->GetGrid() : nullptr;
}

// A handle window whose grid is null is passed over, and the search goes on with the next child.
CGXGridCore* GxFindDialogGrid(const CDialog& dialog) {
    for (const CWnd* child : dialog.Children()) {
        if (CGXGridCore* grid = GxGridOf(*child)) {
            return grid;
        }
    }
    return nullptr;
}

// One press undoes one thing: an open entry is cancelled and the dialog does not see the key. The
// next press, with nothing being edited, goes to the dialog.
void GxPressEscape(CDialog& dialog) {
    for (const CWnd* child : dialog.Children()) {
        CGXGridCore* grid = GxGridOf(*child);
        if (grid != nullptr && grid->IsEditing()) {
            grid->CancelEditing();
            return;
        }
    }
    dialog.PressEscape();
}

// Cancels open entries in all grids, not just the first as Escape does. The dialog's own Escape
// handling then gets its turn, and EndDialog is called only if that left the dialog open.
void GxInputEnded(CDialog& dialog) {
    for (const CWnd* child : dialog.Children()) {
        if (CGXGridCore* grid = GxGridOf(*child); grid && grid->IsEditing()) {
            grid->CancelEditing();
        }
    }
    if (!dialog.HasEnded()) {
        dialog.PressEscape();
    }
    if (!dialog.HasEnded()) {
        dialog.EndDialog(IDCANCEL);
    }
}

std::vector<CWnd*> GxTabStops(const CDialog& dialog) {
    const std::vector<CWnd*> frameworkStops = dialog.GetTabStops();
    std::vector<CWnd*> stops;
    // Walks the children instead of appending grids to the framework's list, so that a grid takes
    // its place in child order and is listed once even if it is a framework stop too.
    for (CWnd* child : dialog.Children()) {
        const bool isStop =
            std::find(frameworkStops.begin(), frameworkStops.end(), child) != frameworkStops.end();
        const bool isGrid = GxGridOf(*child) != nullptr && CDialog::IsReachable(*child);
        if (isStop || isGrid) {
            stops.push_back(child);
        }
    }
    return stops;
}

CActionResult GxSetFocusTo(CDialog& dialog, int controlId, AfxFocusReason reason) {
    CActionResult focused = dialog.SetFocusTo(controlId, reason);
    if (!focused) {
        return focused;
    }
    if (CGXGridCore* grid = GxGridOf(*dialog.GetDlgItem(controlId))) {
        GxEnsureCurrentCell(*grid);
    }
    return focused;
}

CActionResult GxMoveAlongTabOrder(CDialog& dialog, bool forward) {
    CWnd* focus = dialog.GetFocusedControl();
    if (focus != nullptr) {
        // The entry is committed before the focus moves. If the grid refuses it, the focus stays
        // where it is and the key counts as handled.
        if (CGXGridCore* grid = GxGridOf(*focus); grid && !grid->TransferCurrentCell()) {
            return CActionResult::Done(); // the grid showed why it refused the entry
        }
    }
    const std::vector<CWnd*> stops = GxTabStops(dialog);
    if (stops.empty()) {
        return CActionResult::Done();
    }
    const auto count = static_cast<long>(stops.size());
    const auto here = std::find(stops.begin(), stops.end(), focus);
    // The start when no control has the focus or the focused one is not a stop: the first stop
    // going forward, the last going back.
    long next = forward ? 0 : count - 1;
    if (here != stops.end()) {
        // count is added because % keeps the sign of a negative number. With 4 stops, going back
        // from 0 gives (0 - 1 + 4) % 4 = 3, and going forward from 3 gives (3 + 1 + 4) % 4 = 0.
        next = ((here - stops.begin()) + (forward ? 1 : -1) + count) % count;
    }
    return GxSetFocusTo(dialog, stops[static_cast<std::size_t>(next)]->GetDlgCtrlID(),
                        forward ? AfxFocusReason::Tab : AfxFocusReason::Backtab);
}

namespace {

// The grid of control `handleId`, focused; null, with the reason, when there is none or
// it cannot take the focus.
CGXGridCore* FocusGrid(CDialog& dialog, int handleId, CActionResult& result) {
    CWnd* host = dialog.GetDlgItem(handleId);
    CGXGridCore* grid = host != nullptr ? GxGridOf(*host) : nullptr;
    if (grid == nullptr) {
        result = CActionResult::Refused("no grid");
        return nullptr;
    }
    result = dialog.SetFocusTo(handleId, AfxFocusReason::Mouse);
    return result ? grid : nullptr;
}

} // namespace

CActionResult GxClickCell(CDialog& dialog, int handleId, ROWCOL row, ROWCOL col) {
    CActionResult result = CActionResult::Done();
    CGXGridCore* grid = FocusGrid(dialog, handleId, result);
    if (grid == nullptr) {
        return result;
    }
    CString reason;
    if (!grid->CanSetCurrentCell(row, col, &reason)) {
        // The focus is already on the grid by now, so it gets a current cell although the click
        // itself is refused.
        GxEnsureCurrentCell(*grid);
        return CActionResult::Refused(reason.str());
    }
    // A click on another cell only makes it current; a further click on it starts editing with its
    // text kept.
    if (grid->IsCurrentCell(row, col) && !grid->IsEditing()) {
        return GxTypeIntoCurrentCell(*grid, nullptr);
    }
    grid->SetCurrentCell(row, col); // the grid shows a refused entry itself
    return CActionResult::Done();
}

CActionResult GxDoubleClickCell(CDialog& dialog, int handleId, ROWCOL row, ROWCOL col) {
    CActionResult clicked = GxClickCell(dialog, handleId, row, col);
    if (!clicked) {
        return clicked;
    }
    CGXGridCore* grid = GxGridOf(*dialog.GetDlgItem(handleId));
    // The click may have left another cell current, when the grid refused the open entry, or may
    // itself have started editing, when this cell was current before. Either way there is nothing
    // more to start.
    if (!grid->IsCurrentCell(row, col) || grid->IsEditing()) {
        return CActionResult::Done();
    }
    return GxTypeIntoCurrentCell(*grid, nullptr);
}

CActionResult GxClickCellSpin(CDialog& dialog, int handleId, ROWCOL row, ROWCOL col, bool up) {
    CActionResult result = CActionResult::Done();
    CGXGridCore* grid = FocusGrid(dialog, handleId, result);
    if (grid == nullptr) {
        return result;
    }
    // The focus has moved before the spin button is checked, so a refused spin click still leaves
    // the grid focused.
    return GxPressSpin(*grid, row, col, up);
}
