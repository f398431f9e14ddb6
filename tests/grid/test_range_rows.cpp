// SPDX-License-Identifier: MIT
// Adding and deleting ranges: the row inserted before the last range with its
// boundary and parameters, the limit of ten and the floor of two ranges, the inserted
// cells checked as numbers, the row removed with the gap closed by its position, and
// the origins that the changed cells keep.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/case_name.h"
#include "support/grid_harness.h"
#include "support/recording_window_system.h"
#include "table/range_validation.h"

namespace {

using Texts = std::vector<std::string>;

// The text colour of cells whose origin is Inherited.
constexpr COLORREF Grey = RGB(192, 192, 192);

// Every data text of the grid, row by row.
std::vector<Texts> AllRows(const GridHarness& harness, unsigned rows) {
    std::vector<Texts> all;
    for (ROWCOL row = 1; row <= rows; ++row) {
        // The texts are gathered by value, so a result taken before a call can be compared with
        // one taken after it.
        all.push_back(harness.RowTexts(row));
    }
    return all;
}

// ---- adding ----

TEST(AddRange, InsertsARangeBeforeTheLastUpToOneAboveItsLowerLimit) {
    // The last range starts at 315, so the new boundary is 315 + 1 = 316.000000. The new row 5
    // runs from 315 to that boundary, and the old last range moves to row 6, starts at the
    // boundary and stays open upwards.
    RecordingWindowSystem windows;
    GridHarness harness;
    harness.Fill(MakeTable(FiveRanges()));
    int count = 0;
    ASSERT_EQ(harness.grid().AddRange(&count), 1);
    EXPECT_EQ(count, 6);
    EXPECT_EQ(harness.grid().rangeCount, 6u);
    EXPECT_EQ(harness.grid().GetRowCount(), 6u);
    EXPECT_EQ(AllRows(harness, 6), (std::vector<Texts>{{"0", "15", "10", "1"},
                                                       {"15", "115", "10", "1"},
                                                       {"115", "215", "10", "1"},
                                                       {"215", "315", "10", "1"},
                                                       {"315", "316.000000", "10", "1"},
                                                       {"316.000000", "", "10", "1"}}));
    for (ROWCOL row = 1; row <= 6; ++row) {
        // The labels follow the row position, so the range that moved down must now read "Range
        // 6".
        EXPECT_EQ(harness.Text(row, 0), "Range " + std::to_string(row));
    }
    EXPECT_TRUE(harness.grid().CellsChangedSinceFill());
    // A successful add raises no message.
    EXPECT_TRUE(windows.Events().empty());
    // The result passes validation.
    EXPECT_EQ(ValidateRanges(CriteriaKind::Pressure, harness.Read(), harness.grid()), 0);
}

// Row 5 is the inserted one. It needs the same controls, minimum and type attribute as the rows
// that were laid out with the grid, or its entries would be treated differently from theirs.
TEST(AddRange, GivesTheNewRowTheCellsOfEveryOtherDataRow) {
    GridHarness harness(CriteriaKind::Temperature, Metric);
    harness.Fill(MakeTable(FiveRanges()));
    int count = 0;
    ASSERT_EQ(harness.grid().AddRange(&count), 1);
    for (ROWCOL col = 1; col <= 4; ++col) {
        CGXStyle own;
        harness.grid().GetStyleRowCol(5, col, own);
        EXPECT_EQ(own.GetControl(), col <= 2 ? GxControlSpinEdit : GxControlEdit);
        // Only the two limit columns carry a minimum; the parameter columns report an empty text
        // for it. The value differs from the one in the Temperature test without Metric, so the
        // new row has to follow the units chosen for the grid.
        EXPECT_EQ(own.GetUserAttribute(GxAttrSpinMinimum), col <= 2 ? "-273.150000" : "");
        EXPECT_EQ(own.GetUserAttribute(TypeAttribute), "1");
        // The attribute is absent altogether here, not present with a code for None. The read
        // turns that absence into the None code.
        EXPECT_FALSE(own.GetIncludeUserAttribute(OriginAttribute));
        EXPECT_TRUE(harness.Enabled(5, col));
    }
    EXPECT_FALSE(harness.Enabled(6, 2)); // the moved last range stays open upwards
}

class AddedRowEntries : public testing::TestWithParam<ROWCOL> {};

// The inserted row is checked column by column, as both its spin edits and its plain edits have to
// refuse "abc". The old text must stay, and exactly one warning may appear, since the whole list
// of warnings is compared.
TEST_P(AddedRowEntries, ThatAreNotNumbersAreRefusedAtEntry) {
    RecordingWindowSystem windows;
    GridHarness harness;
    harness.Fill(MakeTable(FiveRanges()));
    int count = 0;
    harness.grid().AddRange(&count);
    // Taken after the add, because the expected text depends on the column: 315, 316.000000, 10 or
    // 1.
    const std::string before = harness.Text(5, GetParam());
    EXPECT_FALSE(harness.Edit(5, GetParam(), "abc"));
    EXPECT_EQ(harness.Text(5, GetParam()), before);
    EXPECT_EQ(windows.GridWarnings(),
              Texts{"Value entered is not a valid number.  Please enter a numeric value."});
}

INSTANTIATE_TEST_SUITE_P(Columns, AddedRowEntries, testing::Values(1u, 2u, 3u, 4u),
                         CaseNameOfValue());

struct BoundaryCase {
    const char* locale;
    const char* lastLower;
    const char* boundary;
};

class AddRangeBoundary : public testing::TestWithParam<BoundaryCase> {};

TEST_P(AddRangeBoundary, IsTheLastLowerLimitPlusOneInTheLocalesForm) {
    // Declared ahead of the harness, so it exists before the grid is built and is destroyed after
    // it.
    ScopedNumberLocale locale(GetParam().locale);
    GridHarness harness;
    std::vector<RangeRow> rows = FiveRanges();
    rows[4].lower = GetParam().lastLower;
    harness.Fill(MakeTable(rows));
    int count = 0;
    ASSERT_EQ(harness.grid().AddRange(&count), 1);
    EXPECT_EQ(harness.Text(5, 2), GetParam().boundary);
    // The boundary is written twice, as the new row's upper limit and as the last row's lower
    // limit, so that the two ranges meet without a gap.
    EXPECT_EQ(harness.Text(6, 1), GetParam().boundary);
    // The new row's lower limit comes from the upper limit of the range above it and not from the
    // last range. With a last lower limit of "1,000" it is still 315.
    EXPECT_EQ(harness.Text(5, 1), "315");
}

// An empty text and "abc" count as 0 and give a boundary of 1.000000, so the add goes through
// instead of being refused.
INSTANTIATE_TEST_SUITE_P(Texts, AddRangeBoundary,
                         testing::Values(BoundaryCase{"en_US", "1,000", "1001.000000"},
                                         BoundaryCase{"en_US", "-0.5", "0.500000"},
                                         BoundaryCase{"en_US", "", "1.000000"},
                                         BoundaryCase{"en_US", "abc", "1.000000"},
                                         BoundaryCase{"de_DE", "1.000,5", "1001,500000"},
                                         BoundaryCase{"de_DE", "315", "316,000000"}),
                         [](const auto& info) {
                             const auto& c = info.param;
                             return CaseName(c.locale, c.lastLower);
                         });

// Inserting a row must not shift origins between ranges: entry 4, the new row, is the only one
// without an origin, and the last range takes its own along to entry 5.
TEST(AddRange, LeavesOriginsAsTheyWereAndTheNewRowWithoutOne) {
    GridHarness harness;
    harness.Fill(MakeTable(FiveRanges(CellOrigin::Inherited)));
    int count = 0;
    harness.grid().AddRange(&count);
    // This cell was given a new lower limit by the add and yet keeps Inherited. Only an entry made
    // by the user marks a cell as edited, not a value written by the grid.
    EXPECT_EQ(harness.Origin(6, 1), OriginText(CellOrigin::Inherited));
    EXPECT_EQ(harness.TextColor(6, 1), Grey);
    const RangeTable read = harness.Read();
    ASSERT_EQ(read.rangeCount, 6u);
    constexpr std::uint64_t I = OriginCode(CellOrigin::Inherited);
    constexpr std::uint64_t None = OriginCode(CellOrigin::None);
    EXPECT_EQ(ListData(read.lowerLimits), (std::vector<std::uint64_t>{I, I, I, I, None, I}));
    EXPECT_EQ(ListData(read.paramB), (std::vector<std::uint64_t>{I, I, I, I, None, I}));
}

TEST(AddRange, StopsAtTenRanges) {
    GridHarness harness;
    harness.Fill(MakeTable(FiveRanges()));
    int count = 0;
    // Five ranges plus five adds reach the limit of ten, and the next add must be refused.
    for (int i = 0; i < 5; ++i) {
        ASSERT_EQ(harness.grid().AddRange(&count), 1);
    }
    EXPECT_EQ(count, 10);
    const std::vector<Texts> before = AllRows(harness, 10);
    // A value that no add would store, so that a refused call which still wrote the count would be
    // noticed.
    count = -1;
    EXPECT_EQ(harness.grid().AddRange(&count), 0);
    EXPECT_EQ(count, -1);
    EXPECT_EQ(harness.grid().rangeCount, 10u);
    EXPECT_EQ(harness.grid().GetRowCount(), 10u);
    EXPECT_EQ(AllRows(harness, 10), before);
}

class AddRangeTooFew : public testing::TestWithParam<unsigned> {};

// The harness is built with 0 or 1 range. A new range goes between the last one and the one above
// it, which takes at least two. The refusal must leave the count, the rows, the caller's variable
// and the changed mark alone.
TEST_P(AddRangeTooFew, IsRefusedWithFewerThanTwoRanges) {
    GridHarness harness(CriteriaKind::Pressure, English, GetParam());
    int count = -1;
    EXPECT_EQ(harness.grid().AddRange(&count), 0);
    EXPECT_EQ(count, -1);
    EXPECT_EQ(harness.grid().rangeCount, GetParam());
    EXPECT_EQ(harness.grid().GetRowCount(), GetParam());
    EXPECT_FALSE(harness.grid().CellsChangedSinceFill());
}

INSTANTIATE_TEST_SUITE_P(Counts, AddRangeTooFew, testing::Values(0u, 1u), CaseNameOfValue());

// Two ranges are the smallest grid that can grow. Their parameters differ here, which shows that
// the new row copies 3 and 4 from the last range and not 1 and 2 from the one above. The boundary
// is 15 + 1 = 16.000000.
TEST(AddRange, WorksFromTwoRanges) {
    GridHarness harness(CriteriaKind::Pressure, English, 2);
    harness.Fill(MakeTable({{"0", "15", "1", "2"}, {"15", "", "3", "4"}}));
    int count = 0;
    ASSERT_EQ(harness.grid().AddRange(&count), 1);
    EXPECT_EQ(AllRows(harness, 3), (std::vector<Texts>{{"0", "15", "1", "2"},
                                                       {"15", "16.000000", "3", "4"},
                                                       {"16.000000", "", "3", "4"}}));
}

// The count is an optional result: with a null pointer the range is still added. The grid has not
// been filled either, so the add also works on rows as first laid out.
TEST(AddRange, AcceptsNoPlaceForTheCount) {
    GridHarness harness;
    EXPECT_EQ(harness.grid().AddRange(nullptr), 1);
    EXPECT_EQ(harness.grid().rangeCount, 6u);
}

// ---- deleting ----

struct DeleteCase {
    const char* name;
    CriteriaKind kind;
    int rangeNumber;
    std::vector<Texts> rows;         // afterwards
    ROWCOL disabledRow, disabledCol; // the cell the delete disabled; 0: none
};

class DeleteRanges : public testing::TestWithParam<DeleteCase> {};

// How the gap closes depends on the position. Deleting the first range sets the next lower limit
// to "0.0", and deleting the last empties the upper limit above it. In between, the range below is
// stretched down to the deleted lower limit: without 115 to 215, the range 215 to 315 becomes 115
// to 315.
TEST_P(DeleteRanges, RemoveTheRowAndCloseTheGapByItsPosition) {
    const DeleteCase& c = GetParam();
    GridHarness harness(c.kind);
    harness.Fill(MakeTable(FiveRanges(CellOrigin::Inherited)));
    // Success is any value other than 0, so callers should not compare the result with 1.
    EXPECT_NE(harness.grid().DeleteRange(c.rangeNumber), 0);
    EXPECT_EQ(harness.grid().rangeCount, 4u);
    EXPECT_EQ(harness.grid().GetRowCount(), 4u);
    EXPECT_EQ(AllRows(harness, 4), c.rows);
    for (ROWCOL row = 1; row <= 4; ++row) {
        EXPECT_EQ(harness.Text(row, 0), "Range " + std::to_string(row));
        for (ROWCOL col = 1; col <= 4; ++col) {
            // Values changed, origins and colours kept.
            EXPECT_EQ(harness.Origin(row, col), OriginText(CellOrigin::Inherited));
            // The limit rewritten to close the gap is covered too: it stays inherited and grey and
            // is not marked as edited.
            EXPECT_EQ(harness.TextColor(row, col), Grey);
        }
    }
    // Deleting a range in the middle leaves both end cells in place, so those cases carry 0 and
    // skip this check.
    if (c.disabledRow != 0) {
        EXPECT_FALSE(harness.Enabled(c.disabledRow, c.disabledCol));
    }
    EXPECT_TRUE(harness.grid().CellsChangedSinceFill());
}

// The filled table has "0" as its first lower limit, so "0.0" after deleting the first range is a
// text written by the delete and not one kept from the old row. Temperature gets the same text
// although its minimum lies below zero.
INSTANTIATE_TEST_SUITE_P(Positions, DeleteRanges,
                         testing::Values(DeleteCase{"First",
                                                    CriteriaKind::Pressure,
                                                    1,
                                                    {{"0.0", "115", "10", "1"},
                                                     {"115", "215", "10", "1"},
                                                     {"215", "315", "10", "1"},
                                                     {"315", "", "10", "1"}},
                                                    1,
                                                    1},
                                         DeleteCase{"FirstOfTemperature",
                                                    CriteriaKind::Temperature,
                                                    1,
                                                    {{"0.0", "115", "10", "1"},
                                                     {"115", "215", "10", "1"},
                                                     {"215", "315", "10", "1"},
                                                     {"315", "", "10", "1"}},
                                                    1,
                                                    1},
                                         DeleteCase{"Last",
                                                    CriteriaKind::Pressure,
                                                    5,
                                                    {{"0", "15", "10", "1"},
                                                     {"15", "115", "10", "1"},
                                                     {"115", "215", "10", "1"},
                                                     {"215", "", "10", "1"}},
                                                    4,
                                                    2},
                                         DeleteCase{"Middle",
                                                    CriteriaKind::Pressure,
                                                    3,
                                                    {{"0", "15", "10", "1"},
                                                     {"15", "115", "10", "1"},
                                                     {"115", "315", "10", "1"},
                                                     {"315", "", "10", "1"}},
                                                    0,
                                                    0},
                                         DeleteCase{"Second",
                                                    CriteriaKind::Pressure,
                                                    2,
                                                    {{"0", "15", "10", "1"},
                                                     {"15", "215", "10", "1"},
                                                     {"215", "315", "10", "1"},
                                                     {"315", "", "10", "1"}},
                                                    0,
                                                    0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Range 4 ended at 315 and has to become open upwards for the shortened table to pass. Neither the
// delete nor the validation may raise a message.
TEST(DeleteRange, OfTheLastLeavesATableThatValidationAccepts) {
    RecordingWindowSystem windows;
    GridHarness harness;
    harness.Fill(MakeTable(FiveRanges()));
    ASSERT_NE(harness.grid().DeleteRange(5), 0);
    EXPECT_EQ(ValidateRanges(CriteriaKind::Pressure, harness.Read(), harness.grid()), 0);
    EXPECT_TRUE(windows.Events().empty());
}

class DeleteRangeOutside : public testing::TestWithParam<int> {};

// Range numbers run from 1 to the count, so 0 and 6 are the nearest misses on either side of five
// ranges. A refusal must not set the changed mark.
TEST_P(DeleteRangeOutside, ChangesNothing) {
    GridHarness harness;
    harness.Fill(MakeTable(FiveRanges()));
    const std::vector<Texts> before = AllRows(harness, 5);
    EXPECT_EQ(harness.grid().DeleteRange(GetParam()), 0);
    EXPECT_EQ(harness.grid().rangeCount, 5u);
    EXPECT_EQ(harness.grid().GetRowCount(), 5u);
    EXPECT_EQ(AllRows(harness, 5), before);
    EXPECT_FALSE(harness.grid().CellsChangedSinceFill());
}

INSTANTIATE_TEST_SUITE_P(Numbers, DeleteRangeOutside, testing::Values(0, 6, -1, 100),
                         CaseNameOfValue());

// The add leaves 315 to 316.000000 in row 5 and the open range in row 6. Deleting range 5 lowers
// the follower's limit from 316.000000 back to 315, which restores the texts of the first fill.
TEST(DeleteRange, AfterAnAddRemovesTheAddedRangeAndMeetsTheNeighbours) {
    GridHarness harness;
    harness.Fill(MakeTable(FiveRanges()));
    int count = 0;
    harness.grid().AddRange(&count);
    ASSERT_NE(harness.grid().DeleteRange(5), 0);
    EXPECT_EQ(AllRows(harness, 5), (std::vector<Texts>{{"0", "15", "10", "1"},
                                                       {"15", "115", "10", "1"},
                                                       {"115", "215", "10", "1"},
                                                       {"215", "315", "10", "1"},
                                                       {"315", "", "10", "1"}}));
    // While there were six ranges this cell belonged to the added row and was enabled. Now it is
    // the open end of the last range again and has to be disabled.
    EXPECT_FALSE(harness.Enabled(5, 2));
}

} // namespace
