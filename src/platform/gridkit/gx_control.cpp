// SPDX-License-Identifier: MIT
// The control of a grid cell: its current text.
#include "platform/gridkit/gx_control.h"

#include "platform/gridkit/gx_grid_core.h"

bool CGXControl::IsActive() const {
    return grid_.IsEditing() && grid_.IsCurrentCell(row_, col_);
}

void CGXControl::GetCurrentText(CString& text) const {
    text = IsActive() ? grid_.GetEditText() : grid_.GetValueRowCol(row_, col_);
}

CString CGXControl::GetCurrentText() const {
    CString text;
    GetCurrentText(text);
    return text;
}
