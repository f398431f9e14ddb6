// SPDX-License-Identifier: MIT
// Range validation: each error and warning with its exact text, the order of the checks,
// only the first error after the warnings before it, the zeros put into the grid, the
// temperature thresholds, continuity only above the threshold, and short lists; the pure
// check's findings, their kinds and cells, against what the dialog shows.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "support/grid_harness.h"
#include "support/recording_window_system.h"
#include "table/range_check.h"
#include "table/range_validation.h"

namespace {

using Cell = std::pair<ROWCOL, ROWCOL>;

// One table with all that validating it should show and change. The members with defaults come
// last, so that a case without zeros, a count or a locale can end at its result.
struct ValidationCase {
    const char* name;
    CriteriaKind kind;
    UnitsSystem units;
    std::vector<RangeRow> rows;
    // Warnings come in range order and at most one error follows them, because the check ends at
    // its first error.
    std::vector<std::string> messages; // every box shown, in order
    // 0 when the table is accepted, 1 when an error stops it. Warnings alone leave it at 0.
    int result;
    // Pairs of grid row and column, both as the grid counts them: {2, 3} is parameter A of range
    // 2, and {2, 4} its parameter B.
    std::vector<Cell> zeros = {}; // parameter cells set to 0
    // Set above the number of rows, this makes the table claim ranges that its lists do not hold,
    // as three rows with a count of 5 do.
    unsigned rangeCount = 0;      // 0: the number of rows
    // Decides how the limits and parameters are read as numbers: "1.115,5" is 1115.5 under de_DE,
    // while en_US writes it "1,115.5".
    const char* locale = "en_US";
};

// Five valid pressure ranges with row `index` replaced.
std::vector<RangeRow> Pressure(const std::vector<std::pair<int, RangeRow>>& changes) {
    // The index in a change counts from 0 but messages and cells count from 1, so a change at
    // index 2 shows up as range 3. Changing one limit can also break its match with the
    // neighbouring row, which is why some cases replace two rows to single out one error.
    std::vector<RangeRow> rows = FiveRanges();
    for (auto& [index, row] : changes) {
        rows[static_cast<std::size_t>(index)] = row;
    }
    return rows;
}

// Five valid temperature ranges from the default bottom of -460 DEG F.
std::vector<RangeRow> Temperature(const std::vector<std::pair<int, RangeRow>>& changes) {
    // Each row holds the lower limit, the upper limit, parameter A and parameter B. Each upper
    // limit equals the next lower one, and the last upper limit is empty, which is allowed, so the
    // unchanged table passes without a message.
    std::vector<RangeRow> rows = {{"-460", "100", "-100.0", "50"},
                                  {"100", "200", "0.0", "50"},
                                  {"200", "300", "0.0", "50"},
                                  {"300", "400", "0.0", "50"},
                                  {"400", "", "0.0", "50"}};
    for (auto& [index, row] : changes) {
        rows[static_cast<std::size_t>(index)] = row;
    }
    return rows;
}

// Covers more than an empty cell: text that is no number, the pressure blank value -100000000, a
// temperature more than one degree below the lowest, and a range with an entry missing from one of
// its lists all give this text.
std::string E1(int n) {
    return "ERROR! Range " + std::to_string(n) +
           " Lower Limit does not have a value specified. Please correct.";
}
// Not expected for the last range, whose upper limit may be empty. For temperature an upper limit
// below the lowest counts as missing too, without the one degree of leeway that the lower limit
// has.
std::string E2(int n) {
    return "ERROR! Range " + std::to_string(n) +
           " Upper Limit does not have a value specified. Please correct.";
}
// The last range is exempt: 315 to 300 in range 5 passes, while 15 to 10 in range 2 gives this
// text.
std::string E3(int n) {
    return "ERROR! Range " + std::to_string(n) +
           " Lower Limit is Greater than the Upper Limit. Please correct.";
}
// Unlike the two errors before it, this one holds for the last range as well: 315 to 315 in range
// 5 gives E4(5).
std::string E4(int n) {
    return "ERROR! Range " + std::to_string(n) +
           " Lower Limit and Upper Limit are equal. Please correct.";
}
// Here n is the range with the lower limit, so E5(2) sets range 2 against range 1. The two spaces
// before "Please" are part of the expected text.
std::string E5(int n) {
    return "ERROR! Range " + std::to_string(n) + " Lower Limit does not equal Range " +
           std::to_string(n - 1) + " Upper Limit.  Please correct.";
}
// Here n is the range with the upper limit, so E6(2) sets range 2 against range 3. A mismatch is
// normally met this way, at the earlier of the two ranges; E5 is what remains when the next lower
// limit is not above the threshold but the previous upper limit is.
std::string E6(int n) {
    return "ERROR! Range " + std::to_string(n) + " Upper Limit does not equal Range " +
           std::to_string(n + 1) + " Lower Limit.  Please correct.";
}
// Stands in for W2 and W3 together: a range with both parameters blank gives one box, not two.
std::string W1(int n) {
    return "WARNING! Parameters A and B for Range " + std::to_string(n) +
           " are blank and will be set to 0.";
}
// Also expected when the parameter holds the blank value of its kind, not just when the cell is
// empty.
std::string W2(int n) {
    return "WARNING! Parameter A for Range " + std::to_string(n) +
           " is blank and will be set to 0.";
}
// Text that is no number counts as blank as well: "x" in range 5 gives W3(5) and a 0 in its cell.
std::string W3(int n) {
    return "WARNING! Parameter B for Range " + std::to_string(n) +
           " is blank and will be set to 0.";
}

constexpr CriteriaKind P = CriteriaKind::Pressure;
constexpr CriteriaKind T = CriteriaKind::Temperature;

// Holds no state, so each case builds its own locale, window recorder, grid and table in the test
// body.
class RangeValidation : public testing::TestWithParam<ValidationCase> {};

// Runs each case twice: through the pure check, whose findings are compared with the expected
// boxes and cells, and then through the dialog's validation, whose boxes and grid changes must
// agree with the same expectations.
TEST_P(RangeValidation, ReportsWhatTheTableHoldsInTheSystemsWords) {
    const ValidationCase& c = GetParam();
    // Set before the table is made and checked, since the same text can be a number in one locale
    // and not in another.
    ScopedNumberLocale locale(c.locale);
    RecordingWindowSystem windows;
    GridHarness harness(c.kind, c.units);
    RangeTable table = MakeTable(c.rows);
    // Fills the grid while the count still matches the rows. The larger count is set afterwards,
    // so that just the validation meets ranges that are not there.
    harness.Fill(table);
    if (c.rangeCount != 0) {
        table.rangeCount = c.rangeCount;
    }

    // The pure check finds what the dialog then shows: its messages in the order of the
    // boxes, its cells to zero the ones set to 0.
    const RangeCheck check = CheckRanges(c.kind, table, harness.grid().minimumValue);
    std::vector<std::string> found;
    for (const RangeFinding& warning : check.warnings) {
        found.push_back(warning.message);
    }
    // Added last because the error box comes after the boxes of the warnings before it.
    if (check.error) {
        found.push_back(check.error->message);
    }
    EXPECT_EQ(found, c.messages);
    // Warnings do not make a table invalid: a case with just W1(2) expects both a valid check and
    // a result of 0.
    EXPECT_EQ(check.Valid(), c.result == 0);
    std::vector<Cell> toZero;
    for (const RangeCell& cell : check.cellsToZero) {
        // The pure check names a cell by range and column kind. The range number serves as the
        // grid row as it is, and GridColumn gives the column, 3 for parameter A and 4 for
        // parameter B.
        toZero.emplace_back(static_cast<ROWCOL>(cell.range), GridColumn(cell.column));
    }
    EXPECT_EQ(toZero, c.zeros);

    // Must follow the fill, for this call writes the zeros into the grid that the loops below read
    // back.
    EXPECT_EQ(ValidateRanges(c.kind, table, harness.grid()), c.result);
    EXPECT_EQ(windows.MessageBoxes(), c.messages);
    // Looks at all recorded events, not just the boxes, so that another kind of window call during
    // validation fails the test. Warnings and errors use the same box type, 0.
    for (const auto& event : windows.Events()) {
        EXPECT_EQ(event.kind, RecordingWindowSystem::Kind::MessageBox);
        EXPECT_EQ(event.type, 0u);
    }
    // Zeros where announced; every other parameter cell as the table filled it.
    for (ROWCOL row = 1; row <= c.rows.size() && row <= 5; ++row) {
        for (ROWCOL col = 3; col <= 4; ++col) {
            // Blank cells after the error must stay blank: in WarningsBeforeTheError range 1 gets
            // its zeros, the check ends at range 2, and the blank parameters of range 3 are
            // neither announced nor filled.
            const bool zeroed =
                std::find(c.zeros.begin(), c.zeros.end(), Cell{row, col}) != c.zeros.end();
            // Grid rows count from 1 and the case's rows from 0.
            const RangeRow& source = c.rows[row - 1];
            const std::string filled = col == 3 ? source.paramA : source.paramB;
            EXPECT_EQ(harness.Text(row, col), zeroed ? "0" : filled) << row << "," << col;
            // A cell set to 0 must have the same origin as one that was filled in, so the zero
            // counts as a local value.
            EXPECT_EQ(harness.Origin(row, col), OriginText(CellOrigin::Local)) << row << "," << col;
        }
    }
    // The table itself is never changed.
    EXPECT_EQ(ListTexts(table.paramA).size(), c.rows.size());
}

// Pressure limits are compared across a boundary above 0. With range 1 ending at 5 and range 2
// starting at 0, the next lower limit is not above 0, so range 1 passes and range 2 reports E5(2).
// With 115 against 120 range 2 reports E6(2). With 0 against -5 neither side is above 0 and
// nothing is reported. An empty lower limit in range 3 is not held against range 2 but reported as
// E1(3).
INSTANTIATE_TEST_SUITE_P(
    Pressure, RangeValidation,
    testing::Values(
        ValidationCase{"Valid", P, English, Pressure({}), {}, 0},
        ValidationCase{
            "FirstLowerEmpty", P, English, Pressure({{0, {"", "15", "10", "1"}}}), {E1(1)}, 1},
        ValidationCase{
            "LowerNotANumber", P, English, Pressure({{2, {"abc", "215", "10", "1"}}}), {E1(3)}, 1},
        ValidationCase{"LowerAtTheBlankValue",
                       P,
                       English,
                       Pressure({{1, {"-100000000", "115", "10", "1"}}}),
                       {E1(2)},
                       1},
        ValidationCase{
            "UpperEmpty", P, English, Pressure({{1, {"15", "", "10", "1"}}}), {E2(2)}, 1},
        ValidationCase{"LastUpperMayBeEmpty", P, English, Pressure({}), {}, 0},
        ValidationCase{"LowerAboveUpper",
                       P,
                       English,
                       Pressure({{1, {"15", "10", "10", "1"}}, {2, {"10", "215", "10", "1"}}}),
                       {E3(2)},
                       1},
        ValidationCase{"LastLowerAboveUpperIsAccepted",
                       P,
                       English,
                       Pressure({{4, {"315", "300", "10", "1"}}}),
                       {},
                       0},
        ValidationCase{"EqualLimits",
                       P,
                       English,
                       Pressure({{2, {"115", "115", "10", "1"}}, {3, {"115", "315", "10", "1"}}}),
                       {E4(3)},
                       1},
        ValidationCase{"EqualLimitsInTheLastRange",
                       P,
                       English,
                       Pressure({{4, {"315", "315", "10", "1"}}}),
                       {E4(5)},
                       1},
        ValidationCase{"LowerDiffersFromThePreviousUpper",
                       P,
                       English,
                       Pressure({{0, {"0", "5", "10", "1"}}, {1, {"0", "115", "10", "1"}}}),
                       {E5(2)},
                       1},
        ValidationCase{"UpperDiffersFromTheNextLower",
                       P,
                       English,
                       Pressure({{2, {"120", "215", "10", "1"}}}),
                       {E6(2)},
                       1},
        ValidationCase{"BoundaryAtOrBelowZeroIsNotCompared",
                       P,
                       English,
                       Pressure({{0, {"-10", "0", "10", "1"}}, {1, {"-5", "115", "10", "1"}}}),
                       {},
                       0},
        ValidationCase{"EmptyNextLowerFailsAtTheNextRange",
                       P,
                       English,
                       Pressure({{2, {"", "215", "10", "1"}}}),
                       {E1(3)},
                       1},
        ValidationCase{"OnlyTheFirstErrorIsReported",
                       P,
                       English,
                       Pressure({{1, {"15", "", "10", "1"}}, {3, {"", "315", "10", "1"}}}),
                       {E2(2)},
                       1},
        ValidationCase{"BothParametersBlank",
                       P,
                       English,
                       Pressure({{1, {"15", "115", "", ""}}}),
                       {W1(2)},
                       0,
                       {{2, 3}, {2, 4}}},
        ValidationCase{"ParameterABlank",
                       P,
                       English,
                       Pressure({{2, {"115", "215", "", "1"}}}),
                       {W2(3)},
                       0,
                       {{3, 3}}},
        ValidationCase{"ParameterBNotANumber",
                       P,
                       English,
                       Pressure({{4, {"315", "", "10", "x"}}}),
                       {W3(5)},
                       0,
                       {{5, 4}}},
        ValidationCase{"ParameterAtTheBlankValue",
                       P,
                       English,
                       Pressure({{0, {"0", "15", "-100000000", "1"}}}),
                       {W2(1)},
                       0,
                       {{1, 3}}},
        ValidationCase{
            "NegativeParameters", P, English, Pressure({{0, {"0", "15", "-100", "-15.5"}}}), {}, 0},
        ValidationCase{"WarningsBeforeTheError",
                       P,
                       English,
                       Pressure({{0, {"0", "15", "", ""}},
                                 {1, {"", "115", "10", "1"}},
                                 {2, {"115", "215", "", ""}}}),
                       {W1(1), E1(2)},
                       1,
                       {{1, 3}, {1, 4}}},
        ValidationCase{"NoWarningForTheRangeWithTheError",
                       P,
                       English,
                       Pressure({{1, {"15", "", "", ""}}}),
                       {E2(2)},
                       1},
        ValidationCase{"DigitGroupsAndLocalDecimals",
                       P,
                       English,
                       Pressure({{1, {"15", "1,115.5", "10", "1"}},
                                 {2, {"1115.5", "2,215", "10", "1"}},
                                 {3, {"2215", "3,315", "10", "1"}},
                                 {4, {"3,315.0", "", "10", "1"}}}),
                       {},
                       0},
        ValidationCase{"GermanNumbers",
                       P,
                       English,
                       Pressure({{1, {"15", "1.115,5", "10", "1"}},
                                 {2, {"1115,5", "2.215", "0,5", "1"}},
                                 {3, {"2215", "3.315", "10", "1"}},
                                 {4, {"3315,0", "", "10", "1"}}}),
                       {},
                       0,
                       {},
                       0,
                       "de_DE"},
        ValidationCase{"GermanMismatch",
                       P,
                       English,
                       Pressure({{1, {"15", "115,5", "10", "1"}}}),
                       {E6(2)},
                       1,
                       {},
                       0,
                       "de_DE"},
        ValidationCase{"ListsShorterThanTheCount",
                       P,
                       English,
                       {{"0", "15", "10", "1"}, {"15", "115", "10", "1"}, {"115", "215", "", "1"}},
                       {W2(3), E1(4)},
                       1,
                       {{3, 3}},
                       5},
        ValidationCase{"EmptyListsAfterARefusedRead", P, English, {}, {E1(1)}, 1, {}, 5}),
    [](const auto& info) { return std::string(info.param.name); });

// The lowest temperature replaces 0 as the threshold, -459.67 in English units and -273.15 in
// metric. A lower limit may lie one degree below it: -460.67 and -274.15 pass, -461 and -274.16 do
// not. An upper limit may not, so -459.68 fails except in the last range. The blank value differs
// too: -100000000 is an ordinary parameter here, and -500000000 counts as blank.
INSTANTIATE_TEST_SUITE_P(
    Temperature, RangeValidation,
    testing::Values(ValidationCase{"Valid", T, English, Temperature({}), {}, 0},
                    ValidationCase{"DefaultBottomPasses",
                                   T,
                                   English,
                                   Temperature({{0, {"-460.67", "100", "-100.0", "50"}}}),
                                   {},
                                   0},
                    ValidationCase{"LowerBelowTheLowestLessOne",
                                   T,
                                   English,
                                   Temperature({{0, {"-461", "100", "-100.0", "50"}}}),
                                   {E1(1)},
                                   1},
                    ValidationCase{"MetricLowerJustAtTheLimit",
                                   T,
                                   Metric,
                                   Temperature({{0, {"-274.15", "100", "-100.0", "50"}}}),
                                   {},
                                   0},
                    ValidationCase{"MetricLowerBelowTheLimit",
                                   T,
                                   Metric,
                                   Temperature({{0, {"-274.16", "100", "-100.0", "50"}}}),
                                   {E1(1)},
                                   1},
                    ValidationCase{"UpperBelowTheLowest",
                                   T,
                                   English,
                                   Temperature({{0, {"-460", "-459.68", "-100.0", "50"}},
                                                {1, {"-459.68", "200", "0.0", "50"}}}),
                                   {E2(1)},
                                   1},
                    ValidationCase{"LastUpperBelowTheLowestIsAccepted",
                                   T,
                                   English,
                                   Temperature({{4, {"400", "-459.68", "0.0", "50"}}}),
                                   {},
                                   0},
                    ValidationCase{"EmptyLowerIsMissing",
                                   T,
                                   English,
                                   Temperature({{2, {"", "300", "0.0", "50"}}}),
                                   {E1(3)},
                                   1},
                    ValidationCase{"ContinuityAboveTheLowest",
                                   T,
                                   English,
                                   Temperature({{0, {"-460", "-100", "-100.0", "50"}},
                                                {1, {"-200", "200", "0.0", "50"}}}),
                                   {E6(1)},
                                   1},
                    ValidationCase{"BoundaryAtTheLowestIsNotCompared",
                                   T,
                                   English,
                                   Temperature({{0, {"-460", "-459.67", "-100.0", "50"}},
                                                {1, {"-459.7", "200", "0.0", "50"}}}),
                                   {},
                                   0},
                    ValidationCase{"ParameterAtThePressureBlankValueIsANumber",
                                   T,
                                   English,
                                   Temperature({{1, {"100", "200", "-100000000", "50"}}}),
                                   {},
                                   0},
                    ValidationCase{"ParameterAtTheTemperatureBlankValue",
                                   T,
                                   English,
                                   Temperature({{1, {"100", "200", "0.0", "-500000000"}}}),
                                   {W3(2)},
                                   0,
                                   {{2, 4}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Each error's kind and the cells it names, for a user who is told where to look.
struct FindingCase {
    const char* name;
    std::vector<RangeRow> rows;
    // Tells the errors apart without their texts, which the cases above already compare.
    RangeFindingKind kind;
    // The range being checked when the error was found, counted from 1.
    int range;
    // An error about one limit names one cell; a comparison names both of its cells, in range
    // order and with the lower limit first inside one range.
    std::vector<RangeCell> cells;
};

class RangeCheckFindings : public testing::TestWithParam<FindingCase> {};

TEST_P(RangeCheckFindings, NameTheirKindAndCells) {
    const FindingCase& c = GetParam();
    // Passes the pressure threshold 0.0 itself, so the pure check runs here without a grid or a
    // window recorder.
    const RangeCheck check = CheckRanges(P, MakeTable(c.rows), 0.0);
    // Ends the test when there is no error, because the lines below read through the optional.
    ASSERT_TRUE(check.error.has_value());
    EXPECT_EQ(check.error->kind, c.kind);
    EXPECT_EQ(check.error->range, c.range);
    EXPECT_EQ(check.error->cells, c.cells);
}

constexpr RangeColumn Lo = RangeColumn::Lower;
constexpr RangeColumn Up = RangeColumn::Upper;

// Both continuity errors are found at range 2, but their cells differ. LowerNotPreviousUpper looks
// back and names the upper limit of range 1 and the lower limit of range 2; UpperNotNextLower
// looks ahead and names the upper limit of range 2 and the lower limit of range 3.
INSTANTIATE_TEST_SUITE_P(Errors, RangeCheckFindings,
                         testing::Values(FindingCase{"LowerMissing",
                                                     Pressure({{2, {"", "215", "10", "1"}}}),
                                                     RangeFindingKind::LowerMissing,
                                                     3,
                                                     {{3, Lo}}},
                                         FindingCase{"UpperMissing",
                                                     Pressure({{1, {"15", "", "10", "1"}}}),
                                                     RangeFindingKind::UpperMissing,
                                                     2,
                                                     {{2, Up}}},
                                         FindingCase{"LowerAboveUpper",
                                                     Pressure({{1, {"15", "10", "10", "1"}},
                                                               {2, {"10", "215", "10", "1"}}}),
                                                     RangeFindingKind::LowerAboveUpper,
                                                     2,
                                                     {{2, Lo}, {2, Up}}},
                                         FindingCase{"LimitsEqual",
                                                     Pressure({{4, {"315", "315", "10", "1"}}}),
                                                     RangeFindingKind::LimitsEqual,
                                                     5,
                                                     {{5, Lo}, {5, Up}}},
                                         FindingCase{"LowerNotPreviousUpper",
                                                     Pressure({{0, {"0", "5", "10", "1"}},
                                                               {1, {"0", "115", "10", "1"}}}),
                                                     RangeFindingKind::LowerNotPreviousUpper,
                                                     2,
                                                     {{1, Up}, {2, Lo}}},
                                         FindingCase{"UpperNotNextLower",
                                                     Pressure({{2, {"120", "215", "10", "1"}}}),
                                                     RangeFindingKind::UpperNotNextLower,
                                                     2,
                                                     {{2, Up}, {3, Lo}}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Shares its name with the fixture above without a clash: GoogleTest puts the instantiation's name
// before the parameterised suite, which becomes Errors/RangeCheckFindings.
TEST(RangeCheckFindings, WarningsNameTheirKindAndTheCellsToZero) {
    std::vector<RangeRow> rows = FiveRanges();
    // Blanks A in range 1, both parameters in range 2 and B in range 4. Range 3 stays complete, so
    // the third warning must name range 4 and not simply its own place in the list.
    rows[0].paramA = "";
    rows[1].paramA = "";
    rows[1].paramB = "";
    rows[3].paramB = "";
    const RangeCheck check = CheckRanges(P, MakeTable(rows), 0.0);
    EXPECT_TRUE(check.Valid());
    // Four blank cells give three warnings, since range 2 has one for both. The assertion ends the
    // test before a shorter list could be indexed.
    ASSERT_EQ(check.warnings.size(), 3u);
    EXPECT_EQ(check.warnings[0].kind, RangeFindingKind::ParamABlank);
    EXPECT_EQ(check.warnings[1].kind, RangeFindingKind::ParametersBlank);
    EXPECT_EQ(check.warnings[2].kind, RangeFindingKind::ParamBBlank);
    EXPECT_EQ(check.warnings[2].range, 4);
    // Range 2 has one warning but two cells here. The comparison also fixes the order: by range,
    // then A before B.
    const std::vector<RangeCell> zeros = {{1, RangeColumn::ParamA},
                                          {2, RangeColumn::ParamA},
                                          {2, RangeColumn::ParamB},
                                          {4, RangeColumn::ParamB}};
    EXPECT_EQ(check.cellsToZero, zeros);
}

// A range is read only when all four of its entries are there.
TEST(RangeValidationShortLists, ARangeMissingFromOneListIsReportedAsMissingItsLowerLimit) {
    RecordingWindowSystem windows;
    GridHarness harness;
    RangeTable table = MakeTable(FiveRanges());
    // Refills the list with the first three values, while the other three lists and the count
    // still hold five ranges.
    table.paramB.RemoveAll();
    for (const RangeRow& row : FiveRanges()) {
        if (table.paramB.GetLength() < 3) {
            table.paramB.AppendText(row.paramB.c_str(), 0);
        }
    }
    // Range 4 has its lower limit in the table, yet E1(4) is expected: without its parameter B the
    // whole range counts as not read.
    EXPECT_EQ(ValidateRanges(P, table, harness.grid()), 1);
    EXPECT_EQ(windows.MessageBoxes(), std::vector<std::string>{E1(4)});
    // The grid was not filled in this test, so an empty cell shows that no zero was written for
    // the missing parameter.
    EXPECT_EQ(harness.Text(4, 4), "");
}

// The same boundary below zero is compared for temperature but not for pressure.
TEST(RangeValidationThreshold, DiffersBetweenTheKinds) {
    RecordingWindowSystem windows;
    const std::vector<RangeRow> rows = {
        {"-460", "-100", "1", "1"}, {"-200", "200", "1", "1"}, {"200", "", "1", "1"}};
    GridHarness pressure(P, English, 3);
    GridHarness temperature(T, English, 3);
    // Neither -100 nor -200 is above 0, so for pressure the gap between ranges 1 and 2 goes
    // without a message.
    EXPECT_EQ(ValidateRanges(P, MakeTable(rows), pressure.grid()), 0);
    // Both values lie above the lowest temperature, so -100 is held against -200 and fails at
    // range 1.
    EXPECT_EQ(ValidateRanges(T, MakeTable(rows), temperature.grid()), 1);
    // One recorder serves both calls, so a single box also proves that the pressure check showed
    // none.
    EXPECT_EQ(windows.MessageBoxes(), std::vector<std::string>{E6(1)});
}

TEST(RangeValidationZeros, StayInTheGridAndAreNotAnnouncedAgain) {
    RecordingWindowSystem windows;
    GridHarness harness;
    std::vector<RangeRow> rows = FiveRanges();
    rows[0].paramA = "";
    rows[2].lower = "";
    harness.Fill(MakeTable(rows));
    // Range 1 is warned about and gets its zero before range 3 fails on its empty lower limit. The
    // failure does not take the zero back.
    EXPECT_EQ(ValidateRanges(P, MakeTable(rows), harness.grid()), 1);
    EXPECT_EQ(windows.MessageBoxes(), (std::vector<std::string>{W2(1), E1(3)}));

    // Forgets the boxes of the first run, so that the last comparison sees just those of the
    // second.
    windows.Clear();
    // Reads the table back from the grid, as a second attempt by the user would, instead of using
    // the rows that still hold the blank.
    RangeTable again = harness.Read();
    EXPECT_EQ(ListTexts(again.paramA)[0], "0");
    // Still 1, because the lower limit of range 3 is still empty; the zero mended just the
    // parameter of range 1.
    EXPECT_EQ(ValidateRanges(P, again, harness.grid()), 1);
    EXPECT_EQ(windows.MessageBoxes(), std::vector<std::string>{E1(3)});
}

TEST(RangeValidationZeros, AreZeroInTheLocaleOfTheUserToo) {
    // Comes before the grid is filled and validated, so that both happen under German number
    // rules.
    ScopedNumberLocale locale("de_DE");
    RecordingWindowSystem windows;
    GridHarness harness;
    std::vector<RangeRow> rows = FiveRanges();
    rows[1].paramB = "";
    harness.Fill(MakeTable(rows));
    EXPECT_EQ(ValidateRanges(P, MakeTable(rows), harness.grid()), 0);
    // A zero without decimals reads the same in either locale, so the cell must hold a plain "0"
    // and no form such as "0,0".
    EXPECT_EQ(harness.Text(2, 4), "0");
}

} // namespace
