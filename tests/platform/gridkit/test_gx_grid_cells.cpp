// SPDX-License-Identifier: MIT
// Grid kit cells: counts, sizes, storing and fetching styles with the modify types
// callers pass, the composed look of a cell, inserting and removing rows, change
// notification, and the handle window that owns and initialises a grid.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/gridkit/gx_grid_wnd.h"
#include "platform/gridkit/gx_library.h"
#include "support/case_name.h"
#include "support/recording_window_system.h"

namespace {

// A grid of `rows` x `cols` data cells, each cell's value "r,c".
class LabelledGrid : public testing::Test {
protected:
    // Row 0 and column 0 are the headers and come on top of the counts, so 4 x 3 data cells means
    // rows 0 to 4 and columns 0 to 3.
    void SetUp() override { Resize(4, 3); }

    // The counts go first because a store outside the grid is refused. Both loops include the last
    // index, so the headers get labels as well: 5 x 4 = 20 stores for the default size.
    void Resize(ROWCOL rows, ROWCOL cols) {
        grid.SetRowCount(rows);
        grid.SetColCount(cols);
        for (ROWCOL r = 0; r <= rows; ++r) {
            for (ROWCOL c = 0; c <= cols; ++c) {
                grid.SetValueRange(CGXRange(r, c), Label(r, c));
            }
        }
    }

    // Gives a cell's label without reading the grid, so the refused-store test can compute what an
    // untouched cell must hold.
    static std::string Label(ROWCOL r, ROWCOL c) {
        return std::to_string(r) + "," + std::to_string(c);
    }

    // Returns one entry per row from the header to the last row, GetRowCount() + 1 in all.
    // Comparing the whole vector therefore checks the row count too: four rows give five entries.
    std::vector<std::string> Column(ROWCOL col) const {
        std::vector<std::string> values;
        for (ROWCOL r = 0; r <= grid.GetRowCount(); ++r) {
            values.push_back(grid.GetValueRowCol(r, col).str());
        }
        return values;
    }

