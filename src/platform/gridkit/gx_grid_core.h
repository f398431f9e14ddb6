// SPDX-License-Identifier: MIT
// CGXGridCore: the grid kit's grid, a model of rows, columns and cell styles that
// draws nothing itself. It keeps the cells, the base styles their look composes over,
// the current cell and the cell being edited; it runs the user's actions (make a cell
// current, edit it, commit or cancel the entry, click a spin button, start a selection,
// drag columns) through overridable hooks, and tells listeners when it changed so that
// a view can redraw it.
//
// Values passed by callers mean (see gx_types.h): modify type 0 on a store replaces,
// modify type 2 on a fetch gives the cell's complete own style; update flags 2 (any
// nonzero value) tell the listeners, 0 changes silently; command type 0 is the only one.
//
// One edit, as the user makes it and as the hooks see it:
//   1. A cell becomes current (SetCurrentCell): not a cell of the header row or the
//      label column, not a disabled cell. Moving away from a cell being edited commits
//      its entry first; when that commit is refused, the current cell stays.
//   2. Editing starts (StartEditing): OnStartEditing decides. When it allows, the cell's
//      control takes the cell's value as it is after the hook (a hook may pre-fill it).
//   3. The user types (SetEditText): the control holds the text; the cell does not.
//   4. The entry is committed (TransferCurrentCell, or moving to another cell):
//      OnValidateCell is called while the control still holds the typed text
//      (GetControl(row, col)->GetCurrentText). TRUE: the entry is stored into the cell
//      (the typed text, or the value the hook itself set into the cell while validating,
//      such as a re-formatted form of the entry), editing ends and OnEndEditing is
//      called. FALSE: nothing is stored, the cell stays in editing, and the warning text
//      the hook set with SetWarningText is shown by the window system
//      (CWindowSystem::ShowGridWarning; the message box when there is none).
//   5. Escape (CancelEditing) ends the editing and discards what was typed; no hook runs.
//
// What always holds between the user's actions (asserted in debug builds): a cell being
// edited is the current cell; the current cell lies inside the grid, never in the header
// row or the label column; only a cell being edited has typed text; an entry is never
// committed from inside its own validation.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/framework/afx_string.h"
#include "platform/framework/afx_types.h"
#include "platform/gridkit/gx_control.h"
#include "platform/gridkit/gx_style.h"
#include "platform/gridkit/gx_styles_map.h"
#include "platform/gridkit/gx_types.h"

class CGXGridHandleWnd;
class CGXGridCore;

using GXListenerId = int;
using GXChangeListener = std::function<void(CGXGridCore&)>;

class CGXGridCore {
public:
    CGXGridCore();
    virtual ~CGXGridCore();
    CGXGridCore(const CGXGridCore&) = delete;
    CGXGridCore& operator=(const CGXGridCore&) = delete;

    // ---- the window that shows the grid (kept, not owned; null when there is none) ----
    void SetHandleWnd(CGXGridHandleWnd* handle) { handleWnd_ = handle; }
    CGXGridHandleWnd* GetHandleWnd() const { return handleWnd_; }

    // ---- hooks ----
    // Called once, when the window that shows the grid is initialised. The base does
    // nothing: a new grid has no rows or columns of data until it is given some.
    virtual void OnGridInitialUpdate();
    // Asked before a drag of the selected columns first..last starts; FALSE refuses it.
    // The base allows it.
    virtual BOOL OnSelDragColsStart(ROWCOL firstCol, ROWCOL lastCol);
    // Asked before a selection starts at a cell; FALSE refuses it. `flags` and `point`
    // tell how and where the user clicked (0 and (0, 0) for a scripted gesture). The
    // base allows it.
    virtual BOOL OnStartSelection(ROWCOL row, ROWCOL col, UINT flags, CPoint point);
    // Asked before the entry of the cell being edited is stored; FALSE refuses it. The
    // base accepts every entry.
    virtual BOOL OnValidateCell(ROWCOL row, ROWCOL col);
    // Asked before the editing of a cell starts; FALSE refuses it. The base allows it.
    virtual BOOL OnStartEditing(ROWCOL row, ROWCOL col);
    // Told after an entry was stored and the editing ended. The base returns TRUE.
    virtual BOOL OnEndEditing(ROWCOL row, ROWCOL col);
    // Told after a button of a cell was clicked (a spin button, after the step). The
    // base does nothing.
    virtual void OnClickedButtonRowCol(ROWCOL row, ROWCOL col);

