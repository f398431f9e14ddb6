// SPDX-License-Identifier: MIT
// CDesignGrid: construction, the styles it registers, and the layout of its header row,
// row labels and data cells.
#include "grid/design_grid.h"

#include <charconv>
#include <string>
#include <string_view>
#include <utility>

#include "criteria/number_text.h"
#include "host/text/kv_inter_util.h"

namespace {

// The font of every cell of the grid.
CGXFont GridFont() {
    // The negative size follows the Windows font convention: a character height of 11, not a cell
    // height.
    return CGXFont().SetSize(-11.0).SetBold(TRUE).SetFaceName("Courier New");
}

// A column header that names the units: the text before, the units, the text after, put
// together in one piece of storage.
CString UnitsHeader(std::string_view before, std::string_view units, std::string_view after) {
    std::string text;
    text.reserve(before.size() + units.size() + after.size());
    text.append(before).append(units).append(after);
    return CString(std::move(text));
}

} // namespace

CDesignGrid::CDesignGrid(unsigned rangeCount_, CGXGridHandleWnd* handle,
                         const CkvString& unitsText_, double minimumValue_)
    : rangeCount(rangeCount_), unitsText(unitsText_), minimumValue(minimumValue_) {
    SetHandleWnd(handle);
}

CDesignGrid::~CDesignGrid() = default;

// The base class runs first, and the style changes below build on what it leaves in place.
void CDesignGrid::OnGridInitialUpdate() {
    CGXGridCore::OnGridInitialUpdate();
    CGXStylesMap* stylesMap = GetParam()->GetStylesMap();

    // Works on a local copy, so nothing takes effect until ChangeStandardStyle stores it. Cells
    // that set no type of their own can then inherit the number type, which OnValidateCell looks
    // for.
    CGXStyle standard = StandardStyle();
    standard.SetFont(GridFont(), GxModifyReplace)
        .SetIncludeBorders(FALSE)
        .SetUserAttribute(TypeAttribute, NumberEntryType);
    ChangeStandardStyle(standard, GxModifyReplace, GxUpdateRedraw, GxCommandNormal);

    CGXStyle spinStyle = StandardStyle();
    spinStyle.SetFont(GridFont(), GxModifyReplace).SetIncludeBorders(FALSE);
    spinStyleId = stylesMap->RegisterStyle(SpinStyleNameResource, spinStyle, FALSE);

    stylesMap->AddUserAttribute(GxAttrSpinMinimum, &standard);
    stylesMap->AddUserAttribute(GxAttrSpinMaximum, &standard);
    stylesMap->AddUserAttribute(TypeAttribute, &standard);

    // The spin buttons step numbers written in the user's form.
    GetParam()->SetNumberSymbols(
        CGXNumberSymbols{KvInterUtil_DecimalSymbol(), KvInterUtil_DigitGroupSymbol()});
}

void CDesignGrid::LayoutGrid(CRect rect) {
    // The counts come first because the widths, labels and cell styles below address these rows
    // and columns.
    SetColCount(DataColumnCount, GxUpdateRedraw);
    SetRowCount(rangeCount, GxUpdateRedraw);

    // A rectangle with swapped edges would otherwise give a negative width.
    rect.NormalizeRect();
    const LONG width = rect.right - rect.left;
    // The label column shares the width equally with the data columns, hence the + 1. With four
    // data columns, a width of 503 gives 503 / 5 = 100 each, and the remaining 3 units stay unused
    // at the right.
    const auto columnWidth = static_cast<int>(width / static_cast<LONG>(DataColumnCount + 1));
    SetColWidth(LabelColumn, DataColumnCount, columnWidth, nullptr, GxUpdateRedraw,
                GxCommandNormal);
    const int headerHeight = GetRowHeight(0);
    // Row 0 needs room for two lines of text, since the Param B header contains a line break.
    SetRowHeight(0, 0, 2 * headerHeight, nullptr, GxUpdateRedraw, GxCommandNormal);

    CGXStyle header = ColHeaderStyle();
    CGXStyle label = RowHeaderStyle();
    for (CGXStyle* style : {&header, &label}) {
        style->SetDraw3dFrame(GxFrameNormal).SetControl(GxControlStatic);
    }
    header.SetFont(GridFont(), GxModifyReplace)
        .SetHorizontalAlignment(GxAlignCenter)
        .SetInterior(CGXBrush().SetColor(HeaderBackground))
        .SetReadOnly(TRUE)
        .SetIncludeBorders(FALSE)
        .SetEnabled(FALSE);
    label.SetFont(GridFont(), GxModifyReplace)
        .SetHorizontalAlignment(GxAlignCenter)
        .SetInterior(CGXBrush().SetColor(HeaderBackground))
        .SetIncludeBorders(FALSE)
        .SetEnabled(FALSE)
        .SetVerticalAlignment(GxAlignVCenter);
    // The label style is stored once for all row headers, whereas the header style is passed on
    // and written cell by cell, because each column adds its own text.
    ChangeRowHeaderStyle(label, GxModifyReplace, GxUpdateRedraw, GxCommandNormal);

    SetRowLabels();
    SetColumnHeaders(header);
    SetCellStyles();
}

