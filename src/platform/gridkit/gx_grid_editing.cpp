// SPDX-License-Identifier: MIT
// CGXGridCore: the user's actions on a grid. The current cell, editing it with its
// control, committing or cancelling the entry, spin buttons, and the selection and
// column-drag gestures, each asking the hooks in the order the grid's head describes.
#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/gridkit/gx_grid_core.h"
#include "platform/gridkit/gx_number_text.h"
#include <tolvex/platform/framework/window_system.h>

// ---- the current cell ----

BOOL CGXGridCore::CanSetCurrentCell(ROWCOL row, ROWCOL col, CString* reason) const {
    const char* why = nullptr;
    if (!IsInside(row, col)) {
        why = "outside the grid";
    } else if (row == 0 || col == 0) {
        why = "header cell";
    } else if (!ComposedStyle(row, col).GetEnabled()) {
        why = "disabled cell";
    }
    if (why == nullptr) {
        return TRUE;
    }
    if (reason != nullptr) {
        *reason = why;
    }
    return FALSE;
}

BOOL CGXGridCore::SetCurrentCell(ROWCOL row, ROWCOL col) {
    if (!CanSetCurrentCell(row, col)) {
        return FALSE;
    }
    if (IsCurrentCell(row, col)) {
        return TRUE;
    }
    // Leaving a cell being edited commits its entry, as moving away does.
    if (editing_ && !TransferCurrentCell(TRUE, GxUpdateRedraw, TRUE)) {
        return FALSE;
    }
    // The entry left behind was committed: no cell is being edited as the current moves.
    assert(!editing_);
    hasCurrent_ = true;
    currentRow_ = row;
    currentCol_ = col;
    assert(EditStateHolds());
    OnGridChanged();
    return TRUE;
}

BOOL CGXGridCore::GetCurrentCell(ROWCOL* row, ROWCOL* col) const {
    if (row != nullptr) {
        *row = hasCurrent_ ? currentRow_ : 0;
    }
    if (col != nullptr) {
        *col = hasCurrent_ ? currentCol_ : 0;
    }
    return hasCurrent_ ? TRUE : FALSE;
}

bool CGXGridCore::IsCurrentCell(ROWCOL row, ROWCOL col) const {
    return hasCurrent_ && currentRow_ == row && currentCol_ == col;
}

void CGXGridCore::ForgetCurrentCell() {
    hasCurrent_ = false;
    currentRow_ = 0;
    currentCol_ = 0;
    editing_ = false;
    editText_.Empty();
    assert(EditStateHolds());
}

// ---- editing ----

BOOL CGXGridCore::StartEditing() {
    if (!hasCurrent_) {
        return FALSE;
    }
    if (editing_) {
        return TRUE;
    }
    const CGXStyle look = ComposedStyle(currentRow_, currentCol_);
    const WORD control = look.GetControl();
    if (!look.GetEnabled() || look.GetReadOnly() || control == 0 || control == GxControlStatic) {
        return FALSE;
    }
    const ROWCOL row = currentRow_;
    const ROWCOL col = currentCol_;
    if (!OnStartEditing(row, col)) {
        return FALSE;
    }
    // The hook may have moved or removed the current cell; then nothing is edited.
    if (!IsCurrentCell(row, col)) {
        return FALSE;
    }
    // Only a current cell that is enabled, writable and has an editing control is edited.
    assert(!editing_ && row != 0 && col != 0);
    editing_ = true;
    editText_ = GetValueRowCol(row, col);
    assert(EditStateHolds());
    OnGridChanged();
    return TRUE;
}

BOOL CGXGridCore::SetEditText(const char* text) {
    if (!editing_) {
        return FALSE;
    }
    editText_ = text;
    OnGridChanged();
    return TRUE;
}

CString CGXGridCore::GetEditText() const {
    return editing_ ? editText_ : CString();
}

void CGXGridCore::EndEditing() {
    assert(editing_ && hasCurrent_);
    editing_ = false;
    editText_.Empty();
}

void CGXGridCore::ShowWarning() {
    const CString text = warningText_;
    warningText_.Empty();
    if (text.IsEmpty()) {
        return;
    }
    if (CWindowSystem* system = AfxGetWindowSystem()) {
        system->ShowGridWarning(text);
    } else {
        AfxMessageBox(text);
    }
}