    CGXGridCore grid;
};

TEST(GxGridSizes, AreInDialogUnitsWithOneLineRowsByDefault) {
    CGXGridCore grid;
    EXPECT_EQ(grid.GetRowCount(), 0u);
    EXPECT_EQ(grid.GetColCount(), 0u);
    grid.SetRowCount(3);
    grid.SetColCount(2);
    // Heights default to 8 and widths to 40. The last valid index equals the count, so row 3 has a
    // height, while row 4 and column 3 lie just outside and read as 0.
    EXPECT_EQ(grid.GetRowHeight(0), 8);
    EXPECT_EQ(grid.GetRowHeight(3), 8);
    EXPECT_EQ(grid.GetColWidth(2), 40);
    EXPECT_EQ(grid.GetRowHeight(4), 0);
    EXPECT_EQ(grid.GetColWidth(3), 0);
}

// One call of SetColWidth with an inclusive column range; `accepted` is whether the call must
// succeed.
struct SizeCase {
    ROWCOL first, last;
    int size;
    bool accepted;
};

class GxColumnWidths : public testing::TestWithParam<SizeCase> {};

TEST_P(GxColumnWidths, AreSetForTheRangeOfColumnsOrRefused) {
    CGXGridCore grid;
    grid.SetColCount(4);
    const SizeCase& c = GetParam();
    // BOOL is an integer type, so the comparison with FALSE turns the result into a bool that can
    // be matched with `accepted`.
    EXPECT_EQ(grid.SetColWidth(c.first, c.last, c.size, nullptr, 2, 0) != FALSE, c.accepted);
    for (ROWCOL col = 0; col <= 4; ++col) {
        // A refused call must leave each column at the default 40. For {2, 3, 10}, columns 2 and 3
        // read 10 and columns 0, 1 and 4 still read 40.
        const bool inRange = c.accepted && col >= c.first && col <= c.last;
        EXPECT_EQ(grid.GetColWidth(col), inRange ? c.size : 40) << "column " << col;
    }
}

// With four columns the highest index is 4, so {0, 5} is refused as a whole although 0 to 4 exist.
// A size of 0 is accepted and -1 is not.
INSTANTIATE_TEST_SUITE_P(Ranges, GxColumnWidths,
                         testing::Values(SizeCase{0, 4, 76, true}, SizeCase{2, 3, 10, true},
                                         SizeCase{0, 0, 0, true}, SizeCase{3, 2, 10, false},
                                         SizeCase{0, 5, 10, false}, SizeCase{1, 1, -1, false}),
                         [](const auto& info) {
                             const auto& c = info.param;
                             // Googletest needs a distinct name per case, so the three numbers
                             // together must differ between the entries.
                             return CaseName(c.first, c.last, c.size);
                         });

TEST(GxGridSizes, EachRowCanTakeItsOwnHeight) {
    CGXGridCore grid;
    grid.SetRowCount(3);
    const int heights[] = {16, 24};
    // With an array of heights, element 0 belongs to the first row of the range: row 1 takes 16
    // and row 2 takes 24. The array needs one element per row; the single size passed as 0 does
    // not show up in the result.
    ASSERT_TRUE(grid.SetRowHeight(1, 2, 0, heights));
    EXPECT_EQ(grid.GetRowHeight(1), 16);
    EXPECT_EQ(grid.GetRowHeight(2), 24);
    EXPECT_EQ(grid.GetRowHeight(3), 8);
}

// ---- storing and fetching ----

TEST_F(LabelledGrid, AStoreWithModifyTypeZeroReplacesTheCellsOwnStyle) {
    CGXStyle first;
    // The second style sets neither of these, so they would survive if the store merged the two
    // styles instead of replacing the first.
    first.SetTextColor(RGB(192, 192, 192)).SetUserAttribute(138, "2003");
    grid.SetStyleRange(CGXRange(1, 1), first);
    CGXStyle second;
    second.SetValue("new");
    // The third argument is the modify type and the last one the update flags.
    ASSERT_TRUE(grid.SetStyleRange(CGXRange(1, 1), second, 0, 0, 2));

    CGXStyle own;
    ASSERT_TRUE(grid.GetStyleRowCol(1, 1, own, 2, 0));
    EXPECT_EQ(own, second);
    EXPECT_FALSE(own.GetIncludeTextColor());
    // An attribute that is not set reads as an empty string.
    EXPECT_EQ(own.GetUserAttribute(138), "");
}

TEST_F(LabelledGrid, AFetchWithModifyTypeTwoGivesTheOwnStyleValueIncluded) {
    CGXStyle stored;
    stored.SetValue("15,5").SetControl(52519).SetEnabled(FALSE).SetUserAttribute(51014, "0.000000");
    grid.SetStyleRange(CGXRange(2, 3), stored);
    CGXStyle fetched;
    // The target starts with a value of its own and a read-only setting that the stored style
    // lacks. Equality afterwards shows that the fetch replaces the target rather than adding to
    // it.
    fetched.SetValue("left over").SetReadOnly(TRUE);
    ASSERT_TRUE(grid.GetStyleRowCol(2, 3, fetched, 2, 0));
    EXPECT_EQ(fetched, stored);
}

TEST_F(LabelledGrid, SetValueRangeChangesTheValueAndKeepsEverythingElse) {
    CGXStyle stored;
    stored.SetValue("old").SetTextColor(RGB(192, 192, 192)).SetUserAttribute(138, "2003");
    grid.SetStyleRange(CGXRange(1, 2), stored);
    // A double is stored as text in its shortest form, so 0.0 reads back as "0".
    ASSERT_TRUE(grid.SetValueRange(CGXRange(1, 2), 0.0, 0, 0, 2));
    CGXStyle own;
    grid.GetStyleRowCol(1, 2, own);
    EXPECT_EQ(own.GetValue(), "0");
    EXPECT_EQ(own.GetTextColor(), RGB(192, 192, 192));
    EXPECT_EQ(own.GetUserAttribute(138), "2003");
}

TEST_F(LabelledGrid, ARangeOfCellsIsStoredCellByCell) {
    CGXStyle style;
    style.SetValue("x");
    // The range is given as top, left, bottom, right: rows 1 to 2 and columns 2 to 3. The checks
    // read two opposite corners and then one cell to the left of the range and one below it.
    ASSERT_TRUE(grid.SetStyleRange(CGXRange(1, 2, 2, 3), style));
    EXPECT_EQ(grid.GetValueRowCol(1, 2), "x");
    EXPECT_EQ(grid.GetValueRowCol(2, 3), "x");
    EXPECT_EQ(grid.GetValueRowCol(1, 1), "1,1");
    EXPECT_EQ(grid.GetValueRowCol(3, 3), "3,3");
}

struct RefusedStoreCase {
    const char* name;
    CGXRange range;
    int modifyType;
};

// LabelledGrid already derives from testing::Test, so the parameter comes in through
// WithParamInterface. TestWithParam would bring in a second Test base.
class GxRefusedStores : public LabelledGrid,
                        public testing::WithParamInterface<RefusedStoreCase> {};

TEST_P(GxRefusedStores, ChangeNoCell) {
    const RefusedStoreCase& c = GetParam();
    CGXStyle style;
    style.SetValue("changed");
    // Both ways of storing must refuse the same ranges and modify types.
    EXPECT_FALSE(grid.SetStyleRange(c.range, style, c.modifyType));
    EXPECT_FALSE(grid.SetValueRange(c.range, "changed", c.modifyType));
    // The sweep covers the headers too. It matters most for the partly outside range, where rows 3
    // and 4 are valid and would show "changed" if the grid stored cells before checking the whole
    // range.
    for (ROWCOL r = 0; r <= 4; ++r) {
        for (ROWCOL col = 0; col <= 3; ++col) {
            EXPECT_EQ(grid.GetValueRowCol(r, col), Label(r, col));
        }
    }
}

// In a 4 x 3 grid, row 5 and column 4 are the first indexes outside. The last case has a valid
// cell, so its refusal can come only from modify type 1.
INSTANTIATE_TEST_SUITE_P(Cases, GxRefusedStores,
                         testing::Values(RefusedStoreCase{"RowBeyond", CGXRange(5, 1), 0},
                                         RefusedStoreCase{"ColumnBeyond", CGXRange(1, 4), 0},
                                         RefusedStoreCase{"PartlyOutside", CGXRange(3, 2, 5, 3), 0},
                                         RefusedStoreCase{"Reversed", CGXRange(3, 1, 2, 1), 0},
                                         RefusedStoreCase{"UnknownModifyType", CGXRange(1, 1), 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LabelledGrid, AFetchOutsideTheGridOrOfAnotherTypeLeavesTheStyleAlone) {
    CGXStyle style;
    style.SetValue("mine");
    EXPECT_FALSE(grid.GetStyleRowCol(5, 1, style, 2, 0));
    // Modify type 0 is valid for a store but not for a fetch, so this fails although the cell
    // exists.
    EXPECT_FALSE(grid.GetStyleRowCol(1, 1, style, 0, 0));
    EXPECT_EQ(style.GetValue(), "mine");
    // Reading a value or a composed style outside the grid is no error: it gives an empty value
    // and an empty style.
    EXPECT_EQ(grid.GetValueRowCol(9, 9), "");
    EXPECT_TRUE(grid.ComposedStyle(9, 9).IsEmpty());
}

// ---- the composed look ----

struct LookCase {
    ROWCOL row, col;
    const char* from; // which style the interior colour comes from
};

class GxComposedLook : public testing::TestWithParam<LookCase> {};

TEST_P(GxComposedLook, LaysTheOwnStyleOverTheBaseStyleOfItsPlace) {
    CGXGridCore grid;
    grid.SetRowCount(2);
    grid.SetColCount(2);
    // Each base style is read, changed and put back, so the settings not touched here stay in
    // force.
    CGXStyle standard = grid.StandardStyle();
    // The attribute is given as an integer and read back below as the text "1". The header styles
    // do not set it, so finding it in a header cell shows that the standard style lies beneath
    // them.
    standard.SetInterior(RGB(1, 1, 1)).SetUserAttribute(2, 1);
    grid.ChangeStandardStyle(standard, 0, 2, 0);
    CGXStyle rowHeader = grid.RowHeaderStyle();
    rowHeader.SetInterior(RGB(2, 2, 2));
    grid.ChangeRowHeaderStyle(rowHeader);
    CGXStyle colHeader = grid.ColHeaderStyle();
    colHeader.SetInterior(RGB(3, 3, 3));
    grid.ChangeColHeaderStyle(colHeader);
    CGXStyle own;
    own.SetInterior(RGB(4, 4, 4));
    grid.SetStyleRange(CGXRange(2, 2), own);

    const std::string from = GetParam().from;
    // Each layer has its own colour, so the colour found tells which layer won. A name other than
    // the three tested here, such as "own", selects the cell's own colour.
    const COLORREF expected = from == "standard" ? RGB(1, 1, 1)
                              : from == "row"    ? RGB(2, 2, 2)
                              : from == "column" ? RGB(3, 3, 3)
                                                 : RGB(4, 4, 4);
    const CGXStyle look = grid.ComposedStyle(GetParam().row, GetParam().col);
    EXPECT_EQ(look.GetInterior().GetColor(), expected);
    EXPECT_EQ(look.GetUserAttribute(2), "1"); // from the standard style everywhere
}

// The corner (0, 0) is in both headers and takes the column header style. Only (2, 2) has a style
// of its own, which wins over the standard one.
INSTANTIATE_TEST_SUITE_P(Places, GxComposedLook,
                         testing::Values(LookCase{1, 1, "standard"}, LookCase{1, 0, "row"},
                                         LookCase{2, 0, "row"}, LookCase{0, 1, "column"},
                                         LookCase{0, 0, "column"}, LookCase{2, 2, "own"}),
                         [](const auto& info) {
                             const auto& c = info.param;
                             return CaseName(c.row, c.col);
                         });

TEST(GxComposedLook, DataCellsAreEditableAndHeadersStaticByDefault) {
    CGXGridCore grid;
    grid.SetRowCount(1);
    grid.SetColCount(1);
    // The expected numbers are the default control ids: 52512 for a data cell, 52513 for both
    // kinds of header.
    EXPECT_EQ(grid.ComposedStyle(1, 1).GetControl(), 52512);
    EXPECT_EQ(grid.ComposedStyle(0, 1).GetControl(), 52513);
    EXPECT_EQ(grid.ComposedStyle(1, 0).GetControl(), 52513);
    EXPECT_EQ(grid.ComposedStyle(1, 1).GetTextColor(), RGB(0, 0, 0));
}

// ---- inserting and removing rows ----

struct RowChangeCase {
    const char* name;
    bool insert;
    // For an insertion the second number is how many rows to add; for a removal it is the last row
    // to remove, inclusive.
    ROWCOL from, countOrTo;
    bool accepted;
    std::vector<std::string> column1; // rows 0 to the new row count
};

class GxRowChanges : public LabelledGrid, public testing::WithParamInterface<RowChangeCase> {};

TEST_P(GxRowChanges, MoveTheOtherRowsWithTheirCells) {
    const RowChangeCase& c = GetParam();
    const BOOL result = c.insert ? grid.InsertRows(c.from, c.countOrTo, nullptr, 2, 0)
                                 : grid.RemoveRows(c.from, c.countOrTo, 2, 0);
    EXPECT_EQ(result != FALSE, c.accepted);
    EXPECT_EQ(Column(1), c.column1);
}

// Inserting at row 5 of four appends, while row 6 would leave a gap and is refused. Two rows
// inserted at 1 push "1,1" from row 1 to row 3. Removing 2 to 3 brings "4,1" up to row 2. Refused
// calls must leave the five original entries.
INSTANTIATE_TEST_SUITE_P(
    Cases, GxRowChanges,
    testing::Values(
        RowChangeCase{
            "InsertBeforeTheLast", true, 4, 1, true, {"0,1", "1,1", "2,1", "3,1", "", "4,1"}},
        RowChangeCase{
            "InsertTwoAtTheTop", true, 1, 2, true, {"0,1", "", "", "1,1", "2,1", "3,1", "4,1"}},
        RowChangeCase{
            "InsertAfterTheLast", true, 5, 1, true, {"0,1", "1,1", "2,1", "3,1", "4,1", ""}},
        RowChangeCase{"InsertAtTheHeader", true, 0, 1, false, {"0,1", "1,1", "2,1", "3,1", "4,1"}},
        RowChangeCase{"InsertBeyond", true, 6, 1, false, {"0,1", "1,1", "2,1", "3,1", "4,1"}},
        RowChangeCase{"InsertNone", true, 2, 0, false, {"0,1", "1,1", "2,1", "3,1", "4,1"}},
        RowChangeCase{"RemoveTheFirst", false, 1, 1, true, {"0,1", "2,1", "3,1", "4,1"}},
        RowChangeCase{"RemoveAMiddleOne", false, 3, 3, true, {"0,1", "1,1", "2,1", "4,1"}},
        RowChangeCase{"RemoveTheLast", false, 4, 4, true, {"0,1", "1,1", "2,1", "3,1"}},
        RowChangeCase{"RemoveTwo", false, 2, 3, true, {"0,1", "1,1", "4,1"}},
        RowChangeCase{"RemoveTheHeader", false, 0, 0, false, {"0,1", "1,1", "2,1", "3,1", "4,1"}},
        RowChangeCase{"RemoveBeyond", false, 5, 5, false, {"0,1", "1,1", "2,1", "3,1", "4,1"}},
        RowChangeCase{"RemoveReversed", false, 3, 2, false, {"0,1", "1,1", "2,1", "3,1", "4,1"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Row 2 starts at height 20. Inserting one row of height 12 at 2 pushes the 20 to row 3. Inserting
// another at 1 without heights gives it the default 8 and moves the 12 to row 3 and the 20 to row
// 4.
TEST_F(LabelledGrid, InsertedRowsTakeTheDefaultOrTheGivenHeights) {
    grid.SetRowHeight(2, 2, 20);
    const int heights[] = {12};
    grid.InsertRows(2, 1, heights);
    grid.InsertRows(1, 1);
    EXPECT_EQ(grid.GetRowHeight(1), 8);
    EXPECT_EQ(grid.GetRowHeight(3), 12);
    EXPECT_EQ(grid.GetRowHeight(4), 20);
}

TEST_F(LabelledGrid, TheRowCountDropsOrAddsRowsAtTheEnd) {
    grid.SetRowCount(2);
    EXPECT_EQ(Column(2), (std::vector<std::string>{"0,2", "1,2", "2,2"}));
    // Rows dropped by a lower count are gone for good: row 3 comes back empty, not as "3,2".
    grid.SetRowCount(3);
    EXPECT_EQ(Column(2), (std::vector<std::string>{"0,2", "1,2", "2,2", ""}));
}

// ---- change notification ----

TEST_F(LabelledGrid, ListenersAreToldOfChangesWithNonzeroUpdateFlags) {
    int told = 0;
    // The listener holds a reference to a local of this test, while the grid belongs to the
    // fixture and lives longer. The id returned here is what takes the listener off again.
    const GXListenerId id = grid.AddChangeListener([&](CGXGridCore& /*grid*/) { ++told; });
    grid.SetValueRange(CGXRange(1, 1), "quiet", 0, 0, 0);
    EXPECT_EQ(told, 0);
    grid.SetValueRange(CGXRange(1, 1), "loud", 0, 0, 2);
    EXPECT_EQ(told, 1);
    // Three more changes, each told once, bring the count from 1 to 4. The row calls pass no
    // flags, so their default must be nonzero.
    grid.SetStyleRange(CGXRange(1, 1), CGXStyle(), 0, 0, 2);
    grid.InsertRows(1, 1);
    grid.RemoveRows(1, 1);
    EXPECT_EQ(told, 4);
    grid.RemoveChangeListener(id);
    grid.SetValueRange(CGXRange(1, 1), "unheard");
    EXPECT_EQ(told, 4);
}

TEST(GxGridWnd, AChangeAsksTheWindowSystemToRedrawTheGrid) {
    // Declared before the grid, so it is destroyed after it.
    RecordingWindowSystem windows;
    CGXGridWnd grid;
    grid.SetRowCount(1);
    grid.SetColCount(1);
    // Drops what was recorded while the grid was set up, so the counts below come from the two
    // stores alone.
    windows.Clear();
    grid.SetValueRange(CGXRange(1, 1), "x", 0, 0, 0);
    EXPECT_EQ(windows.Invalidations(), 0);
    grid.SetValueRange(CGXRange(1, 1), "y", 0, 0, 2);
    EXPECT_EQ(windows.Invalidations(), 1);
}

// ---- the handle window ----

class CountingGrid : public CGXGridWnd {
public:
    // The count lives outside the object, because it is read after the grid is gone. The int must
    // outlive the grid.
    explicit CountingGrid(int* destroyed) : destroyed_(destroyed) {}
    ~CountingGrid() override { ++*destroyed_; }
    void OnGridInitialUpdate() override { ++initialUpdates; }
    int initialUpdates = 0;

private:
    int* destroyed_;
};

TEST(GxGridHandleWnd, OwnsTheAttachedGridAndShowsItOverItsClientArea) {
    int destroyed = 0;
    CountingGrid* grid = nullptr;
    {
        CGXGridHandleWnd handle;
        handle.MoveWindow(CRect(7, 66, 389, 176));
        EXPECT_EQ(handle.GetClassName(), "GXWnd");
        auto owned = std::make_unique<CountingGrid>(&destroyed);
        // Ownership moves to the handle on attaching, so this plain pointer is the test's way to
        // reach the grid. It is valid only as long as the handle keeps it.
        grid = owned.get();
        handle.AttachGrid(std::move(owned));
        EXPECT_EQ(handle.GetGrid(), grid);
        EXPECT_EQ(grid->GetHandleWnd(), &handle);
        EXPECT_EQ(grid->GetParent(), &handle);
        // The grid's rectangle is in its parent's client coordinates, so it starts at 0, 0. Its
        // size comes from the handle: 389 - 7 = 382 wide and 176 - 66 = 110 high.
        EXPECT_EQ(grid->GetWindowRect(), CRect(0, 0, 382, 110));
        CRect client;
        handle.GetClientRect(&client);
        EXPECT_EQ(client, CRect(0, 0, 382, 110));
        EXPECT_EQ(destroyed, 0);
    }
    // The end of the block destroyed the handle, and the grid with it, exactly once.
    EXPECT_EQ(destroyed, 1);
}

TEST(GxGridHandleWnd, InitializeRunsTheGridsInitialUpdateOnce) {
    int destroyed = 0;
    CGXGridHandleWnd handle;
    // With no grid attached there is nothing to initialise, and the call fails.
    EXPECT_FALSE(handle.Initialize());
    auto owned = std::make_unique<CountingGrid>(&destroyed);
    CountingGrid* grid = owned.get();
    handle.AttachGrid(std::move(owned));
    EXPECT_TRUE(handle.Initialize());
    // A repeated call still reports success but must not run the hook again.
    EXPECT_TRUE(handle.Initialize());
    EXPECT_EQ(grid->initialUpdates, 1);
    EXPECT_TRUE(handle.IsInitialized());
}

TEST(GxGridHandleWnd, AttachingAnotherGridReleasesTheFirstAndDetachingGivesItBack) {
    int destroyed = 0;
    CGXGridHandleWnd handle;
    handle.AttachGrid(std::make_unique<CountingGrid>(&destroyed));
    handle.AttachGrid(std::make_unique<CountingGrid>(&destroyed));
    // Both grids share one counter; 1 means the first was released while the second is still
    // alive.
    EXPECT_EQ(destroyed, 1);
    // Detaching hands ownership back to the caller and cuts the links both ways: the handle has no
    // grid or child left, and the grid has no parent.
    std::unique_ptr<CGXGridWnd> back = handle.DetachGrid();
    EXPECT_EQ(handle.GetGrid(), nullptr);
    EXPECT_EQ(back->GetParent(), nullptr);
    EXPECT_TRUE(handle.Children().empty());
    back.reset();
    EXPECT_EQ(destroyed, 2);
}

// ---- the library's end ----

TEST(GxLibrary, TerminateIsCountedWithItsApplicationData) {
    // The state belongs to the process and not to an object, so it is reset before the checks and
    // again at the end to leave nothing behind for other tests.
    GXResetTerminateState();
    EXPECT_FALSE(GXIsTerminated());
    int appData = 0;
    GXTerminate(&appData);
    EXPECT_TRUE(GXIsTerminated());
    EXPECT_EQ(GXTerminateCount(), 1);
    EXPECT_EQ(GXLastTerminatedAppData(), &appData);
    // A call without application data is counted like any other.
    GXTerminate(nullptr);
    EXPECT_EQ(GXTerminateCount(), 2);
    GXResetTerminateState();
    EXPECT_FALSE(GXIsTerminated());
}

} // namespace
