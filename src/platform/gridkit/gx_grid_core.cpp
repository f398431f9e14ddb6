// SPDX-License-Identifier: MIT
// CGXGridCore: rows, columns, cell styles, base styles and change notification. The
// user's actions (current cell, editing, spin buttons, gestures) are in gx_grid_editing.cpp.
#include "platform/gridkit/gx_grid_core.h"

#include <algorithm>
#include <cassert>
#include <iterator>
#include <utility>

namespace {

// Every look starts from this style, so it gives a value to each property a cell may leave unset:
// a cell with an empty own style still has a control, a font and colours.
CGXStyle DefaultStandardStyle() {
    CGXStyle style;
    style.SetValue("")
        .SetControl(GxControlEdit)
        .SetEnabled(TRUE)
        .SetReadOnly(FALSE)
        .SetFont(CGXFont().SetFaceName("Arial").SetSize(10.0).SetBold(FALSE))
        .SetInterior(RGB(255, 255, 255))
        .SetTextColor(RGB(0, 0, 0))
        .SetHorizontalAlignment(GxAlignLeft)
        .SetVerticalAlignment(GxAlignTop)
        .SetDraw3dFrame(GxFrameNormal)
        .SetIncludeBorders(TRUE);
    return style;
}

// Holds only what differs from the standard style; the font and text colour are left unset, so
// ComposedStyle lets the standard style's show through. Both header styles start as copies of it
// and can then be changed separately.
CGXStyle DefaultHeaderStyle() {
    CGXStyle style;
    style.SetControl(GxControlStatic)
        .SetInterior(RGB(192, 192, 192))
        .SetHorizontalAlignment(GxAlignCenter)
        .SetVerticalAlignment(GxAlignVCenter)
        .SetDraw3dFrame(GxFrameRaised)
        .SetReadOnly(TRUE);
    return style;
}

} // namespace

// A new grid already holds row 0 and column 0, so both counts are 1 - 1 = 0. The containers must
// never drop below one entry, or the subtraction in GetRowCount and GetColCount would wrap round.
CGXGridCore::CGXGridCore()
    : standardStyle_(DefaultStandardStyle()), rowHeaderStyle_(DefaultHeaderStyle()),
      colHeaderStyle_(DefaultHeaderStyle()), cells_(1, std::vector<CGXStyle>(1)),
      rowHeights_(1, GxDefaultRowHeight), colWidths_(1, GxDefaultColWidth) {}

CGXGridCore::~CGXGridCore() = default;

// ---- hooks: the base behaviour ----

void CGXGridCore::OnGridInitialUpdate() {}

BOOL CGXGridCore::OnSelDragColsStart(ROWCOL /*firstCol*/, ROWCOL /*lastCol*/) {
    return TRUE;
}

BOOL CGXGridCore::OnStartSelection(ROWCOL /*row*/, ROWCOL /*col*/, UINT /*flags*/,
                                   CPoint /*point*/) {
    return TRUE;
}

BOOL CGXGridCore::OnValidateCell(ROWCOL /*row*/, ROWCOL /*col*/) {
    return TRUE;
}

BOOL CGXGridCore::OnStartEditing(ROWCOL /*row*/, ROWCOL /*col*/) {
    return TRUE;
}

BOOL CGXGridCore::OnEndEditing(ROWCOL /*row*/, ROWCOL /*col*/) {
    return TRUE;
}

void CGXGridCore::OnClickedButtonRowCol(ROWCOL /*row*/, ROWCOL /*col*/) {}

// ---- base styles ----

BOOL CGXGridCore::ChangeStandardStyle(const CGXStyle& style, int modifyType, UINT flags,
                                      int /*cmdType*/) {
    if (modifyType != GxModifyReplace) {
        return FALSE;
    }
    // The whole style is replaced, not merged: a caller that wants to change one property must
    // start from StandardStyle(), or the other defaults are lost for every cell that relies on
    // them.
    standardStyle_ = style;
    Changed(flags);
    return TRUE;
}

BOOL CGXGridCore::ChangeRowHeaderStyle(const CGXStyle& style, int modifyType, UINT flags,
                                       int /*cmdType*/) {
    if (modifyType != GxModifyReplace) {
        return FALSE;
    }
    rowHeaderStyle_ = style;
    Changed(flags);
    return TRUE;
}