    // ---- parameters and base styles ----
    CGXGridParam* GetParam() { return &param_; }
    const CGXGridParam* GetParam() const { return &param_; }
    // The look every cell starts from.
    const CGXStyle& StandardStyle() const { return standardStyle_; }
    // Laid over the standard style in column 0 (rows 1 and up).
    const CGXStyle& RowHeaderStyle() const { return rowHeaderStyle_; }
    // Laid over the standard style in row 0.
    const CGXStyle& ColHeaderStyle() const { return colHeaderStyle_; }
    BOOL ChangeStandardStyle(const CGXStyle& style, int modifyType = GxModifyReplace,
                             UINT flags = GxUpdateRedraw, int cmdType = GxCommandNormal);
    BOOL ChangeRowHeaderStyle(const CGXStyle& style, int modifyType = GxModifyReplace,
                              UINT flags = GxUpdateRedraw, int cmdType = GxCommandNormal);
    BOOL ChangeColHeaderStyle(const CGXStyle& style, int modifyType = GxModifyReplace,
                              UINT flags = GxUpdateRedraw, int cmdType = GxCommandNormal);

    // ---- rows and columns (counts leave out the header row and the label column) ----
    ROWCOL GetRowCount() const { return static_cast<ROWCOL>(cells_.size() - 1); }
    ROWCOL GetColCount() const { return static_cast<ROWCOL>(colWidths_.size() - 1); }
    // Rows or columns beyond the new count are dropped with their cells; new ones are
    // empty, with the default height or width.
    BOOL SetRowCount(ROWCOL rows, UINT flags = GxUpdateRedraw);
    BOOL SetColCount(ROWCOL cols, UINT flags = GxUpdateRedraw);
    // Inserts `count` empty rows before row `row` (1 to row count + 1); the rows from
    // `row` on move down. `heights`, when given, holds a height for each new row.
    // Refused for row 0, a row beyond row count + 1, or a count of 0.
    BOOL InsertRows(ROWCOL row, ROWCOL count, const int* heights = nullptr,
                    UINT flags = GxUpdateRedraw, int cmdType = GxCommandNormal);
    // Removes rows fromRow to toRow; the rows below move up. Refused for row 0, a row
    // beyond the row count, or fromRow > toRow. A current cell in a removed row stops
    // being current and its entry is discarded; one below moves up with its row.
    BOOL RemoveRows(ROWCOL fromRow, ROWCOL toRow, UINT flags = GxUpdateRedraw,
                    int cmdType = GxCommandNormal);
    // Heights and widths in dialog units; 0 for a row or column outside the grid.
    int GetRowHeight(ROWCOL row) const;
    int GetColWidth(ROWCOL col) const;
    // Sets rows first..last to `height`, or, when `heights` is given, each row to its own
    // entry of it. Refused when the rows lie outside the grid or a height is negative.
    BOOL SetRowHeight(ROWCOL firstRow, ROWCOL lastRow, int height, const int* heights = nullptr,
                      UINT flags = GxUpdateRedraw, int cmdType = GxCommandNormal);
    BOOL SetColWidth(ROWCOL firstCol, ROWCOL lastCol, int width, const int* widths = nullptr,
                     UINT flags = GxUpdateRedraw, int cmdType = GxCommandNormal);