BOOL CGXGridCore::TransferCurrentCell(BOOL saveAndValidate, UINT flags, BOOL /*createHint*/) {
    if (!editing_) {
        return TRUE;
    }
    if (!saveAndValidate) {
        CancelEditing();
        return TRUE;
    }
    // An entry is committed once: never again from inside its own validation.
    assert(!validating_ && hasCurrent_);
    const ROWCOL row = currentRow_;
    const ROWCOL col = currentCol_;
    validating_ = true;
    storedWhileValidating_ = false;
    const BOOL accepted = OnValidateCell(row, col);
    validating_ = false;
    if (!accepted) {
        // A refused entry leaves the cell current and in editing, its typed text kept.
        assert(editing_ && IsCurrentCell(row, col));
        ShowWarning();
        return FALSE;
    }
    warningText_.Empty();
    // The hook may have ended the editing or removed the cell itself.
    if (!editing_ || !IsCurrentCell(row, col)) {
        return TRUE;
    }
    const CString entry = editText_;
    EndEditing();
    if (!storedWhileValidating_) {
        SetValueRange(CGXRange(row, col), entry, GxModifyReplace, 0, flags);
    }
    assert(EditStateHolds());
    OnGridChanged();
    OnEndEditing(row, col);
    return TRUE;
}

void CGXGridCore::CancelEditing() {
    if (!editing_) {
        return;
    }
    EndEditing();
    OnGridChanged();
}

// ---- spin buttons ----

BOOL CGXGridCore::CanClickSpinButton(ROWCOL row, ROWCOL col, CString* reason) const {
    if (!CanSetCurrentCell(row, col, reason)) {
        return FALSE;
    }
    const CGXStyle look = ComposedStyle(row, col);
    const char* why = nullptr;
    if (look.GetControl() != GxControlSpinEdit) {
        why = "no spin buttons";
    } else if (look.GetReadOnly()) {
        why = "read-only cell";
    }
    if (why == nullptr) {
        return TRUE;
    }
    if (reason != nullptr) {
        *reason = why;
    }
    return FALSE;
}

BOOL CGXGridCore::ClickSpinButton(ROWCOL row, ROWCOL col, bool up) {
    if (!CanClickSpinButton(row, col)) {
        return FALSE;
    }
    if (!SetCurrentCell(row, col) || !StartEditing()) {
        return FALSE;
    }
    assert(editing_ && IsCurrentCell(row, col));
    const CGXNumberSymbols& symbols = param_.GetNumberSymbols();
    double number = 0.0;
    if (!GxReadNumber(editText_.str(), symbols, &number)) {
        number = 0.0;
    }
    number += up ? 1.0 : -1.0;
    const CGXStyle look = ComposedStyle(row, col);
    double bound = 0.0;
    if (GxReadUSNumber(look.GetUserAttribute(GxAttrSpinMinimum).str(), &bound)) {
        number = std::max(number, bound);
    }
    if (GxReadUSNumber(look.GetUserAttribute(GxAttrSpinMaximum).str(), &bound)) {
        number = std::min(number, bound);
    }
    SetEditText(GxWriteNumber(number, symbols).c_str());
    OnClickedButtonRowCol(row, col);
    return TRUE;
}

// ---- gestures ----

BOOL CGXGridCore::StartSelection(ROWCOL row, ROWCOL col, UINT flags, CPoint point) {
    if (!IsInside(row, col) || !OnStartSelection(row, col, flags, point)) {
        return FALSE;
    }
    hasSelection_ = true;
    selection_ = CGXRange(row, col);
    OnGridChanged();
    return TRUE;
}

BOOL CGXGridCore::GetSelection(CGXRange* range) const {
    if (hasSelection_ && range != nullptr) {
        *range = selection_;
    }
    return hasSelection_ ? TRUE : FALSE;
}

BOOL CGXGridCore::DragColumns(ROWCOL firstCol, ROWCOL lastCol, ROWCOL beforeCol) {
    const ROWCOL cols = GetColCount();
    if (firstCol == 0 || firstCol > lastCol || lastCol > cols || beforeCol == 0 ||
        beforeCol > cols + 1 || (beforeCol >= firstCol && beforeCol <= lastCol + 1)) {
        return FALSE;
    }
    if (!OnSelDragColsStart(firstCol, lastCol)) {
        return FALSE;
    }
    // Rotating [first, last] to stand before `beforeCol`, in every row and in the widths.
    const auto move = [&](auto& items) {
        const auto first = items.begin() + firstCol;
        const auto past = items.begin() + lastCol + 1;
        const auto before = items.begin() + beforeCol;
        if (beforeCol < firstCol) {
            std::rotate(before, first, past);
        } else {
            std::rotate(first, past, before);
        }
    };
    for (auto& row : cells_) {
        move(row);
    }
    move(colWidths_);
    if (hasCurrent_ && currentCol_ >= std::min(firstCol, beforeCol) &&
        currentCol_ <= std::max(lastCol, beforeCol - 1)) {
        // Follow the current cell's column to its new place.
        const ROWCOL width = lastCol - firstCol + 1;
        if (currentCol_ >= firstCol && currentCol_ <= lastCol) {
            currentCol_ = beforeCol < firstCol ? beforeCol + (currentCol_ - firstCol)
                                               : beforeCol - width + (currentCol_ - firstCol);
        } else if (beforeCol < firstCol) {
            currentCol_ += width;
        } else {
            currentCol_ -= width;
        }
    }
    hasSelection_ = false;
    assert(EditStateHolds());
    OnGridChanged();
    return TRUE;
}