BOOL CGXGridCore::ChangeColHeaderStyle(const CGXStyle& style, int modifyType, UINT flags,
                                       int /*cmdType*/) {
    if (modifyType != GxModifyReplace) {
        return FALSE;
    }
    colHeaderStyle_ = style;
    Changed(flags);
    return TRUE;
}

// ---- rows and columns ----

BOOL CGXGridCore::SetRowCount(ROWCOL rows, UINT flags) {
    // Includes the label column, so each new row gets a cell for column 0 as well.
    const std::size_t columns = colWidths_.size();
    const std::size_t oldRows = cells_.size();
    cells_.resize(static_cast<std::size_t>(rows) + 1);
    // New rows get their empty cells made in place rather than copied from one row.
    for (std::size_t row = oldRows; row < cells_.size(); ++row) {
        // Each row must be as long as colWidths_, because IsInside checks columns against
        // colWidths_ and CellAt then indexes the row without a check.
        cells_[row].resize(columns);
    }
    rowHeights_.resize(static_cast<std::size_t>(rows) + 1, GxDefaultRowHeight);
    // This must come before Changed, which asserts that the current cell lies inside the grid.
    // Shrinking from 10 rows to 5 with row 8 current would otherwise fail there.
    if (hasCurrent_ && currentRow_ > rows) {
        ForgetCurrentCell();
    }
    // A selection that reaches past the new end is dropped whole, not cut down to the rows that
    // remain.
    if (hasSelection_ && selection_.bottom > rows) {
        hasSelection_ = false;
    }
    Changed(flags);
    return TRUE;
}

BOOL CGXGridCore::SetColCount(ROWCOL cols, UINT flags) {
    const std::size_t columns = static_cast<std::size_t>(cols) + 1;
    // Covers row 0 too, so the header row stays as long as the others.
    for (auto& row : cells_) {
        row.resize(columns);
    }
    colWidths_.resize(columns, GxDefaultColWidth);
    if (hasCurrent_ && currentCol_ > cols) {
        ForgetCurrentCell();
    }
    if (hasSelection_ && selection_.right > cols) {
        hasSelection_ = false;
    }
    Changed(flags);
    return TRUE;
}

BOOL CGXGridCore::InsertRows(ROWCOL row, ROWCOL count, const int* heights, UINT flags,
                             int /*cmdType*/) {
    // Row count + 1 is allowed and appends: with 10 rows, cells_ has 11 entries and inserting at
    // 11 is inserting at its end.
    if (row == 0 || row > GetRowCount() + 1 || count == 0) {
        return FALSE;
    }
    const auto at = static_cast<std::ptrdiff_t>(row);
    cells_.insert(cells_.begin() + at, count, std::vector<CGXStyle>(colWidths_.size()));
    rowHeights_.insert(rowHeights_.begin() + at, count, GxDefaultRowHeight);
    if (heights != nullptr) {
        std::copy(heights, heights + count, rowHeights_.begin() + at);
    }
    // The current cell follows its contents: inserting 2 rows at row 3 turns current row 5 into 7.
    // The editing state and typed text are not touched, so an edit in progress goes on in the
    // moved row.
    if (hasCurrent_ && currentRow_ >= row) {
        currentRow_ += count;
    }
    hasSelection_ = false;
    Changed(flags);
    return TRUE;
}

BOOL CGXGridCore::RemoveRows(ROWCOL fromRow, ROWCOL toRow, UINT flags, int /*cmdType*/) {
    if (fromRow == 0 || fromRow > toRow || toRow > GetRowCount()) {
        return FALSE;
    }
    const auto first = static_cast<std::ptrdiff_t>(fromRow);
    // One past the last row to remove, as erase takes a half-open range: rows 3 to 5 give first 3
    // and last 6.
    const auto last = static_cast<std::ptrdiff_t>(toRow) + 1;
    cells_.erase(cells_.begin() + first, cells_.begin() + last);
    rowHeights_.erase(rowHeights_.begin() + first, rowHeights_.begin() + last);
    if (hasCurrent_ && currentRow_ >= fromRow) {
        if (currentRow_ <= toRow) {
            ForgetCurrentCell();
        } else {
            // Removing rows 3 to 5 takes 3 from a current row below them, so row 8 becomes 5.
            currentRow_ -= toRow - fromRow + 1;
        }
    }
    // Any selection is dropped, even one wholly above the removed rows; InsertRows does the same.
    hasSelection_ = false;
    Changed(flags);
    return TRUE;
}

int CGXGridCore::GetRowHeight(ROWCOL row) const {
    return row < rowHeights_.size() ? rowHeights_[row] : 0;
}