    // ---- cells ----
    // Stores the style into every cell of the range. Refused (FALSE, nothing changed)
    // when the range does not lie inside the grid, or for another modify type than 0.
    // `type` is accepted and has no meaning here.
    BOOL SetStyleRange(const CGXRange& range, const CGXStyle& style,
                       int modifyType = GxModifyReplace, int type = 0, UINT flags = GxUpdateRedraw);
    // The same, the style moved into the range's last cell rather than copied: for a caller
    // that fetched a cell's style, changed it and stores it back.
    BOOL SetStyleRange(const CGXRange& range, CGXStyle&& style, int modifyType = GxModifyReplace,
                       int type = 0, UINT flags = GxUpdateRedraw);
    // Sets the value of every cell of the range; the cells' other properties stay.
    BOOL SetValueRange(const CGXRange& range, const char* text, int modifyType = GxModifyReplace,
                       int type = 0, UINT flags = GxUpdateRedraw);
    BOOL SetValueRange(const CGXRange& range, const CString& text, int modifyType = GxModifyReplace,
                       int type = 0, UINT flags = GxUpdateRedraw) {
        return SetValueRange(range, text.GetString(), modifyType, type, flags);
    }
    // The number's shortest text that reads back as the same number, in US form
    // ("0" for 0.0, "2.5", "-459.67"): the grid kit does not localise.
    BOOL SetValueRange(const CGXRange& range, double number, int modifyType = GxModifyReplace,
                       int type = 0, UINT flags = GxUpdateRedraw);
    // With modify type 2: `style` becomes the cell's complete own style, value included.
    // Refused (style untouched) for a cell outside the grid or another modify type.
    BOOL GetStyleRowCol(ROWCOL row, ROWCOL col, CGXStyle& style, int modifyType = GxFetchOwn,
                        int type = 0) const;
    // The value text the cell shows (its own value, else that of its base styles).
    CString GetValueRowCol(ROWCOL row, ROWCOL col) const;
    // The look of the cell: the standard style, then the row-header base style (column 0)
    // or the column-header base style (row 0), then the cell's own style. An empty style
    // for a cell outside the grid.
    CGXStyle ComposedStyle(ROWCOL row, ROWCOL col) const;
    // The control of the cell, bound to it; null when the cell has no control or lies
    // outside the grid. The object belongs to the grid and is bound anew by the next
    // call for the same control id.
    CGXControl* GetControl(ROWCOL row, ROWCOL col);

    // ---- user actions ----
    // Whether a cell may become current; when not, `reason` (when given) says why:
    // "outside the grid", "header cell" or "disabled cell".
    BOOL CanSetCurrentCell(ROWCOL row, ROWCOL col, CString* reason = nullptr) const;
    // Makes a cell current. Refused as CanSetCurrentCell says, and when the entry of the
    // cell being edited elsewhere is refused. The same cell again changes nothing.
    BOOL SetCurrentCell(ROWCOL row, ROWCOL col);
    // The current cell; FALSE (and 0, 0) when there is none.
    BOOL GetCurrentCell(ROWCOL* row, ROWCOL* col) const;
    bool IsCurrentCell(ROWCOL row, ROWCOL col) const;
    // Starts editing the current cell. TRUE when it is being edited afterwards (also when
    // it already was). Refused without a current cell, for a disabled or read-only cell,
    // a cell with no control or a static text control, and when OnStartEditing refuses.
    BOOL StartEditing();
    BOOL IsEditing() const { return editing_; }
    // Replaces the text the control of the cell being edited holds, as the user's typing
    // does. Refused when no cell is being edited.
    BOOL SetEditText(const char* text);
    // The text the control of the cell being edited holds; empty when none is.
    CString GetEditText() const;
    // Commits the entry of the cell being edited (see the head of this file). With
    // `saveAndValidate` FALSE the typed text is discarded as by CancelEditing. `flags`
    // are the update flags of the store; `createHint` has no meaning here. TRUE when no
    // cell is being edited or the entry was stored; FALSE when it was refused.
    BOOL TransferCurrentCell(BOOL saveAndValidate = TRUE, UINT flags = GxUpdateRedraw,
                             BOOL createHint = TRUE);
    // Escape: ends the editing and discards what was typed; the cell stays current.
    void CancelEditing();
    // Whether the cell has spin buttons a user can click; when not, `reason` says why.
    BOOL CanClickSpinButton(ROWCOL row, ROWCOL col, CString* reason = nullptr) const;
    // A click on the up or down button of a spin edit cell: the cell becomes current and
    // is edited (as SetCurrentCell and StartEditing, which may refuse), the number in its
    // control steps by 1, held within the cell's user attributes 51014 and 51015 when
    // they are set, then OnClickedButtonRowCol is called. A text that is no number steps
    // from 0. Numbers are read and written with the grid's number symbols.
    BOOL ClickSpinButton(ROWCOL row, ROWCOL col, bool up);
    // The gesture that starts a selection at a cell: asks OnStartSelection; when it
    // allows, the cell becomes the selection. FALSE and nothing changes when it refuses.
    BOOL StartSelection(ROWCOL row, ROWCOL col, UINT flags = 0, CPoint point = {});
    // The selection; FALSE when there is none.
    BOOL GetSelection(CGXRange* range) const;
    // The gesture that drags columns first..last to stand before column `beforeCol`
    // (1 to column count + 1): asks OnSelDragColsStart; when it allows, the columns move
    // with their cells and widths. FALSE and nothing changes when it refuses, and for
    // column 0, columns outside the grid or a place inside the dragged columns.
    BOOL DragColumns(ROWCOL firstCol, ROWCOL lastCol, ROWCOL beforeCol);

