// Grid transfer: the range table written into the criteria grid's data cells with the
// origin of each value, and read back from them.
#include <array>
#include <cstdlib>

#include "grid/design_grid.h"
#include "table/range_cells.h"

namespace {

constexpr ROWCOL DataColumns = 4;

CString OriginText(CellOrigin origin) {
    CString text;
    text.Format("%d", static_cast<int>(origin));
    return text;
}

// The origin in a cell's origin attribute: its leading decimal digits; an empty text
// (a cell without the attribute) gives None.
std::uint32_t OriginOfCell(const CGXStyle& style) {
    const CString& text = style.GetUserAttribute(OriginAttribute);
    if (text.IsEmpty()) {
        return static_cast<std::uint32_t>(CellOrigin::None);
    }
    return static_cast<std::uint32_t>(std::atol(text));
}

} // namespace

void CDesignGrid::ApplyOriginStyle(CellOrigin origin, CGXStyle& style) {
    if (origin == CellOrigin::Inherited) {
        style.SetTextColor(InheritedTextColor)
            .SetUserAttribute(OriginAttribute, OriginText(CellOrigin::Inherited));
        return;
    }
    style.SetTextColor(RGB(0, 0, 0))
        .SetUserAttribute(OriginAttribute, OriginText(CellOrigin::Local));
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
        SetStyleRange(CGXRange(row, 1, row, DataColumns), empty, GxModifyReplace, 0,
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

    const std::array<const CStrList*, DataColumns> columns = {&lowerLimits, &upperLimits, &paramA,
                                                              &paramB};
    CGXStyle style;
    for (unsigned i = 0; i < rangeCount; ++i) {
        for (ROWCOL col = 1; col <= DataColumns; ++col) {
            std::uint64_t data = 0;
            const CString text = ListEntryText(*columns[col - 1], i, &data);
            style.Free();
            GetStyleRowCol(i + 1, col, style, GxFetchOwn, 0);
            style.SetValue(text);
            ApplyOriginStyle(static_cast<CellOrigin>(static_cast<std::uint32_t>(data)), style);
            SetStyleRange(CGXRange(i + 1, col), style, GxModifyReplace, 0, GxUpdateRedraw);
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
    const std::array<CStrList*, DataColumns> columns = {&lowerLimits, &upperLimits, &paramA,
                                                        &paramB};
    for (CStrList* column : columns) {
        column->RemoveAll();
    }
    if (GetRowCount() != rangeCount) {
        return 0;
    }
    CGXStyle style;
    for (ROWCOL row = 1; row <= rangeCount; ++row) {
        for (ROWCOL col = 1; col <= DataColumns; ++col) {
            style.Free();
            GetStyleRowCol(row, col, style, GxFetchOwn, 0);
            columns[col - 1]->AppendText(style.GetValue(), OriginOfCell(style));
        }
    }
    return 1;
}
