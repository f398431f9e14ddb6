// SPDX-License-Identifier: MIT
// Adding and deleting ranges: a grid row inserted before the last range or removed, the
// row labels renumbered, and the neighbouring limits adjusted so that the ranges stay
// contiguous. Only the grid changes; the range table follows when it is read back.
#include "criteria/number_text.h"
#include "criteria/range_cells.h"
#include "grid/design_grid.h"

int CDesignGrid::AddRange(int* newRangeCount) {
    const unsigned n = rangeCount;
    // With fewer than 2 ranges there is no previous range to start the new one from.
    if (n >= MaximumRangeCount || n < 2) {
        return 0;
    }
    // The rows move under the cell being edited: an entry still being typed is discarded.
    CancelEditing();
    if (!InsertRows(n, 1, nullptr, GxUpdateRedraw, GxCommandNormal)) {
        return 0;
    }
    rangeCount = n + 1;
    if (newRangeCount != nullptr) {
        *newRangeCount = static_cast<int>(n + 1);
    }
    SetRowLabels();

    // The new row's cells get the controls, bound and type attribute of every data cell,
    // so that their entries are checked as numbers like all others.
    CGXStyle style;
    GetStyleRowCol(n, LowerColumn, style, GxFetchOwn, 0);
    StyleLimitCell(style, FormatFixed(minimumValue));
    SetStyleRange(CGXRange(n, LowerColumn), style, GxModifyReplace, 0, GxUpdateRedraw);
    SetStyleRange(CGXRange(n, UpperColumn), style, GxModifyReplace, 0, GxUpdateRedraw);
    style.Free();
    GetStyleRowCol(n, ParamAColumn, style, GxFetchOwn, 0);
    StyleParameterCell(style);
    SetStyleRange(CGXRange(n, ParamAColumn), style, GxModifyReplace, 0, GxUpdateRedraw);
    SetStyleRange(CGXRange(n, ParamBColumn), style, GxModifyReplace, 0, GxUpdateRedraw);

    // The new range runs from the previous upper limit to one above the last range's
    // lower limit, where the last range now starts; it takes the last range's parameters.
    const auto copy = [this](ROWCOL row, ROWCOL col, ROWCOL fromRow, ROWCOL fromCol) {
        SetValueRange(CGXRange(row, col), GetValueRowCol(fromRow, fromCol), GxModifyReplace, 0,
                      GxUpdateRedraw);
    };
    copy(n, LowerColumn, n - 1, UpperColumn);
    const double lastLower = CellNumber(GetValueRowCol(n + 1, LowerColumn), 0.0);
    const CString boundary = LocalizedFixed(lastLower + 1.0);
    SetValueRange(CGXRange(n, UpperColumn), boundary, GxModifyReplace, 0, GxUpdateRedraw);
    SetValueRange(CGXRange(n + 1, LowerColumn), boundary, GxModifyReplace, 0, GxUpdateRedraw);
    copy(n, ParamAColumn, n + 1, ParamAColumn);
    copy(n, ParamBColumn, n + 1, ParamBColumn);

    cellsChanged_ = true;
    return 1;
}

int CDesignGrid::DeleteRange(int rangeNumber) {
    const unsigned n = rangeCount;
    if (rangeNumber < 1 || static_cast<unsigned>(rangeNumber) > n) {
        return 0;
    }
    const auto k = static_cast<ROWCOL>(rangeNumber);
    CancelEditing();
    const BOOL removed = RemoveRows(k, k, GxUpdateRedraw, GxCommandNormal);
    if (!removed) {
        return 0;
    }
    rangeCount = n - 1;
    SetRowLabels();

    CGXStyle style;
    if (k == 1) {
        // The new first range starts at "0.0" for both kinds; its lower limit is disabled.
        GetStyleRowCol(1, LowerColumn, style, GxFetchOwn, 0);
        style.SetValue("0.0").SetEnabled(FALSE);
        SetStyleRange(CGXRange(1, LowerColumn), style, GxModifyReplace, 0, GxUpdateRedraw);
    } else if (k == n) {
        // The new last range is open upwards.
        GetStyleRowCol(n - 1, UpperColumn, style, GxFetchOwn, 0);
        style.SetValue("").SetEnabled(FALSE);
        SetStyleRange(CGXRange(n - 1, UpperColumn), style, GxModifyReplace, 0, GxUpdateRedraw);
    } else {
        // The following range grows downward to meet the previous one.
        SetValueRange(CGXRange(k, LowerColumn), GetValueRowCol(k - 1, UpperColumn), GxModifyReplace,
                      0, GxUpdateRedraw);
    }
    cellsChanged_ = true;
    return removed;
}