    // ---- warnings ----
    // The text shown when the entry being committed is refused; cleared once shown.
    void SetWarningText(const char* text) { warningText_ = text; }
    const CString& GetWarningText() const { return warningText_; }

    // ---- change notification ----
    // A listener is called after each change made with nonzero update flags, and when
    // the current cell, the editing state or the typed text changes.
    GXListenerId AddChangeListener(GXChangeListener listener);
    void RemoveChangeListener(GXListenerId id);

protected:
    // Tells the listeners that the grid changed. A derived window also redraws here.
    virtual void OnGridChanged();

private:
    bool IsInside(ROWCOL row, ROWCOL col) const;
    bool IsRangeInside(const CGXRange& range) const;
    CGXStyle& CellAt(ROWCOL row, ROWCOL col);
    const CGXStyle& CellAt(ROWCOL row, ROWCOL col) const;
    // Marks a store into the cell being validated, so that the commit keeps it.
    void NoteStore(ROWCOL row, ROWCOL col);
    // SetStyleRange for a style copied into every cell, or copied into all but the last and
    // moved into that.
    template <typename Style>
    BOOL StoreStyleRange(const CGXRange& range, Style&& style, int modifyType, UINT flags);
    void Changed(UINT flags);
    void EndEditing();
    void ShowWarning();
    void ForgetCurrentCell();
    // Whether the edit lifecycle's invariants (the head of this file) hold.
    bool EditStateHolds() const;

    CGXGridParam param_;
    CGXStyle standardStyle_;
    CGXStyle rowHeaderStyle_;
    CGXStyle colHeaderStyle_;
    // cells_[row][col], row 0 and column 0 included.
    std::vector<std::vector<CGXStyle>> cells_;
    std::vector<int> rowHeights_;
    std::vector<int> colWidths_;
    std::map<WORD, std::unique_ptr<CGXControl>> controls_;
    CGXGridHandleWnd* handleWnd_ = nullptr;

    bool hasCurrent_ = false;
    ROWCOL currentRow_ = 0;
    ROWCOL currentCol_ = 0;
    bool editing_ = false;
    CString editText_;
    bool validating_ = false;
    bool storedWhileValidating_ = false;
    bool hasSelection_ = false;
    CGXRange selection_;
    CString warningText_;

    std::map<GXListenerId, GXChangeListener> listeners_;
    GXListenerId nextListenerId_ = 1;
};
