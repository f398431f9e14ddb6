// SPDX-License-Identifier: MIT
// Keys and clicks mapped onto the framework's and the grid kit's user actions.
#include "platform/terminal/terminal_key_mapping.h"

#include <optional>
#include <string>

#include "platform/framework/afx_controls.h"
#include "platform/framework/afx_dialog.h"
#include "platform/framework/afx_up_down_keys.h"
#include "platform/gridkit/gx_cell_input.h"
#include "platform/gridkit/gx_dialog_input.h"
#include "platform/gridkit/gx_editing_keys.h"
#include "platform/gridkit/gx_grid_wnd.h"
#include "platform/terminal/terminal_text_editing.h"

namespace {

// ---- the grid ----

// The grid kit's meaning of a terminal key, or nothing for a key a grid does not know.
std::optional<GxGridKey> GridKeyOf(TerminalKey key) {
    // Tab, BackTab and Escape do not get this far, since HandleDialogEvent acts on them before it
    // looks at the focus. Backspace and Delete fall together into Erase, so EditCellText is given
    // the whole event and not this result.
    switch (key) {
    case TerminalKey::Up:
        return GxGridKey::Up;
    case TerminalKey::Down:
        return GxGridKey::Down;
    case TerminalKey::Left:
        return GxGridKey::Left;
    case TerminalKey::Right:
        return GxGridKey::Right;
    case TerminalKey::Home:
        return GxGridKey::Home;
    case TerminalKey::End:
        return GxGridKey::End;
    case TerminalKey::AltUp:
    case TerminalKey::PageUp:
        return GxGridKey::SpinUp;
    case TerminalKey::AltDown:
    case TerminalKey::PageDown:
        return GxGridKey::SpinDown;
    case TerminalKey::F2:
        return GxGridKey::Edit;
    case TerminalKey::Character:
        return GxGridKey::Character;
    case TerminalKey::Backspace:
    case TerminalKey::Delete:
        return GxGridKey::Erase;
    case TerminalKey::Enter:
        return GxGridKey::Enter;
    default:
        return std::nullopt;
    }
}

// A key on the text of the cell being edited: the caret's keys and the typing.
CActionResult EditCellText(CGXGridCore& grid, CTerminalCaret& caret, const CTerminalEvent& event) {
    // The key works on a copy of the text and the caret; a key that ApplyEditingKey does not take
    // leaves the grid and the view's caret as they were.
    CTerminalEditedText edited = CTerminalEditedText::Of(grid.GetEditText().str(), caret);
    if (!ApplyEditingKey(edited, event)) {
        return CActionResult::Done();
    }
    grid.SetEditText(edited.Text().c_str());
    // The offset is set against the text read back from the grid, so that it fits what the grid
    // now holds.
    caret.SetOffset(grid.GetEditText().str(), edited.caret);
    return CActionResult::Done();
}

// Puts the caret at the end of the text when the action started an edit.
CActionResult CaretAtEndOnStart(CGXGridCore& grid, CTerminalCaret& caret, bool wasEditing,
                                CActionResult result) {
    // Only the change from not editing to editing moves the caret; an edit already under way keeps
    // its place. The action's result is passed on unchanged, refused or not.
    if (!wasEditing && grid.IsEditing()) {
        caret.SetAtEnd(grid.GetEditText().str());
    }
    return result;
}

// Needs a host that has a grid, which HandleDialogEvent checks before calling. While a cell is
// edited the key is first offered to the text; what is left goes to the grid as an ordinary grid
// key.
CActionResult GridKey(CDialog& dialog, CGXGridHandleWnd& host, CTerminalDialogView& view,
                      const CTerminalEvent& event) {
    CGXGridCore& grid = *host.GetGrid();
    CTerminalCaret& caret = view.GridView(host.GetDlgCtrlID()).caret;
    GxEnsureCurrentCell(grid);
    // Read before the key is carried out, since the key itself may start or end the edit.
    const bool wasEditing = grid.IsEditing();
    const std::optional<GxGridKey> key = GridKeyOf(event.key);
    if (wasEditing) {
        // The key is passed even when it is empty, so a key the grid does not know can still be
        // given to the editor.
        switch (GxOwnerOfKeyWhileEditing(key)) {
        case GxEditingKeyOwner::Editor:
            return EditCellText(grid, caret, event);
        case GxEditingKeyOwner::CaretToEnd:
            caret.SetAtEnd(grid.GetEditText().str());
            return CActionResult::Done();
        case GxEditingKeyOwner::Grid:
            break;
        }
    }
    // Stands after the editing switch, where an unknown key may still have an owner, and before
    // `*key` is read, which needs a value.
    if (!key) {
        return CActionResult::Done();
    }
    // The key press is an argument, so it is finished before CaretAtEndOnStart asks whether the
    // grid is editing.
    return CaretAtEndOnStart(grid, caret, wasEditing,
                             GxPressGridKey(dialog, grid, *key, event.text.c_str()));
}

// ---- edit boxes and buttons ----

CActionResult EditBoxKey(CDialog& dialog, CWnd& edit, CTerminalDialogView& view,
                         const CTerminalEvent& event) {
    const int id = edit.GetDlgCtrlID();
    CTerminalCaret& caret = view.EditCaret(id);
    if (event.key == TerminalKey::Enter) {
        return dialog.PressEnter();
    }
    // Up and Down end here even when no up-down control belongs to the box; they never reach the
    // text editing below.
    if (event.key == TerminalKey::Up || event.key == TerminalKey::Down) {
        CSpinButtonCtrl* spin = AfxArrowKeysUpDown(dialog, edit);
        if (spin == nullptr) {
            return CActionResult::Done();
        }
        CActionResult clicked =
            dialog.ClickSpinArrow(spin->GetDlgCtrlID(), event.key == TerminalKey::Up);
        // The arrow may have changed the text, so the caret is placed by the text as it is after
        // the click.
        caret.SetAtEnd(edit.GetWindowText().str());
        return clicked;
    }
    const std::string before = edit.GetWindowText().str();
    CTerminalEditedText edited = CTerminalEditedText::Of(before, caret);
    if (!ApplyEditingKey(edited, event)) {
        return CActionResult::Done();
    }
    const std::string& after = edited.Text();
    // A key that only moves the caret leaves the text equal, and the dialog is then not told of
    // any typing. When typing is refused, the return comes before the caret is stored, so the
    // caret keeps its old offset.
    if (after != before) {
        if (CActionResult typed = dialog.TypeText(id, after); !typed) {
            return typed;
        }
    }
    caret.SetOffset(edit.GetWindowText().str(), edited.caret);
    return CActionResult::Done();
}

CActionResult ButtonKey(CDialog& dialog, const CWnd& button, const CTerminalEvent& event) {
    if (event.key == TerminalKey::Enter) {
        return dialog.PressEnter();
    }
    // Space has no key of its own here; it arrives as a character whose text is one blank.
    if (event.key == TerminalKey::Character && event.text == " ") {
        return dialog.ClickButton(button.GetDlgCtrlID());
    }
    return CActionResult::Done();
}

// ---- the mouse ----

CActionResult ClickGridCell(CDialog& dialog, CTerminalDialogView& view, const CTerminalHit& hit) {
    if (hit.target == TerminalTarget::GridSpin) {
        return GxClickCellSpin(dialog, hit.controlId, hit.row, hit.col, hit.up);
    }
    // The grid is looked up before the click to learn whether an edit was already open. Without a
    // grid the click is still made and its result returned; only the caret step is left out.
    const CWnd* host = dialog.GetDlgItem(hit.controlId);
    CGXGridCore* grid = host != nullptr ? GxGridOf(*host) : nullptr;
    const bool wasEditing = grid != nullptr && grid->IsEditing();
    CActionResult clicked = GxClickCell(dialog, hit.controlId, hit.row, hit.col);
    if (grid == nullptr) {
        return clicked;
    }
    return CaretAtEndOnStart(*grid, view.GridView(hit.controlId).caret, wasEditing, clicked);
}

CActionResult HandleClick(CTerminalDialogView& view, const CTerminalEvent& event,
                          const CTerminalHitMap& hits) {
    CDialog& dialog = view.Dialog();
    const std::optional<CTerminalHit> hit = hits.At(event.x, event.y);
    // A click on a place with no target counts as done and leaves the focus alone.
    if (!hit) {
        return CActionResult::Done();
    }
    switch (hit->target) {
    case TerminalTarget::Button:
        return dialog.ClickButton(hit->controlId);
    case TerminalTarget::CloseBox:
        // This goes straight to the dialog, unlike the Escape key, which goes through
        // GxPressEscape.
        dialog.PressEscape();
        return CActionResult::Done();
    case TerminalTarget::EditBox: {
        CActionResult focused = dialog.SetFocusTo(hit->controlId);
        // The caret moves only when the box accepted the focus; a refusal goes back to the caller
        // with the caret untouched.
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
    // These keys mean the same whatever control has the focus, so they are taken before the focus
    // is looked up.
    switch (event.key) {
    case TerminalKey::Tab:
        return GxMoveAlongTabOrder(dialog, true);
    case TerminalKey::BackTab:
        return GxMoveAlongTabOrder(dialog, false);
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
    // A host without a grid falls through to the checks below, which keeps GridKey from
    // dereferencing null.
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
