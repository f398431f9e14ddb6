// SPDX-License-Identifier: MIT
// The control of a grid cell: what the user edits a cell with. The grid hands out one
// control object per control id and binds it to the cell it was asked for.
#pragma once

#include "platform/framework/afx_string.h"
#include "platform/gridkit/gx_types.h"

class CGXGridCore;

class CGXControl {
public:
    CGXControl(CGXGridCore& grid, WORD controlId) : grid_(grid), controlId_(controlId) {}
    CGXControl(const CGXControl&) = delete;
    CGXControl& operator=(const CGXControl&) = delete;

    WORD GetControlId() const { return controlId_; }
    ROWCOL GetRow() const { return row_; }
    ROWCOL GetCol() const { return col_; }

    // Whether the control's cell is the one being edited.
    bool IsActive() const;
    // The text the control holds: while its cell is being edited, what the user has
    // typed so far; otherwise the cell's value.
    void GetCurrentText(CString& text) const;
    CString GetCurrentText() const;

private:
    friend class CGXGridCore;
    void Bind(ROWCOL row, ROWCOL col) {
        row_ = row;
        col_ = col;
    }

    CGXGridCore& grid_;
    WORD controlId_;
    ROWCOL row_ = 0;
    ROWCOL col_ = 0;
};
