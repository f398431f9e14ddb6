// SPDX-License-Identifier: MIT
// Keeping a grid's current row in view: the first shown row every screen scrolls to, for
// rows of one height and of many, a view of any height, and a screen's scroll range.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/gridkit/gx_grid_core.h"
#include "platform/gridkit/gx_row_in_view.h"

namespace {

constexpr ROWCOL NoCurrentCell = 0;

struct RowInViewCase {
    const char* name;
    friend void PrintTo(const RowInViewCase& c, std::ostream* out) { *out << c.name; }
    std::vector<int> heights; // of data rows 1, 2, ...
    ROWCOL currentRow;
    GxShownRows shown;
    ROWCOL firstRow; // the first row that shows the current one
};

// Ten data rows of one line each.
const std::vector<int> TenLines(10, 1);

class RowInView : public testing::TestWithParam<RowInViewCase> {};

TEST_P(RowInView, ScrollsOnlyAsFarAsTheCurrentRowNeeds) {
    const RowInViewCase& c = GetParam();
    CGXGridCore grid;
    grid.SetRowCount(static_cast<ROWCOL>(c.heights.size()));
    grid.SetColCount(2);
    if (c.currentRow != NoCurrentCell) {
        ASSERT_TRUE(grid.SetCurrentCell(c.currentRow, 1));
    }
    int asked = 0;
    const GxRowHeight height = [&](ROWCOL row) {
        ++asked;
        EXPECT_GE(row, 1U) << "the header row is not part of the shown height";
        EXPECT_LE(row, c.heights.size());
        return row >= 1 && row <= c.heights.size() ? c.heights[row - 1] : 0;
    };
    EXPECT_EQ(GxFirstRowShowingCurrentCell(grid, c.shown, height), c.firstRow);
    if (c.currentRow == NoCurrentCell) {
        EXPECT_EQ(asked, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RowInView,
    testing::Values(
        RowInViewCase{"NoCurrentCellStays", TenLines, NoCurrentCell, {3, 10, 4}, 3},
        RowInViewCase{"NoCurrentCellIsKeptInTheRange", TenLines, NoCurrentCell, {12, 10, 4}, 10},
        RowInViewCase{"RowZeroIsNoFirstRow", TenLines, NoCurrentCell, {0, 10, 4}, 1},
        RowInViewCase{"ARangeOfNoneIsOneRow", TenLines, NoCurrentCell, {4, 0, 4}, 1},
        RowInViewCase{"RowInViewDoesNotScroll", TenLines, 5, {3, 10, 4}, 3},
        RowInViewCase{"FirstShownRowDoesNotScroll", TenLines, 3, {3, 10, 4}, 3},
        RowInViewCase{"LastShownRowDoesNotScroll", TenLines, 4, {1, 10, 4}, 1},
        RowInViewCase{"RowJustBelowScrollsOneRow", TenLines, 5, {1, 10, 4}, 2},
        RowInViewCase{"RowFarBelowEndsTheView", TenLines, 9, {1, 10, 4}, 6},
        RowInViewCase{"RowAboveComesFirst", TenLines, 2, {6, 10, 4}, 2},
        RowInViewCase{"TallRowsScrollByRows", {1, 1, 3, 1, 1}, 4, {1, 5, 4}, 3},
        RowInViewCase{"RowTallerThanTheViewShowsFromItsTop", {1, 1, 3, 1}, 3, {1, 4, 2}, 3},
        RowInViewCase{"NoHeightShowsTheRowFirst", TenLines, 5, {1, 10, 0}, 5},
        RowInViewCase{"StopsAtTheLastFirstRow", TenLines, 10, {1, 6, 2}, 6},
        RowInViewCase{"AFirstRowPastTheRangeComesBack", TenLines, 10, {9, 7, 4}, 7}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
