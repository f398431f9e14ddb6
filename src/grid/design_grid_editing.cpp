// SPDX-License-Identifier: MIT
// CDesignGrid while the user edits: the refused gestures, the number check of an entry,
// the edit record, the origin of a changed cell and the copy of a limit into the
// adjoining limit of the neighbouring range, and the commit after a button click.
#include <cstdlib>

#include "criteria/number_text.h"
#include "grid/design_grid.h"
#include "host/text/kv_inter_util.h"
#include "host/text/util32.h"
#include <tolvex/host/text/kv_string.h>

namespace {

// An upper limit that is empty or reads as this number counts as blank when its editing
// starts.
constexpr double BlankMarker = -100000.0;

constexpr const char* NotANumberWarning =
    "Value entered is not a valid number.  Please enter a numeric value.";

} // namespace

BOOL CDesignGrid::OnSelDragColsStart(ROWCOL /*firstCol*/, ROWCOL /*lastCol*/) {
    return FALSE;
}

BOOL CDesignGrid::OnStartSelection(ROWCOL /*row*/, ROWCOL /*col*/, UINT /*flags*/,
                                   CPoint /*point*/) {
    return FALSE;
}

BOOL CDesignGrid::OnValidateCell(ROWCOL row, ROWCOL col) {
    CGXStyle style;
    GetStyleRowCol(row, col, style, GxFetchOwn, 0);
    const CString& typeText = style.GetUserAttribute(TypeAttribute);
    const long type = typeText.IsEmpty() ? -1 : std::atol(typeText);
    if (type != NumberEntryType) {
        return TRUE;
    }

    CGXControl* control = GetControl(row, col);
    const CString entry = control ? control->GetCurrentText() : CString();
    const CString usForm = ToUSForm(entry);
    double number = 0.0;
    if (CkvString(usForm).IsNumeric() == 0 || convert_to_double(usForm, &number) != 0) {
        SetWarningText(NotANumberWarning);
        return FALSE;
    }

    if (control != nullptr) {
        // An entry of blanks only empties the cell: kept as blanks it would pass the
        // checks of OK as the number 0 and be stored as a text that reads back as no number.
        CString shown = CkvString(usForm).IsBlank() ? CString() : control->GetCurrentText();
        KvInterUtil_AddDigitGroupSymbol(shown);
        KvInterUtil_DelTrailingZeroes(shown);
        SetValueRange(CGXRange(row, col), shown, GxModifyReplace, 0, GxUpdateRedraw);
    }
    return TRUE;
}

BOOL CDesignGrid::OnStartEditing(ROWCOL row, ROWCOL col) {
    CGXStyle style;
    GetStyleRowCol(row, col, style, GxFetchOwn, 0);
    const CString text = style.GetValue();
    const double number = text.IsEmpty() ? BlankMarker : std::atof(text);

    if (number == BlankMarker && col == UpperColumn) {
        const CString lower = GetValueRowCol(row, LowerColumn);
        if (!lower.IsEmpty()) {
            SetValueRange(CGXRange(row, col), lower, GxModifyReplace, 0, GxUpdateRedraw);
        }
    }

    startValue = text;
    editRow = row;
    editCol = col;
    return CGXGridCore::OnStartEditing(row, col) ? TRUE : FALSE;
}

BOOL CDesignGrid::OnEndEditing(ROWCOL row, ROWCOL col) {
    if (!CGXGridCore::OnEndEditing(row, col)) {
        return FALSE;
    }
    // The two disabled end cells have no neighbour to keep in step.
    if ((row == 1 && col == LowerColumn) || (row == rangeCount && col == UpperColumn)) {
        return TRUE;
    }

    CGXStyle style;
    GetStyleRowCol(row, col, style, GxFetchOwn, 0);
    const CString entry = style.GetValue();
    endValue = entry;

    const bool noRecord = editRow == 0 && editCol == 0;
    const bool otherCell = editRow != row && editCol != col;
    valueChanged = !(noRecord || otherCell || endValue.CompareNoCase(startValue) == 0);
    if (valueChanged) {
        MarkOrigin(style, entry.IsEmpty() ? CellOrigin::Local : CellOrigin::Edited);
        cellsChanged_ = true;
    }
    editRow = 0;
    editCol = 0;
    SetStyleRange(CGXRange(row, col), style, GxModifyReplace, 0, GxUpdateRedraw);

    if (col != LowerColumn && col != UpperColumn) {
        return TRUE;
    }
    const ROWCOL neighbourRow = col == LowerColumn ? row - 1 : row + 1;
    const ROWCOL neighbourCol = col == LowerColumn ? UpperColumn : LowerColumn;
    CGXStyle neighbour;
    GetStyleRowCol(neighbourRow, neighbourCol, neighbour, GxFetchOwn, 0);
    if (valueChanged) {
        MarkOrigin(neighbour, CellOrigin::Edited);
    }
    neighbour.SetValue(entry);
    SetStyleRange(CGXRange(neighbourRow, neighbourCol), neighbour, GxModifyReplace, 0,
                  GxUpdateRedraw);
    return TRUE;
}

void CDesignGrid::OnClickedButtonRowCol(ROWCOL row, ROWCOL col) {
    CGXGridCore::OnClickedButtonRowCol(row, col);
    TransferCurrentCell(TRUE, GxUpdateRedraw, TRUE);
}
