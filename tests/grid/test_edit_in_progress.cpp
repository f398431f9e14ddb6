// SPDX-License-Identifier: MIT
// An entry still being typed when the grid's rows or cells are written anew (a fill
// after Reset, adding or deleting a range) is discarded, so that a later commit cannot
// write it over the values shown.
#include <gtest/gtest.h>

#include <functional>

#include "support/grid_harness.h"
#include "support/recording_window_system.h"

namespace {

struct RewriteCase {
    const char* name;
    std::function<void(GridHarness&)> rewrite;
    ROWCOL row; // where the cell being edited's range is afterwards
};

class EditInProgress : public testing::TestWithParam<RewriteCase> {};

TEST_P(EditInProgress, IsDiscardedWhenTheGridIsRewritten) {
    const RewriteCase& c = GetParam();
    RecordingWindowSystem windows;
    GridHarness harness;
    ASSERT_EQ(harness.Fill(MakeTable(FiveRanges(CellOrigin::Own))), 1);
    ASSERT_TRUE(harness.Start(3, 3));
    harness.grid().SetEditText("777");

    c.rewrite(harness);

    EXPECT_FALSE(harness.grid().IsEditing());
    harness.grid().TransferCurrentCell(TRUE, 2, TRUE);
    EXPECT_EQ(harness.Text(c.row, 3), "10");
}

INSTANTIATE_TEST_SUITE_P(
    Rewrites, EditInProgress,
    testing::Values(
        RewriteCase{"Fill", [](GridHarness& h) { h.Fill(MakeTable(FiveRanges(CellOrigin::Own))); },
                    3},
        RewriteCase{"AddRange",
                    [](GridHarness& h) {
                        int count = 0;
                        ASSERT_EQ(h.grid().AddRange(&count), 1);
                    },
                    3},
        RewriteCase{"DeleteRange", [](GridHarness& h) { ASSERT_NE(h.grid().DeleteRange(1), 0); },
                    2}),
    [](const testing::TestParamInfo<RewriteCase>& info) { return info.param.name; });

} // namespace
