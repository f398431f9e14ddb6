// Keys and clicks mapped onto the framework's and the grid kit's user actions.
#include "platform/terminal/terminal_key_mapping.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/framework/afx_controls.h"
#include "platform/framework/afx_dialog.h"
#include "platform/gridkit/gx_dialog_input.h"
#include "platform/gridkit/gx_grid_wnd.h"
#include "platform/terminal/terminal_text_editing.h"

namespace {

// ---- the tab order with grids ----

bool IsGridHost(const CWnd& window) {
    return TerminalGridOf(window) != nullptr;
}

// The framework's tab stops, with each reachable grid as one stop in its place.
std::vector<CWnd*> StopsWithGrids(const CDialog& dialog, bool& hasGrid) {
    const std::vector<CWnd*> frameworkStops = dialog.GetTabStops();
    std::vector<CWnd*> stops;
    hasGrid = false;
    for (CWnd* child : dialog.Children()) {
        const bool isStop =
            std::find(frameworkStops.begin(), frameworkStops.end(), child) != frameworkStops.end();
        const bool isGrid = !isStop && IsGridHost(*child) && CDialog::IsReachable(*child);
        hasGrid = hasGrid || isGrid;
        if (isStop || isGrid) {
            stops.push_back(child);
        }
    }
    return stops;
}

// Makes a cell of a grid that has the focus current when none is: the first cell, row
// by row, that may become current.
void EnsureCurrentCell(CGXGridCore& grid) {
    ROWCOL row = 0;
    ROWCOL col = 0;
    if (grid.GetCurrentCell(&row, &col)) {
        return;
    }
    for (ROWCOL r = 1; r <= grid.GetRowCount(); ++r) {
        for (ROWCOL c = 1; c <= grid.GetColCount(); ++c) {
            if (grid.CanSetCurrentCell(r, c)) {
                grid.SetCurrentCell(r, c);
                return;
            }
        }
    }
}

CActionResult MoveAlongTabOrder(CDialog& dialog, bool forward) {
    CWnd* focus = dialog.GetFocusedControl();
    if (focus != nullptr) {
        if (CGXGridCore* grid = TerminalGridOf(*focus); grid && !grid->TransferCurrentCell()) {
            return CActionResult::Done(); // the grid showed why it refused the entry
        }
    }
    bool hasGrid = false;
    const std::vector<CWnd*> stops = StopsWithGrids(dialog, hasGrid);
    if (!hasGrid) {
        forward ? dialog.NextTabStop() : dialog.PreviousTabStop();
        return CActionResult::Done();
    }
    const auto count = static_cast<long>(stops.size());
    const auto here = std::find(stops.begin(), stops.end(), focus);
    long next = forward ? 0 : count - 1;
    if (here != stops.end()) {
        next = ((here - stops.begin()) + (forward ? 1 : -1) + count) % count;
    }
    CWnd* target = stops[static_cast<std::size_t>(next)];
    const CActionResult focused = dialog.SetFocusTo(target->GetDlgCtrlID());
    if (focused) {
        if (CGXGridCore* grid = TerminalGridOf(*target)) {
            EnsureCurrentCell(*grid);
        }
    }
    return focused;
}

// ---- the grid ----

// Moves the current cell to the nearest cell in the direction that may become current.
CActionResult MoveCurrentCell(CGXGridCore& grid, int rowStep, int colStep) {
    ROWCOL row = 0;
    ROWCOL col = 0;
    grid.GetCurrentCell(&row, &col);
    long r = static_cast<long>(row) + rowStep;
    long c = static_cast<long>(col) + colStep;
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

// Home and End: the first or last cell of the row that may become current.
CActionResult MoveToRowEnd(CGXGridCore& grid, bool toEnd) {
    ROWCOL row = 0;
    ROWCOL col = 0;
    grid.GetCurrentCell(&row, &col);
    const ROWCOL last = grid.GetColCount();
    for (ROWCOL i = 1; i <= last; ++i) {
        const ROWCOL c = toEnd ? last + 1 - i : i;
        if (grid.CanSetCurrentCell(row, c)) {
            grid.SetCurrentCell(row, c);
            return CActionResult::Done();
        }
    }
    return CActionResult::Refused("no cell there");
}

CActionResult ClickCurrentSpin(CGXGridCore& grid, bool up) {
    ROWCOL row = 0;
    ROWCOL col = 0;
    grid.GetCurrentCell(&row, &col);
    CString reason;
    if (!grid.CanClickSpinButton(row, col, &reason)) {
        return CActionResult::Refused(reason.str());
    }
    grid.ClickSpinButton(row, col, up);
    return CActionResult::Done();
}

CActionResult StartEditingWith(CGXGridCore& grid, CTerminalCaret& caret, const char* text) {
    if (!grid.StartEditing()) {
        return CActionResult::Refused("cell cannot be edited");
    }
    if (text != nullptr) {
        grid.SetEditText(text);
    }
    caret.SetAtEnd(grid.GetEditText().str());
    return CActionResult::Done();
}

CActionResult EditingKey(CGXGridCore& grid, CTerminalCaret& caret, const CTerminalEvent& event) {
    switch (event.key) {
    case TerminalKey::Enter:
        grid.TransferCurrentCell(); // a refused entry is shown by the grid
        return CActionResult::Done();
    case TerminalKey::Up:
        return MoveCurrentCell(grid, -1, 0);
    case TerminalKey::Down:
        return MoveCurrentCell(grid, 1, 0);
    case TerminalKey::AltUp:
    case TerminalKey::PageUp:
        return ClickCurrentSpin(grid, true);
    case TerminalKey::AltDown:
    case TerminalKey::PageDown:
        return ClickCurrentSpin(grid, false);
    case TerminalKey::F2:
        caret.SetAtEnd(grid.GetEditText().str());
        return CActionResult::Done();
    default:
        break;
    }
    CTerminalEditedText edited = CTerminalEditedText::Of(grid.GetEditText().str(), caret);
    if (!ApplyEditingKey(edited, event)) {
        return CActionResult::Done();
    }
    const std::string text = edited.Text();
    grid.SetEditText(text.c_str());
    caret.Set(grid.GetEditText().str(), edited.caret);
    return CActionResult::Done();
}

CActionResult GridKey(CDialog& dialog, CGXGridHandleWnd& host, CTerminalDialogView& view,
                      const CTerminalEvent& event) {
    CGXGridCore& grid = *host.GetGrid();
    CTerminalCaret& caret = view.GridView(host.GetDlgCtrlID()).caret;
    EnsureCurrentCell(grid);
    if (grid.IsEditing()) {
        return EditingKey(grid, caret, event);
    }
    switch (event.key) {
    case TerminalKey::Up:
        return MoveCurrentCell(grid, -1, 0);
    case TerminalKey::Down:
        return MoveCurrentCell(grid, 1, 0);
    case TerminalKey::Left:
        return MoveCurrentCell(grid, 0, -1);
    case TerminalKey::Right:
        return MoveCurrentCell(grid, 0, 1);
    case TerminalKey::Home:
        return MoveToRowEnd(grid, false);
    case TerminalKey::End:
        return MoveToRowEnd(grid, true);
    case TerminalKey::AltUp:
    case TerminalKey::PageUp:
        return ClickCurrentSpin(grid, true);
    case TerminalKey::AltDown:
    case TerminalKey::PageDown:
        return ClickCurrentSpin(grid, false);
    case TerminalKey::Character:
        return StartEditingWith(grid, caret, event.text.c_str());
    case TerminalKey::Backspace:
    case TerminalKey::Delete:
        return StartEditingWith(grid, caret, "");
    case TerminalKey::F2:
        return StartEditingWith(grid, caret, nullptr);
    case TerminalKey::Enter:
        return dialog.PressEnter();
    default:
        return CActionResult::Done();
    }
}

// ---- edit boxes and buttons ----

// The up-down control whose buddy is the edit box, or null.
CSpinButtonCtrl* UpDownOf(const CDialog& dialog, const CWnd& edit) {
    for (CWnd* child : dialog.Children()) {
        auto* spin = dynamic_cast<CSpinButtonCtrl*>(child);
        if (spin != nullptr && spin->GetBuddy() == &edit) {
            return spin;
        }
    }
    return nullptr;
}

CActionResult EditBoxKey(CDialog& dialog, CWnd& edit, CTerminalDialogView& view,
                         const CTerminalEvent& event) {
    const int id = edit.GetDlgCtrlID();
    CTerminalCaret& caret = view.EditCaret(id);
    if (event.key == TerminalKey::Enter) {
        return dialog.PressEnter();
    }
    if (event.key == TerminalKey::Up || event.key == TerminalKey::Down) {
        CSpinButtonCtrl* spin = UpDownOf(dialog, edit);
        if (spin == nullptr) {
            return CActionResult::Done();
        }
        const CActionResult clicked =
            dialog.ClickSpinArrow(spin->GetDlgCtrlID(), event.key == TerminalKey::Up);
        caret.SetAtEnd(edit.GetWindowText().str());
        return clicked;
    }
    const std::string before = edit.GetWindowText().str();
    CTerminalEditedText edited = CTerminalEditedText::Of(before, caret);
    if (!ApplyEditingKey(edited, event)) {
        return CActionResult::Done();
    }
    const std::string after = edited.Text();
    if (after != before) {
        if (const CActionResult typed = dialog.TypeText(id, after); !typed) {
            return typed;
        }
    }
    caret.Set(edit.GetWindowText().str(), edited.caret);
    return CActionResult::Done();
}

CActionResult ButtonKey(CDialog& dialog, const CWnd& button, const CTerminalEvent& event) {
    if (event.key == TerminalKey::Enter) {
        return dialog.PressEnter();
    }
    if (event.key == TerminalKey::Character && event.text == " ") {
        return dialog.ClickButton(button.GetDlgCtrlID());
    }
    return CActionResult::Done();
}

// ---- the mouse ----

CActionResult ClickGridCell(CDialog& dialog, CTerminalDialogView& view, const CTerminalHit& hit) {
    auto* host = dynamic_cast<CGXGridHandleWnd*>(dialog.GetDlgItem(hit.controlId));
    if (host == nullptr || host->GetGrid() == nullptr) {
        return CActionResult::Refused("no grid");
    }
    CGXGridCore& grid = *host->GetGrid();
    if (const CActionResult focused = dialog.SetFocusTo(hit.controlId); !focused) {
        return focused;
    }
    CTerminalCaret& caret = view.GridView(hit.controlId).caret;
    if (hit.target == TerminalTarget::GridSpin) {
        CString reason;
        if (!grid.CanClickSpinButton(hit.row, hit.col, &reason)) {
            return CActionResult::Refused(reason.str());
        }
        grid.ClickSpinButton(hit.row, hit.col, hit.up);
        return CActionResult::Done();
    }
    CString reason;
    if (!grid.CanSetCurrentCell(hit.row, hit.col, &reason)) {
        EnsureCurrentCell(grid);
        return CActionResult::Refused(reason.str());
    }
    if (grid.IsCurrentCell(hit.row, hit.col) && !grid.IsEditing()) {
        return StartEditingWith(grid, caret, nullptr);
    }
    grid.SetCurrentCell(hit.row, hit.col); // the grid shows a refused entry itself
    return CActionResult::Done();
}

CActionResult HandleClick(CTerminalDialogView& view, const CTerminalEvent& event,
                          const CTerminalHitMap& hits) {
    CDialog& dialog = view.Dialog();
    const std::optional<CTerminalHit> hit = hits.At(event.x, event.y);
    if (!hit) {
        return CActionResult::Done();
    }
    switch (hit->target) {
    case TerminalTarget::Button:
        return dialog.ClickButton(hit->controlId);
    case TerminalTarget::CloseBox:
        dialog.PressEscape();
        return CActionResult::Done();
    case TerminalTarget::EditBox: {
        const CActionResult focused = dialog.SetFocusTo(hit->controlId);
        if (focused) {
            view.EditCaret(hit->controlId)
                .SetAtEnd(dialog.GetDlgItem(hit->controlId)->GetWindowText().str());
        }
        return focused;
    }
    case TerminalTarget::SpinArrow:
        return dialog.ClickSpinArrow(hit->controlId, hit->up);
    case TerminalTarget::GridCell:
    case TerminalTarget::GridSpin:
        return ClickGridCell(dialog, view, *hit);
    case TerminalTarget::BoxButton:
        return CActionResult::Done();
    }
    return CActionResult::Done();
}

} // namespace

CActionResult HandleDialogEvent(CTerminalDialogView& view, const CTerminalEvent& event,
                                const CTerminalHitMap& hits) {
    CDialog& dialog = view.Dialog();
    if (event.kind == TerminalEventKind::Click) {
        return HandleClick(view, event, hits);
    }
    if (event.kind != TerminalEventKind::Key) {
        return CActionResult::Done();
    }
    switch (event.key) {
    case TerminalKey::Tab:
        return MoveAlongTabOrder(dialog, true);
    case TerminalKey::BackTab:
        return MoveAlongTabOrder(dialog, false);
    case TerminalKey::Escape:
        GxPressEscape(dialog);
        return CActionResult::Done();
    default:
        break;
    }
    CWnd* focus = dialog.GetFocusedControl();
    if (focus == nullptr) {
        return event.key == TerminalKey::Enter ? dialog.PressEnter() : CActionResult::Done();
    }
    if (auto* host = dynamic_cast<CGXGridHandleWnd*>(focus); host && host->GetGrid()) {
        return GridKey(dialog, *host, view, event);
    }
    if (AfxIsEditBox(*focus)) {
        return EditBoxKey(dialog, *focus, view, event);
    }
    if (AfxIsButton(*focus)) {
        return ButtonKey(dialog, *focus, event);
    }
    return event.key == TerminalKey::Enter ? dialog.PressEnter() : CActionResult::Done();
}
