// SPDX-License-Identifier: MIT
// Criteria stored in one units system and opened in the other: the scripted user sees
// every value in the units the headers name, and an OK there followed by an open in the
// stored units gives every value back.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <regex>

#include "test_open_support.h"

namespace {

constexpr double PsiPerKpa = 14.696 / 101.325;

// The texts of the grid's cells in a transcript's dump, by row and column.
std::map<std::pair<int, int>, std::string> DumpedCells(const std::string& transcript) {
    static const std::regex cell(R"(^cell (\d+) (\d+) "([^"]*)\")");
    std::map<std::pair<int, int>, std::string> cells;
    for (const std::string& line : Lines(transcript)) {
        std::smatch match;
        if (std::regex_search(line, match, cell)) {
            cells[{std::stoi(match[1]), std::stoi(match[2])}] = match[3];
        }
    }
    return cells;
}

struct UnitsRoundTripCase {
    const char* label;
    const char* kindArgument; // of `open`
    const char* kindWord;     // of the attribute names
    const char* storedUnits;
    const char* storedIn;    // --units of the stored units
    const char* openedIn;    // --units of the first open
    const char* shownHeader; // the first open's lower-limit header
    std::vector<RangeTexts> ranges;
    double scale; // from the stored units to the first open's units
    double offset;
};

class OpenUnits : public OpenProgram, public testing::WithParamInterface<UnitsRoundTripCase> {};

TEST_P(OpenUnits, ValuesReadInTheHeadersUnitsAndSurviveAnOk) {
    const UnitsRoundTripCase& c = GetParam();
    temp.Reopen();
    StoreCriteria("Tank", c.kindWord, c.storedUnits, c.ranges);
    KvStore_Close();

    // The first open shows the stored values converted; the user sets B of range 4 to 1000.
    const ProgramResult first = Open({c.kindArgument, "--object", "Tank", "--units", c.openedIn},
                                     "dump\nedit 4 4 1000\nclick OK\n");
    ASSERT_EQ(first.exitCode, 0) << first.err;
    EXPECT_EQ(first.err, "");
    EXPECT_FALSE(HasLinesInOrder(first.out, {"refused: "})) << first.out;
    EXPECT_TRUE(HasLinesInOrder(first.out, {std::string("cell 0 1 \"") + c.shownHeader}));
    const auto shown = DumpedCells(first.out);
    for (int row = 1; row <= 5; ++row) {
        SCOPED_TRACE("range " + std::to_string(row));
        const RangeTexts& stored = c.ranges[row - 1];
        const double a = std::stod(stored.paramA);
        EXPECT_NEAR(std::stod(shown.at({row, 1})), c.scale * std::stod(stored.lower) + c.offset,
                    1e-6);
        EXPECT_EQ(std::stod(shown.at({row, 3})), a);
        // The design value of the operating value at the range's start is the same.
        const double lower = std::stod(stored.lower);
        const double storedDesign = lower * (1 + a / 100) + std::stod(stored.paramB);
        const double shownDesign =
            std::stod(shown.at({row, 1})) * (1 + a / 100) + std::stod(shown.at({row, 4}));
        EXPECT_NEAR(shownDesign, c.scale * storedDesign + c.offset, 1e-5);
    }
    EXPECT_TRUE(HasLinesInOrder(first.out, {"end: IDOK"}));

    // Opened in the stored units again, every value is back.
    const ProgramResult second =
        Open({c.kindArgument, "--object", "Tank", "--units", c.storedIn}, "dump\n");
    ASSERT_EQ(second.exitCode, 0) << second.err;
    const auto back = DumpedCells(second.out);
    const double precision = 0.5e-6 / c.scale + 0.5e-6 + 1e-9;
    for (int row = 1; row <= 5; ++row) {
        SCOPED_TRACE("range " + std::to_string(row));
        const RangeTexts& stored = c.ranges[row - 1];
        EXPECT_NEAR(std::stod(back.at({row, 1})), std::stod(stored.lower), precision);
        if (!stored.upper.empty()) {
            EXPECT_NEAR(std::stod(back.at({row, 2})), std::stod(stored.upper), precision);
        }
        EXPECT_EQ(std::stod(back.at({row, 3})), std::stod(stored.paramA));
        if (row != 4) {
            EXPECT_NEAR(std::stod(back.at({row, 4})), std::stod(stored.paramB), precision);
        }
    }
    const double a4 = std::stod(c.ranges[3].paramA);
    EXPECT_NEAR(std::stod(back.at({4, 4})), (1000 + c.offset * a4 / 100) / c.scale, precision);
}

INSTANTIATE_TEST_SUITE_P(StoredAndShown, OpenUnits,
                         testing::Values(UnitsRoundTripCase{"pressureInKpaOpenedInEnglish",
                                                            "pressure",
                                                            "PRESSURE",
                                                            "KPA",
                                                            "metric",
                                                            "english",
                                                            "Lower Limit (PSIA)",
                                                            {{"0", "500", "-100", "550"},
                                                             {"500", "1000", "10", "0"},
                                                             {"1000", "2000", "10", "0"},
                                                             {"2000", "4000", "5", "50"},
                                                             {"4000", "", "5", "50"}},
                                                            PsiPerKpa,
                                                            0.0},
                                         UnitsRoundTripCase{"temperatureInDegFOpenedInMetric",
                                                            "temperature",
                                                            "TEMPERATURE",
                                                            "DEG F",
                                                            "english",
                                                            "metric",
                                                            "Lower Limit (DEG C)",
                                                            {{"-20", "150", "-100", "150"},
                                                             {"150", "400", "0", "50"},
                                                             {"400", "650", "0", "50"},
                                                             {"650", "900", "10", "25"},
                                                             {"900", "", "0", "50"}},
                                                            5.0 / 9.0,
                                                            -160.0 / 9.0}),
                         [](const testing::TestParamInfo<UnitsRoundTripCase>& info) {
                             return info.param.label;
                         });

} // namespace
