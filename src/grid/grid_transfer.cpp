// SPDX-License-Identifier: MIT
// Grid transfer: the range table written into the criteria grid's data cells with the
// origin of each value, and read back from them.
#include <array>
#include <charconv>
#include <cstdlib>
#include <utility>

#include "grid/design_grid.h"

namespace {

// The origin in a cell's origin attribute: its leading decimal digits; an empty text
// (a cell without the attribute) gives None.
std::uint32_t OriginOfCell(const CGXStyle& style) {
    const CString& text = style.GetUserAttribute(OriginAttribute);
    if (text.IsEmpty()) {
        return static_cast<std::uint32_t>(CellOrigin::None);
    }
    // The digits alone, as MarkOrigin writes them, read directly; any other text as the C
    // library reads it.
    std::uint32_t origin = 0;
    const std::string& digits = text.str();
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), origin);
    if (error == std::errc() && end == digits.data() + digits.size()) {
        return origin;
    }
    return static_cast<std::uint32_t>(std::atol(text));
}

} // namespace

CGXStyle& CDesignGrid::MarkOrigin(CGXStyle& style, CellOrigin origin) {
    // The code in decimal digits, written straight (a formatted print of it cost more than
    // the rest of filling the cell).
    char digits[16] = {};
    std::to_chars(digits, digits + sizeof digits - 1, static_cast<int>(origin));
    const bool inherited = origin == CellOrigin::Inherited;
    return style.SetTextColor(inherited ? InheritedTextColor : RGB(0, 0, 0))
        .SetDescription(inherited ? InheritedDescription : "")
        .SetUserAttribute(OriginAttribute, digits);
}

void CDesignGrid::ApplyOriginStyle(CellOrigin origin, CGXStyle& style) {
    MarkOrigin(style, origin == CellOrigin::Inherited ? CellOrigin::Inherited : CellOrigin::Local);
}

// After ranges were added or deleted, a table loaded anew (Reset) may have another
// count than the rows on screen: the data rows are then laid out afresh for the count,
// as LayoutGrid lays them out, so that the fill below gives a grid that reads back.
void CDesignGrid::MatchRowsToRangeCount() {
    if (GetRowCount() == rangeCount) {
        return;
    }
    SetRowCount(rangeCount, GxUpdateRedraw);
    const CGXStyle empty;
    for (ROWCOL row = 1; row <= rangeCount; ++row) {
        SetStyleRange(CGXRange(row, LowerColumn, row, ParamBColumn), empty, GxModifyReplace, 0,
                      GxUpdateRedraw);
    }
    SetRowLabels();
    SetCellStyles();
}

int CDesignGrid::FillGrid(unsigned rangeCount_, const CStrList& lowerLimits,
                          const CStrList& upperLimits, const CStrList& paramA,
                          const CStrList& paramB) {
    // The cells are written anew: an entry still being typed would later be committed
    // over the values shown, so it is discarded.
    CancelEditing();
    rangeCount = rangeCount_;
    const unsigned long length = lowerLimits.GetLength();
    if (upperLimits.GetLength() != length || paramA.GetLength() != length ||
        paramB.GetLength() != length || rangeCount != length) {
        return 0;
    }
    MatchRowsToRangeCount();

    const std::array<const CStrList*, DataColumnCount> columns = {&lowerLimits, &upperLimits,
                                                                  &paramA, &paramB};
    CGXStyle style;
    for (unsigned i = 0; i < rangeCount; ++i) {
        for (RangeColumn column : AllRangeColumns) {
            const ROWCOL col = GridColumn(column);
            std::uint64_t data = 0;
            // The entry's text goes into the style without a copy of its own.
            const char* const text =
                columns[static_cast<std::size_t>(column)]->GetTextAt(static_cast<int>(i), &data);
            // The fetch replaces the whole style (the cell lies inside the grid: the rows
            // match the count, and a refused fetch would be a refused store too).
            GetStyleRowCol(i + 1, col, style, GxFetchOwn, 0);
            style.SetValue(text);
            ApplyOriginStyle(static_cast<CellOrigin>(static_cast<std::uint32_t>(data)), style);
            SetStyleRange(CGXRange(i + 1, col), std::move(style), GxModifyReplace, 0,
                          GxUpdateRedraw);
        }
    }
    cellsChanged_ = false;
    return 1;
}

int CDesignGrid::ReadGrid(unsigned* rangeCount_, CStrList& lowerLimits, CStrList& upperLimits,
                          CStrList& paramA, CStrList& paramB) {
    if (rangeCount_ != nullptr) {
        *rangeCount_ = rangeCount;
    }
    const std::array<CStrList*, DataColumnCount> columns = {&lowerLimits, &upperLimits, &paramA,
                                                            &paramB};
    for (CStrList* column : columns) {
        column->RemoveAll();
    }
    if (GetRowCount() != rangeCount) {
        return 0;
    }
    CGXStyle style;
    for (ROWCOL row = 1; row <= rangeCount; ++row) {
        for (RangeColumn column : AllRangeColumns) {
            style.Free();
            GetStyleRowCol(row, GridColumn(column), style, GxFetchOwn, 0);
            columns[static_cast<std::size_t>(column)]->AppendText(style.GetValue(),
                                                                  OriginOfCell(style));
        }
    }
    return 1;
}