int CGXGridCore::GetColWidth(ROWCOL col) const {
    return col < colWidths_.size() ? colWidths_[col] : 0;
}

BOOL CGXGridCore::SetRowHeight(ROWCOL firstRow, ROWCOL lastRow, int height, const int* heights,
                               UINT flags, int /*cmdType*/) {
    if (firstRow > lastRow || lastRow >= rowHeights_.size()) {
        return FALSE;
    }
    // All heights are checked before the first is written, so a refused call leaves every row as
    // it was. The entries of `heights` count from firstRow: with firstRow 3, row 4 takes
    // heights[1].
    for (ROWCOL row = firstRow; row <= lastRow; ++row) {
        if ((heights ? heights[row - firstRow] : height) < 0) {
            return FALSE;
        }
    }
    for (ROWCOL row = firstRow; row <= lastRow; ++row) {
        rowHeights_[row] = heights ? heights[row - firstRow] : height;
    }
    Changed(flags);
    return TRUE;
}

BOOL CGXGridCore::SetColWidth(ROWCOL firstCol, ROWCOL lastCol, int width, const int* widths,
                              UINT flags, int /*cmdType*/) {
    if (firstCol > lastCol || lastCol >= colWidths_.size()) {
        return FALSE;
    }
    // As in SetRowHeight, a first pass checks every width so that a refusal changes nothing.
    for (ROWCOL col = firstCol; col <= lastCol; ++col) {
        if ((widths ? widths[col - firstCol] : width) < 0) {
            return FALSE;
        }
    }
    for (ROWCOL col = firstCol; col <= lastCol; ++col) {
        colWidths_[col] = widths ? widths[col - firstCol] : width;
    }
    Changed(flags);
    return TRUE;
}

// ---- cells ----

bool CGXGridCore::IsInside(ROWCOL row, ROWCOL col) const {
    // Row 0 and column 0 count as inside, so header cells can be styled and read like others;
    // keeping them from becoming current is a separate rule.
    return row < cells_.size() && col < colWidths_.size();
}

bool CGXGridCore::IsRangeInside(const CGXRange& range) const {
    // Testing only the far corner is enough as long as IsValid ensures that top and left do not
    // exceed bottom and right.
    return range.IsValid() && IsInside(range.bottom, range.right);
}

// Does no bounds check: callers must have passed IsInside or IsRangeInside first.
CGXStyle& CGXGridCore::CellAt(ROWCOL row, ROWCOL col) {
    return cells_[row][col];
}

const CGXStyle& CGXGridCore::CellAt(ROWCOL row, ROWCOL col) const {
    return cells_[row][col];
}

void CGXGridCore::NoteStore(ROWCOL row, ROWCOL col) {
    // Only a store made during validation into the cell being validated counts; a hook that writes
    // to other cells does not affect which value the commit keeps.
    if (validating_ && IsCurrentCell(row, col)) {
        storedWhileValidating_ = true;
    }
}

template <typename Style>
BOOL CGXGridCore::StoreStyleRange(const CGXRange& range, Style&& style, int modifyType,
                                  UINT flags) {
    if (modifyType != GxModifyReplace || !IsRangeInside(range)) {
        return FALSE;
    }
    for (ROWCOL row = range.top; row <= range.bottom; ++row) {
        for (ROWCOL col = range.left; col <= range.right; ++col) {
            // The style may be moved from only once, and only when no later cell needs it. A range
            // of 2 rows by 3 columns makes five copies and then one move; for a const style the
            // forward is a copy too.
            const bool last = row == range.bottom && col == range.right;
            if (last) {
                CellAt(row, col) = std::forward<Style>(style);
            } else {
                CellAt(row, col) = style;
            }
            NoteStore(row, col);
        }
    }
    // Called once after the loop, so listeners hear of a range as one change, with every cell
    // already stored.
    Changed(flags);
    return TRUE;
}

BOOL CGXGridCore::SetStyleRange(const CGXRange& range, const CGXStyle& style, int modifyType, int,
                                UINT flags) {
    return StoreStyleRange(range, style, modifyType, flags);
}

BOOL CGXGridCore::SetStyleRange(const CGXRange& range, CGXStyle&& style, int modifyType, int,
                                UINT flags) {
    return StoreStyleRange(range, std::move(style), modifyType, flags);
}

