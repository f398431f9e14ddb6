// SPDX-License-Identifier: MIT
// Dialog units on the terminal: four to a column and eight to a line, rounded, so that
// the criteria dialog is 99 columns by 23 lines and its controls keep their places.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/terminal/terminal_layout.h"

namespace {

struct PlaceCase {
    const char* name;
    friend void PrintTo(const PlaceCase& c, std::ostream* out) { *out << c.name; }
    CRect units;
    CCellRect cells;
    int line;
};

class TerminalPlaces : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(TerminalPlaces, MapDialogUnitsToCells) {
    EXPECT_EQ(DialogUnitsToCells(GetParam().units), GetParam().cells);
    EXPECT_EQ(ControlLine(GetParam().units), GetParam().line);
}

// Lets the table give position and size, while CRect takes edges: 7, 7, 50, 14 becomes 7, 7, 57,
// 21. The Reversed case swaps those same edges and must give the same cells.
CRect Place(LONG x, LONG y, LONG width, LONG height) {
    return CRect(x, y, x + width, y + height);
}

INSTANTIATE_TEST_SUITE_P(
    CriteriaDialog, TerminalPlaces,
    ::testing::Values(PlaceCase{"OkButton", Place(7, 7, 50, 14), {2, 1, 12, 2}, 2},
                      PlaceCase{"CancelButton", Place(65, 7, 50, 14), {16, 1, 13, 2}, 2},
                      PlaceCase{"AddButton", Place(7, 26, 50, 14), {2, 3, 12, 2}, 4},
                      // 382 units hold five columns of 76 units: 95 cells, 19 each.
                      PlaceCase{"Grid", Place(7, 66, 382, 110), {2, 8, 95, 14}, 15},
                      PlaceCase{"Picture", Place(125, 27, 149, 34), {31, 3, 38, 5}, 6},
                      PlaceCase{"DesignLegend", Place(279, 35, 70, 8), {70, 4, 17, 1}, 5},
                      PlaceCase{"OperatingLegend", Place(279, 45, 79, 8), {70, 6, 20, 1}, 6},
                      PlaceCase{"RangeEdit", Place(55, 7, 11, 14), {14, 1, 3, 2}, 2},
                      PlaceCase{"RangeSpin", Place(66, 7, 11, 14), {17, 1, 2, 2}, 2},
                      PlaceCase{"RangeLabel", Place(7, 10, 47, 8), {2, 1, 12, 1}, 2},
                      PlaceCase{"Reversed", CRect(57, 21, 7, 7), {2, 1, 12, 2}, 2},
                      PlaceCase{"TooSmallForACell", Place(0, 0, 1, 1), {0, 0, 1, 1}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

struct SizeCase {
    const char* name;
    friend void PrintTo(const SizeCase& c, std::ostream* out) { *out << c.name; }
    int width;
    int height;
    CCellSize cells;
};

class TerminalDialogSizes : public ::testing::TestWithParam<SizeCase> {};

// The frame adds nothing to the rounded size: 396 by 183 units give 99 by 23. A tiny dialog is
// held at 4 by 3 cells.
TEST_P(TerminalDialogSizes, IncludeTheFrame) {
    EXPECT_EQ(DialogCellSize(GetParam().width, GetParam().height), GetParam().cells);
}

INSTANTIATE_TEST_SUITE_P(Dialogs, TerminalDialogSizes,
                         ::testing::Values(SizeCase{"Criteria", 396, 183, {99, 23}},
                                           SizeCase{"DeleteRange", 123, 50, {31, 6}},
                                           SizeCase{"Test", 107, 29, {27, 4}},
                                           SizeCase{"Tiny", 1, 1, {4, 3}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Two units are half a column and four are half a line. The negative values matter because adding
// half and dividing as integers would turn -2 into 0, not -1.
TEST(TerminalPlaces, RoundHalvesAwayFromZero) {
    EXPECT_EQ(DialogUnitsToColumn(2), 1);
    EXPECT_EQ(DialogUnitsToColumn(1), 0);
    EXPECT_EQ(DialogUnitsToLine(4), 1);
    EXPECT_EQ(DialogUnitsToLine(3), 0);
    EXPECT_EQ(DialogUnitsToColumn(-2), -1);
    EXPECT_EQ(DialogUnitsToColumn(-1), 0);
}

} // namespace