void CDesignGrid::SetRowLabels() {
    // "Range " and the number, written straight into one buffer.
    char label[32] = "Range ";
    // Length of "Range " with its space: each pass overwrites only what follows it. That leaves 25
    // characters for the number, ample for an unsigned, plus one for the terminator.
    constexpr std::size_t prefix = 6;
    // Counts by rangeCount, so AddRange and DeleteRange must update that field before they call
    // this to renumber. With no ranges nothing is written.
    for (unsigned i = 0; i < rangeCount; ++i) {
        char* const end = std::to_chars(label + prefix, label + sizeof label - 1, i + 1).ptr;
        *end = '\0';
        SetValueRange(CGXRange(i + 1, LabelColumn), label, GxModifyReplace, 0, GxUpdateRedraw);
    }
}

// The style is taken by value because the loop changes its text for each column.
void CDesignGrid::SetColumnHeaders(CGXStyle headerStyle) {
    const std::string_view units(unitsText.Text());
    // The corner cell is written before any column text is put into the style, so it gets the look
    // of a header without a caption.
    SetStyleRange(CGXRange(0, LabelColumn), headerStyle, GxModifyReplace, 0, GxUpdateRedraw);
    // The order must match the grid columns, as the loop picks a text by col - LowerColumn: column
    // 3 takes texts[2], "Param A". With units "mm" the first text reads "Lower Limit (mm)".
    const CString texts[] = {UnitsHeader("Lower Limit (", units, ")"),
                             UnitsHeader("Upper Limit (", units, ")"), CString("Param A"),
                             UnitsHeader("Param B \n(", units, ")")};
    for (ROWCOL col = LowerColumn; col <= ParamBColumn; ++col) {
        headerStyle.SetValue(texts[col - LowerColumn]);
        SetStyleRange(CGXRange(0, col), headerStyle, GxModifyReplace, 0, GxUpdateRedraw);
    }
}

// Leaves value and enabled state alone, so AddRange can apply it to an inserted row too. No upper
// bound is set.
CGXStyle& CDesignGrid::StyleLimitCell(CGXStyle& style, const CString& boundText) {
    return style.SetControl(GxControlSpinEdit)
        .SetUserAttribute(GxAttrSpinMinimum, boundText)
        .SetUserAttribute(TypeAttribute, NumberEntryType);
}

CGXStyle& CDesignGrid::StyleParameterCell(CGXStyle& style) {
    return style.SetControl(GxControlEdit).SetUserAttribute(TypeAttribute, NumberEntryType);
}

// Cells are only ever disabled here, not enabled again. MatchRowsToRangeCount therefore writes
// empty styles over the rows before calling this, or a former last row could keep its disabled
// upper limit.
int CDesignGrid::SetCellStyles() {
    // One text serves both as the spin minimum of each limit cell and as the value shown in the
    // first lower limit.
    const CString boundText = FormatFixed(minimumValue);
    CGXStyle style;
    for (unsigned i = 1; i <= rangeCount; ++i) {
        // Each pair of cells takes the style of its first cell as it is now (the fetch
        // replaces the whole style); the last store of a pair hands the style over instead
        // of copying it.
        GetStyleRowCol(i, LowerColumn, style, GxFetchOwn, 0);
        StyleLimitCell(style, boundText).SetValue("");
        SetStyleRange(CGXRange(i, LowerColumn), style, GxModifyReplace, 0, GxUpdateRedraw);
        // With three ranges, row 1 gets a disabled lower limit, row 2 stays fully editable and row
        // 3 gets a disabled upper limit.
        if (i == 1) {
            // The upper limit is stored while the style is still enabled and empty; the lower cell
            // is then stored a second time, disabled and showing the bound.
            SetStyleRange(CGXRange(i, UpperColumn), style, GxModifyReplace, 0, GxUpdateRedraw);
            style.SetEnabled(FALSE).SetValue(boundText);
            SetStyleRange(CGXRange(1, LowerColumn), std::move(style), GxModifyReplace, 0,
                          GxUpdateRedraw);
        } else if (i == rangeCount) {
            // The row's lower limit was stored above, so disabling the style now affects the upper
            // limit alone.
            style.SetEnabled(FALSE);
            SetStyleRange(CGXRange(i, UpperColumn), std::move(style), GxModifyReplace, 0,
                          GxUpdateRedraw);
        } else {
            SetStyleRange(CGXRange(i, UpperColumn), std::move(style), GxModifyReplace, 0,
                          GxUpdateRedraw);
        }

        // Starting from the parameter cell's own style also keeps the spin minimum and disabled
        // state of the limit cells out of columns 3 and 4.
        GetStyleRowCol(i, ParamAColumn, style, GxFetchOwn, 0);
        StyleParameterCell(style).SetValue("");
        SetStyleRange(CGXRange(i, ParamAColumn), style, GxModifyReplace, 0, GxUpdateRedraw);
        SetStyleRange(CGXRange(i, ParamBColumn), std::move(style), GxModifyReplace, 0,
                      GxUpdateRedraw);
    }
    return 1;
}