BOOL CGXGridCore::SetValueRange(const CGXRange& range, const char* text, int modifyType, int,
                                UINT flags) {
    if (modifyType != GxModifyReplace || !IsRangeInside(range)) {
        return FALSE;
    }
    for (ROWCOL row = range.top; row <= range.bottom; ++row) {
        for (ROWCOL col = range.left; col <= range.right; ++col) {
            CellAt(row, col).SetValue(text);
            NoteStore(row, col);
        }
    }
    Changed(flags);
    return TRUE;
}

BOOL CGXGridCore::SetValueRange(const CGXRange& range, double number, int modifyType, int type,
                                UINT flags) {
    // A temporary style turns the number into text, so the number format is the one CGXStyle uses;
    // passing the text on as const char* picks the text overload, which does the range checks and
    // the store.
    const CString text = CGXStyle().SetValue(number).GetValue();
    return SetValueRange(range, text.GetString(), modifyType, type, flags);
}

BOOL CGXGridCore::GetStyleRowCol(ROWCOL row, ROWCOL col, CGXStyle& style, int modifyType,
                                 int) const {
    if (modifyType != GxFetchOwn || !IsInside(row, col)) {
        return FALSE;
    }
    // Copies the cell's own style only, without the base styles, so storing it back does not
    // freeze inherited properties into the cell.
    style = CellAt(row, col);
    return TRUE;
}

CString CGXGridCore::GetValueRowCol(ROWCOL row, ROWCOL col) const {
    return ComposedStyle(row, col).GetValue();
}

CGXStyle CGXGridCore::ComposedStyle(ROWCOL row, ROWCOL col) const {
    if (!IsInside(row, col)) {
        return CGXStyle();
    }
    CGXStyle look = standardStyle_;
    // Row 0 is tested first, so the corner cell (0, 0) takes the column-header style and not the
    // row-header one.
    if (row == 0) {
        look.ComposeOver(colHeaderStyle_);
    } else if (col == 0) {
        look.ComposeOver(rowHeaderStyle_);
    }
    // The cell's own style goes on last so that it wins over the base styles.
    look.ComposeOver(CellAt(row, col));
    return look;
}

CGXControl* CGXGridCore::GetControl(ROWCOL row, ROWCOL col) {
    if (!IsInside(row, col)) {
        return nullptr;
    }
    const WORD id = ComposedStyle(row, col).GetControl();
    if (id == 0) {
        return nullptr;
    }
    // There is one control object per control id, made on first use and shared by all cells with
    // that id. Asking for cell (2, 1) and then (3, 1) of the same kind returns the same pointer,
    // now bound to (3, 1), so callers must not keep it across calls.
    auto& control = controls_[id];
    if (!control) {
        control = std::make_unique<CGXControl>(*this, id);
    }
    control->Bind(row, col);
    return control.get();
}

// ---- change notification ----

GXListenerId CGXGridCore::AddChangeListener(GXChangeListener listener) {
    // Ids start at 1 and are not reused after a removal, so an old id cannot remove a newer
    // listener.
    const GXListenerId id = nextListenerId_++;
    listeners_[id] = std::move(listener);
    return id;
}

void CGXGridCore::RemoveChangeListener(GXListenerId id) {
    listeners_.erase(id);
}

bool CGXGridCore::EditStateHolds() const {
    // Each condition has the form "not A, or B": without a current cell the position is not looked
    // at, and without editing only the typed text must be empty.
    const bool currentIsACell = !hasCurrent_ || (IsInside(currentRow_, currentCol_) &&
                                                 currentRow_ != 0 && currentCol_ != 0);
    const bool editingTheCurrent = !editing_ || hasCurrent_;
    const bool textOnlyWhileEditing = editing_ || editText_.IsEmpty();
    return currentIsACell && editingTheCurrent && textOnlyWhileEditing;
}

void CGXGridCore::Changed(UINT flags) {
    // Checked even for silent changes, so a method must bring the current cell and editing state
    // in line with the new size before it calls this.
    assert(EditStateHolds());
    if (flags != GxUpdateNone) {
        OnGridChanged();
    }
}

void CGXGridCore::OnGridChanged() {
    if (listeners_.empty()) {
        return;
    }
    // A copy, so that a listener may remove itself while it is told.
    const auto listeners = listeners_;
    // Listeners are called in order of their ids. As the round runs over the copy, one added
    // during it is first told of the next change, and one removed by an earlier listener is still
    // called this time.
    for (const auto& [id, listener] : listeners) {
        if (listener) {
            listener(*this);
        }
    }
}
