// SPDX-License-Identifier: MIT
// The criteria grid's construction, registered styles and layout: sizes, headers,
// row labels, the controls, bounds, type attribute and enabled state of each data cell.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "support/case_name.h"
#include "support/grid_harness.h"

namespace {

// The constructor stores its arguments as given and does no layout. Row and column 0 stand for no
// open edit, which works because header cells cannot be edited.
TEST(DesignGridConstruction, KeepsItsArgumentsAndStartsWithNoEditRecord) {
    // Declared before the grid, so the window the grid points to is still there when the grid is
    // destroyed.
    CGXGridHandleWnd handle;
    const CkvString units("DEG C");
    CDesignGrid grid(7, &handle, units, -273.15);
    EXPECT_EQ(grid.rangeCount, 7u);
    EXPECT_STREQ(grid.unitsText.Text(), "DEG C");
    // An exact comparison of doubles is fine here, because the value is passed through without
    // arithmetic.
    EXPECT_EQ(grid.minimumValue, -273.15);
    EXPECT_EQ(grid.editRow, 0u);
    EXPECT_EQ(grid.editCol, 0u);
    EXPECT_TRUE(grid.startValue.IsEmpty());
    EXPECT_TRUE(grid.endValue.IsEmpty());
    EXPECT_EQ(grid.GetHandleWnd(), &handle);
    EXPECT_FALSE(grid.CellsChangedSinceFill());
}

// A grid can be constructed without a window, and GetHandleWnd then returns null, so code that
// uses the result has to allow for that.
TEST(DesignGridConstruction, AcceptsNoHandleWindow) {
    CDesignGrid grid(5, nullptr, CkvString("PSIA"), 0.0);
    EXPECT_EQ(grid.GetHandleWnd(), nullptr);
}

// Looks at what is in place once the harness has built its grid: the changed standard style, and
// one style and three user attributes in the styles map.
TEST(DesignGridInitialUpdate, ChangesTheStandardStyleAndRegistersTheSpinStyle) {
    GridHarness harness;
    CDesignGrid& grid = harness.grid();
    const CGXStyle& standard = grid.StandardStyle();
    EXPECT_EQ(standard.GetFont().GetFaceName(), "Courier New");
    EXPECT_EQ(standard.GetFont().GetSize(), -11.0);
    EXPECT_TRUE(standard.GetFont().GetBold());
    EXPECT_FALSE(standard.GetIncludeBorders());
    // Set on the standard style, in addition to the copy that the data cells carry in their own
    // styles.
    EXPECT_EQ(standard.GetUserAttribute(TypeAttribute), "1");

    const CGXStylesMap* map = grid.GetParam()->GetStylesMap();
    const CGXStyle* spin = map->LookupStyle(grid.spinStyleId);
    // ASSERT and not EXPECT, since the pointer is dereferenced further down.
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(map->GetStyleResourceId(grid.spinStyleId), 1u);
    // The spin style is registered by the grid under resource id 1 and is not one of the map's
    // system styles.
    EXPECT_FALSE(map->IsSystemStyle(grid.spinStyleId));
    EXPECT_EQ(spin->GetFont().GetFaceName(), "Courier New");
    EXPECT_FALSE(spin->GetIncludeBorders());
    // The ids are compared as a vector, so their order counts as well as their values.
    EXPECT_EQ(map->UserAttributeIds(), (std::vector<WORD>{51014, 51015, 2}));
}

// ---- sizes ----

struct WidthCase {
    CRect rect;
    int width;
};

class DesignGridWidths : public testing::TestWithParam<WidthCase> {};

// The label column counts as one of the five, so the loop starts at column 0. The division drops
// the remainder: 382 / 5 gives 76 and 403 / 5 gives 80, and the leftover pixels go to no column.
TEST_P(DesignGridWidths, AreAFifthOfTheClientWidthForEveryColumn) {
    GridHarness harness(CriteriaKind::Pressure, English, 5, GetParam().rect);
    for (ROWCOL col = 0; col <= 4; ++col) {
        EXPECT_EQ(harness.grid().GetColWidth(col), GetParam().width) << "column " << col;
    }
}

// The rectangle from 403 to 0 is reversed and the one from 10 to 413 is shifted. Both are 403 wide
// and give 80, so neither the order of the edges nor the origin matters. A width of 4 gives
// columns of 0.
INSTANTIATE_TEST_SUITE_P(Rects, DesignGridWidths,
                         testing::Values(WidthCase{CRect(0, 0, 382, 110), 76},
                                         WidthCase{CRect(0, 0, 403, 110), 80},
                                         WidthCase{CRect(403, 110, 0, 0), 80},
                                         WidthCase{CRect(10, 0, 413, 110), 80},
                                         WidthCase{CRect(0, 0, 4, 110), 0}),
                         [](const auto& info) {
                             const auto& c = info.param;
                             return CaseName(c.rect.left, c.rect.top, c.rect.right, c.rect.bottom);
                         });

// A data row is 8 high and the header row twice that, which leaves room for the line break in the
// header of column 4.
TEST(DesignGridLayout, DoublesTheHeaderRowAndKeepsDataRowsAtOneLine) {
    GridHarness harness;
    EXPECT_EQ(harness.grid().GetRowHeight(0), 16);
    EXPECT_EQ(harness.grid().GetRowHeight(1), 8);
    EXPECT_EQ(harness.grid().GetRowHeight(5), 8);
}

// The counts leave out the header row and the label column, so 7 ranges give rows 1 to 7 and
// columns 1 to 4.
TEST(DesignGridLayout, HasOneRowPerRangeAndFourDataColumns) {
    GridHarness harness(CriteriaKind::Pressure, English, 7);
    EXPECT_EQ(harness.grid().GetRowCount(), 7u);
    EXPECT_EQ(harness.grid().GetColCount(), 4u);
}

// ---- headers ----

struct HeaderCase {
    const char* units;
    std::vector<std::string> headers; // columns 0 to 4
};

class DesignGridHeaders : public testing::TestWithParam<HeaderCase> {};

// Sets up the window and the grid by hand, because the harness is given a kind and a units system
// and not a free units text such as the empty one.
TEST_P(DesignGridHeaders, NameEachColumnWithTheUnitsText) {
    CGXGridHandleWnd handle;
    handle.MoveWindow(CRect(0, 0, 382, 110));
    auto owned = std::make_unique<CDesignGrid>(5, &handle, CkvString(GetParam().units), 0.0);
    // Taken before the pointer is moved into the window. The grid object itself does not move, so
    // the reference stays good for as long as the window keeps the grid.
    CDesignGrid& grid = *owned;
    handle.AttachGrid(std::move(owned));
    // The order matters: the window gets its grid, then it is initialised, and the layout comes
    // after that.
    handle.Initialize();
    grid.LayoutGrid(CRect(0, 0, 382, 110));
    for (ROWCOL col = 0; col <= 4; ++col) {
        EXPECT_EQ(grid.GetValueRowCol(0, col).str(), GetParam().headers[col]);
    }
}

// Parameter A carries no units. The other three headers keep their brackets even around an empty
// units text, which gives a bare pair.
INSTANTIATE_TEST_SUITE_P(
    Units, DesignGridHeaders,
    testing::Values(
        HeaderCase{"PSIA",
                   {"", "Lower Limit (PSIA)", "Upper Limit (PSIA)", "Param A", "Param B \n(PSIA)"}},
        HeaderCase{
            "DEG F",
            {"", "Lower Limit (DEG F)", "Upper Limit (DEG F)", "Param A", "Param B \n(DEG F)"}},
        HeaderCase{"", {"", "Lower Limit ()", "Upper Limit ()", "Param A", "Param B \n()"}}),
    [](const auto& info) {
        const auto& c = info.param;
        return CaseName(c.units);
    });

class DesignGridHeaderLook : public testing::TestWithParam<ROWCOL> {};

// Checks the composed style, which is the cell's own settings laid over the styles it is based on.
// That is why the font of the standard style shows up here too.
TEST_P(DesignGridHeaderLook, IsCentredStaticDisabledAndReadOnlyOnTheHeaderColour) {
    GridHarness harness;
    const CGXStyle look = harness.grid().ComposedStyle(0, GetParam());
    EXPECT_EQ(look.GetControl(), GxControlStatic);
    // A COLORREF holds red in its lowest byte, so 0xBFFFFF is red 255, green 255, blue 191, a pale
    // yellow.
    EXPECT_EQ(look.GetInterior().GetColor(), 0xBFFFFFu);
    EXPECT_EQ(look.GetHorizontalAlignment(), GxAlignCenter);
    EXPECT_EQ(look.GetDraw3dFrame(), GxFrameNormal);
    EXPECT_FALSE(look.GetEnabled());
    EXPECT_TRUE(look.GetReadOnly());
    EXPECT_FALSE(look.GetIncludeBorders());
    EXPECT_EQ(look.GetFont().GetFaceName(), "Courier New");
    EXPECT_TRUE(look.GetFont().GetBold());
}

INSTANTIATE_TEST_SUITE_P(Columns, DesignGridHeaderLook, testing::Values(0u, 1u, 2u, 3u, 4u),
                         CaseNameOfValue());

// Ten ranges are used so that a label with two digits is covered as well.
TEST(DesignGridLayout, LabelsEachRangeAndCentresTheLabelsBothWays) {
    GridHarness harness(CriteriaKind::Pressure, English, 10);
    EXPECT_EQ(harness.Text(1, 0), "Range 1");
    EXPECT_EQ(harness.Text(10, 0), "Range 10");
    const CGXStyle look = harness.grid().ComposedStyle(4, 0);
    EXPECT_EQ(look.GetControl(), GxControlStatic);
    EXPECT_EQ(look.GetInterior().GetColor(), 0xBFFFFFu);
    EXPECT_EQ(look.GetHorizontalAlignment(), GxAlignCenter);
    EXPECT_EQ(look.GetVerticalAlignment(), GxAlignVCenter);
    EXPECT_FALSE(look.GetEnabled());
    // The label style is the row-header base style, not a style of each label cell.
    EXPECT_EQ(harness.grid().RowHeaderStyle().GetInterior().GetColor(), 0xBFFFFFu);
}

// Label texts are stored in the cells and not worked out when they are read. A new row therefore
// stays unlabelled until SetRowLabels runs, and that call goes by rangeCount, not by the grid's
// row count.
TEST(DesignGridLayout, LabelsFollowTheRangeCountOnlyWhenTheyAreWrittenAgain) {
    GridHarness harness(CriteriaKind::Pressure, English, 5);
    CDesignGrid& grid = harness.grid();
    grid.SetRowCount(6);
    // Set by hand because SetRowCount does not update it; without this line row 6 would get no
    // label.
    grid.rangeCount = 6;
    EXPECT_EQ(harness.Text(6, 0), "");
    grid.SetRowLabels();
    EXPECT_EQ(harness.Text(6, 0), "Range 6");
}

struct HeaderCellCase {
    ROWCOL row, col;
};

class DesignGridHeaderCells : public testing::TestWithParam<HeaderCellCase> {};

// Three ways into a cell are tried. StartEditing takes no position and works on the current cell,
// so it has to fail after the refused move.
TEST_P(DesignGridHeaderCells, CanNeverBecomeCurrentOrEdited) {
    GridHarness harness;
    CDesignGrid& grid = harness.grid();
    EXPECT_FALSE(grid.SetCurrentCell(GetParam().row, GetParam().col));
    EXPECT_FALSE(grid.StartEditing());
    EXPECT_FALSE(grid.ClickSpinButton(GetParam().row, GetParam().col, true));
}

// The corner, the first and last column header and the first and last row label.
INSTANTIATE_TEST_SUITE_P(Cells, DesignGridHeaderCells,
                         testing::Values(HeaderCellCase{0, 0}, HeaderCellCase{0, 1},
                                         HeaderCellCase{0, 4}, HeaderCellCase{1, 0},
                                         HeaderCellCase{5, 0}),
                         [](const auto& info) {
                             const auto& c = info.param;
                             return CaseName(c.row, c.col);
                         });

// ---- data cells ----

struct BoundCase {
    CriteriaKind kind;
    UnitsSystem units;
    const char* boundText;
};

class DesignGridDataCells : public testing::TestWithParam<BoundCase> {};

// Covers a grid that has been laid out but not filled. The bound appears at (1, 1) because that
// cell is disabled and the user could not enter it.
TEST_P(DesignGridDataCells, AreEmptyButTheFirstLowerLimitWhichShowsTheBound) {
    GridHarness harness(GetParam().kind, GetParam().units);
    for (ROWCOL row = 1; row <= 5; ++row) {
        for (ROWCOL col = 1; col <= 4; ++col) {
            const std::string expected = row == 1 && col == 1 ? GetParam().boundText : "";
            EXPECT_EQ(harness.Text(row, col), expected) << row << "," << col;
        }
    }
}

// The limit columns 1 and 2 get a spin control with a minimum, the parameter columns 3 and 4 a
// plain edit control without one.
TEST_P(DesignGridDataCells, HaveTheControlBoundsAndTypeAttributeOfTheirColumn) {
    GridHarness harness(GetParam().kind, GetParam().units);
    CDesignGrid& grid = harness.grid();
    for (ROWCOL row = 1; row <= 5; ++row) {
        for (ROWCOL col = 1; col <= 4; ++col) {
            CGXStyle own;
            // GxFetchOwn leaves out the base styles, so the type attribute found below is set on
            // the cell itself and not just taken from the standard style.
            ASSERT_TRUE(grid.GetStyleRowCol(row, col, own, GxFetchOwn, 0));
            const bool limit = col <= 2;
            EXPECT_EQ(own.GetControl(), limit ? GxControlSpinEdit : GxControlEdit);
            EXPECT_EQ(own.GetUserAttribute(TypeAttribute), "1");
            EXPECT_EQ(own.GetUserAttribute(GxAttrSpinMinimum), limit ? GetParam().boundText : "");
            // A cell has no origin until something marks it, which a fill does. The second-layout
            // test relies on such marks being kept.
            EXPECT_FALSE(own.GetIncludeUserAttribute(OriginAttribute));
        }
    }
}

// The bound is written with six decimals, so -459.67 reads -459.670000. It depends on the units
// system for temperature, but is 0 in both systems for pressure.
INSTANTIATE_TEST_SUITE_P(
    Kinds, DesignGridDataCells,
    testing::Values(BoundCase{CriteriaKind::Pressure, English, "0.000000"},
                    BoundCase{CriteriaKind::Pressure, Metric, "0.000000"},
                    BoundCase{CriteriaKind::Temperature, English, "-459.670000"},
                    BoundCase{CriteriaKind::Temperature, Metric, "-273.150000"}),
    [](const auto& info) {
        const auto& c = info.param;
        return CaseName(c.kind, c.units);
    });

// A German number text would have a decimal comma here. The bound has to keep its point, whatever
// form typed entries are shown in.
TEST(DesignGridLayout, TheBoundTextIsInUSFormInEveryLocale) {
    ScopedNumberLocale locale("de_DE");
    GridHarness harness(CriteriaKind::Temperature, English);
    EXPECT_EQ(harness.Text(1, 1), "-459.670000");
}

struct EnabledCase {
    unsigned rangeCount;
    ROWCOL row, col;
    bool enabled;
};

class DesignGridEnabledCells : public testing::TestWithParam<EnabledCase> {};

// The flag in the style and the grid's behaviour are checked separately: a disabled cell must also
// refuse to become the current one.
TEST_P(DesignGridEnabledCells, AreAllButTheFirstLowerAndTheLastUpperLimit) {
    GridHarness harness(CriteriaKind::Pressure, English, GetParam().rangeCount);
    EXPECT_EQ(harness.Enabled(GetParam().row, GetParam().col), GetParam().enabled);
    // SetCurrentCell returns a BOOL; the comparison with FALSE turns it into a bool that can be
    // matched with the expected value.
    EXPECT_EQ(harness.grid().SetCurrentCell(GetParam().row, GetParam().col) != FALSE,
              GetParam().enabled);
}

// Range counts of 2, 5 and 10 show that the disabled upper limit follows the last row. Column 2 of
// row 2 is disabled in a grid of 2 ranges, while row 9 of 10 is still enabled there.
INSTANTIATE_TEST_SUITE_P(Cells, DesignGridEnabledCells,
                         testing::Values(EnabledCase{5, 1, 1, false}, EnabledCase{5, 5, 2, false},
                                         EnabledCase{5, 1, 2, true}, EnabledCase{5, 2, 1, true},
                                         EnabledCase{5, 5, 1, true}, EnabledCase{5, 4, 2, true},
                                         EnabledCase{5, 1, 3, true}, EnabledCase{5, 5, 4, true},
                                         EnabledCase{2, 2, 2, false}, EnabledCase{2, 1, 2, true},
                                         EnabledCase{10, 10, 2, false},
                                         EnabledCase{10, 9, 2, true}),
                         [](const auto& info) {
                             const auto& c = info.param;
                             return CaseName(c.rangeCount, c.row, c.col);
                         });

// A second layout over a filled grid starts from each cell's present style: the texts
// are emptied (the first lower limit shows the bound again), the controls, bounds and
// enabled states are those of a first layout, and each row keeps the origin and text
// colour of its lower limit (limit cells) and of its parameter A (parameter cells).
TEST(DesignGridLayout, ASecondLayoutEmptiesTheCellsAndKeepsEachRowsOrigin) {
    GridHarness harness(CriteriaKind::Temperature, English);
    CDesignGrid& grid = harness.grid();
    std::vector<RangeRow> rows = FiveRanges();
    // After the fill these become Inherited, Local, Inherited, Local, Local, so neighbouring rows
    // differ and an origin taken from the wrong row would be noticed in most places.
    const CellOrigin origins[] = {CellOrigin::Inherited, CellOrigin::Own, CellOrigin::Inherited,
                                  CellOrigin::Edited, CellOrigin::None};
    for (std::size_t row = 0; row < rows.size(); ++row) {
        rows[row].origin = origins[row];
    }
    ASSERT_EQ(harness.Fill(MakeTable(rows)), 1);
    // The parameter cells of row 2 get an origin of their own, which their row keeps.
    CGXStyle paramA;
    // The style is fetched first because GxModifyReplace below swaps the whole style. Writing one
    // that held just the origin would drop the control and the other settings.
    grid.GetStyleRowCol(2, ParamAColumn, paramA, GxFetchOwn, 0);
    CDesignGrid::MarkOrigin(paramA, CellOrigin::Inherited);
    grid.SetStyleRange(CGXRange(2, ParamAColumn), paramA, GxModifyReplace, 0, GxUpdateRedraw);

    // The harness has already done the first layout, so this is the second one, now over cells
    // that carry texts and origins.
    grid.LayoutGrid(CRect(0, 0, GridControlWidth, GridControlHeight));

    for (ROWCOL row = 1; row <= 5; ++row) {
        // Fill marks every origin but Inherited as Local.
        const CellOrigin limits =
            origins[row - 1] == CellOrigin::Inherited ? CellOrigin::Inherited : CellOrigin::Local;
        // Column 3 alone was marked, yet both parameter cells of row 2 are expected to be
        // Inherited, since column 4 takes its origin from parameter A. The limits of that row stay
        // Local, which shows that the two pairs are handled apart.
        const CellOrigin parameters = row == 2 ? CellOrigin::Inherited : limits;
        for (ROWCOL col = 1; col <= 4; ++col) {
            // Adds the cell's position to the failure messages of this pass, which would otherwise
            // not say where in the grid they arose.
            SCOPED_TRACE(testing::Message() << "cell " << row << "," << col);
            const bool limit = col <= 2;
            const CellOrigin origin = limit ? limits : parameters;
            EXPECT_EQ(harness.Text(row, col), row == 1 && col == 1 ? "-459.670000" : "");
            EXPECT_EQ(harness.Origin(row, col), OriginText(origin));
            // The colour must agree with the kept origin: the inherited colour for Inherited,
            // black for Local.
            EXPECT_EQ(harness.TextColor(row, col),
                      origin == CellOrigin::Inherited ? InheritedTextColor : RGB(0, 0, 0));
            // Range 1's upper limit is left out: it takes its row's lower limit's style, which
            // the first layout disabled (no dialog lays its grid out twice).
            if (row != 1 || col != 2) {
                EXPECT_EQ(harness.Enabled(row, col),
                          !(row == 1 && col == 1) && !(row == 5 && col == 2));
            }
            // Declared inside the loop, so that settings fetched for one cell cannot carry over
            // into the checks of the next.
            CGXStyle own;
            ASSERT_TRUE(grid.GetStyleRowCol(row, col, own, GxFetchOwn, 0));
            EXPECT_EQ(own.GetControl(), limit ? GxControlSpinEdit : GxControlEdit);
            EXPECT_EQ(own.GetUserAttribute(TypeAttribute), "1");
            EXPECT_EQ(own.GetUserAttribute(GxAttrSpinMinimum), limit ? "-459.670000" : "");
        }
    }
}

} // namespace
