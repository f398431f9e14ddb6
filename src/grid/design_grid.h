// SPDX-License-Identifier: MIT
// CDesignGrid: the grid that shows a range table in a criteria dialog, one row per
// range with its lower limit, upper limit, parameter A and parameter B. One class serves
// both criteria kinds through the units text and the lowest value it is given.
//
// Layout: row 0 the headers, column 0 the labels "Range n"; row n holds range n, which
// is entry n - 1 of each column of the range table. Columns 1 and 2 (limits) are spin
// edit cells bounded below by minimumValue, columns 3 and 4 (parameters) edit cells.
// The first lower limit and the last upper limit are disabled. Every data cell carries
// the type attribute (user attribute 2, value 1: entries must be numbers); the origin
// attribute (user attribute 138) holds the cell's CellOrigin as decimal text.
#pragma once

#include "criteria/range_table.h"
#include "host/text/str_list.h"
#include "platform/framework/afx_string.h"
#include "platform/gridkit/gx_grid_wnd.h"
#include <tolvex/host/text/kv_string.h>

// Attributes and style names of the criteria grid, by their resource numbers.
inline constexpr WORD TypeAttribute = 2;         // "Type Specifier for Style"
inline constexpr WORD OriginAttribute = 138;     // "Location Information"
inline constexpr UINT SpinStyleNameResource = 1; // "Spin Control Style"
inline constexpr int NumberEntryType = 1;        // type attribute value: a number
inline constexpr COLORREF InheritedTextColor = RGB(192, 192, 192);
// What a screen reader says of an inherited cell, the grey being no cue to it.
inline constexpr const char* InheritedDescription = "inherited from a parent object";
inline constexpr COLORREF HeaderBackground = RGB(255, 255, 191);

// The grid's columns: column 0 the labels "Range n", then one column for each column of
// the range table, in the order of RangeColumn. These are the only spellings of them.
inline constexpr ROWCOL LabelColumn = 0;
constexpr ROWCOL GridColumn(RangeColumn column) {
    return static_cast<ROWCOL>(column) + 1;
}
inline constexpr ROWCOL LowerColumn = GridColumn(RangeColumn::Lower);
inline constexpr ROWCOL UpperColumn = GridColumn(RangeColumn::Upper);
inline constexpr ROWCOL ParamAColumn = GridColumn(RangeColumn::ParamA);
inline constexpr ROWCOL ParamBColumn = GridColumn(RangeColumn::ParamB);
inline constexpr ROWCOL DataColumnCount = static_cast<ROWCOL>(AllRangeColumns.size());

class CDesignGrid : public CGXGridWnd {
public:
    // rangeCount: the number of ranges (data rows); handle: the dialog's handle window
    // (may be null), kept by the grid core; unitsText: shown in the column headers;
    // minimumValue: the lowest value of the limit columns.
    CDesignGrid(unsigned rangeCount, CGXGridHandleWnd* handle, const CkvString& unitsText,
                double minimumValue);
    ~CDesignGrid() override;

    // ---- construction, styles and layout ----
    // Registers the grid's styles: the standard style's font and type attribute, the
    // spin control style, the user attributes.
    void OnGridInitialUpdate() override;
    // Sizes the grid for the client rectangle of the handle window and sets up the
    // header row, the row labels and the controls of the data cells.
    void LayoutGrid(CRect rect);
    // Writes "Range n" into the label cell of rows 1 to rangeCount.
    void SetRowLabels();
    // Writes the header style, with each column's header text, into row 0.
    void SetColumnHeaders(CGXStyle headerStyle);
    // Gives every data cell its control, bounds, type attribute and enabled state, and
    // empties it but for the first lower limit, which shows the bound text. Returns 1.
    int SetCellStyles();

    // ---- cell editing hooks ----
    // Columns are never dragged, and no selection is started by a click.
    BOOL OnSelDragColsStart(ROWCOL firstCol, ROWCOL lastCol) override;
    BOOL OnStartSelection(ROWCOL row, ROWCOL col, UINT flags, CPoint point) override;
    // Refuses an entry of a number cell that is not a number in the user's form, with
    // the warning text; shows an accepted entry with digit groups and no trailing zeros.
    BOOL OnValidateCell(ROWCOL row, ROWCOL col) override;
    // Records the edit; an empty upper limit starts from the range's lower limit.
    BOOL OnStartEditing(ROWCOL row, ROWCOL col) override;
    // Marks a changed cell Edited (Local when emptied) and copies a limit's text into
    // the adjoining limit of the neighbouring range.
    BOOL OnEndEditing(ROWCOL row, ROWCOL col) override;
    // Commits the cell at once after a click on one of its buttons.
    void OnClickedButtonRowCol(ROWCOL row, ROWCOL col) override;

    // ---- grid transfer ----
    // Writes the range table into the data cells. Returns 1 when
    // written, 0 when the table was refused.
    int FillGrid(unsigned rangeCount, const CStrList& lowerLimits, const CStrList& upperLimits,
                 const CStrList& paramA, const CStrList& paramB);
    // Rebuilds the range table from the grid; the lists are emptied and refilled. Returns
    // 1 when read, 0 when refused (the lists then stay empty).
    int ReadGrid(unsigned* rangeCount, CStrList& lowerLimits, CStrList& upperLimits,
                 CStrList& paramA, CStrList& paramB);
    // Sets the style's text colour and origin attribute for a cell loaded with the given
    // origin: Inherited shows grey, every other origin black and as Local.
    void ApplyOriginStyle(CellOrigin origin, CGXStyle& style);
    // Sets the style's origin attribute to `origin` and its text colour to the origin's:
    // grey for Inherited, black for all others.
    static CGXStyle& MarkOrigin(CGXStyle& style, CellOrigin origin);

    // ---- adding and deleting ranges ----
    // Inserts a range before the last; writes the new range count. 1 when added, 0 when
    // nothing changed (10 ranges already, fewer than 2, or the insertion refused).
    int AddRange(int* newRangeCount);
    // Removes range `rangeNumber` (1 to rangeCount) and closes the gap. Nonzero when
    // removed, 0 when nothing changed.
    int DeleteRange(int rangeNumber);

    // True once an edit counted as a change, or a range was added or deleted, since the
    // last FillGrid that wrote the cells.
    bool CellsChangedSinceFill() const { return cellsChanged_; }

    // ---- fields ----
    unsigned rangeCount;
    WORD spinStyleId = 0;
    CkvString unitsText;
    double minimumValue;
    BOOL valueChanged = FALSE;
    CString startValue;
    CString endValue;
    unsigned editRow = 0;
    unsigned editCol = 0;

private:
    // The control, bound and type attribute of a limit cell (spin edit, bounded below by
    // minimumValue, whose text is `boundText`) and of a parameter cell (edit), set on a
    // cell's own style.
    static CGXStyle& StyleLimitCell(CGXStyle& style, const CString& boundText);
    static CGXStyle& StyleParameterCell(CGXStyle& style);
    // Makes the rows of the grid match rangeCount, laid out as LayoutGrid lays them out.
    void MatchRowsToRangeCount();

    bool cellsChanged_ = false;
};
