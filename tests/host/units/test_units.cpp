// SPDX-License-Identifier: MIT
// The units service: the open flag, conversions of pressure and temperature, units texts
// matched ignoring case and blanks, and values left as they are for units it cannot convert.
#include <gtest/gtest.h>

#include "host/units/unit32.h"
#include "support/case_name.h"

namespace {

// This leaves room for floating-point rounding only, so a conversion factor rounded to a few
// decimals would fail.
constexpr double kTolerance = 1e-9;

// Runs one conversion the way the criteria load does, with a scratch buffer.
int Adjust(const char* from, const char* to, double value, double* result) {
    // The buffer holds a known text so that the check after the call shows whether the conversion
    // wrote into it. That check is an EXPECT because an ASSERT cannot be used in a function that
    // returns a value.
    char scratch[128] = "untouched";
    const int status = units_adjust(from, to, &value, result, scratch, "", "b");
    EXPECT_STREQ(scratch, "untouched");
    return status;
}

TEST(UnitsService, OpenSetsAndCloseClearsTheFlag) {
    // The flag belongs to the whole process, so the test first brings it to a known state.
    units_close();
    EXPECT_EQ(units_is_open(), 0);
    units_open();
    EXPECT_NE(units_is_open(), 0);
    // A second open followed by a single close must leave the service closed: it is a flag and not
    // a count of opens.
    units_open();
    EXPECT_NE(units_is_open(), 0);
    units_close();
    EXPECT_EQ(units_is_open(), 0);
}

struct ConversionCase {
    const char* from;
    const char* to;
    double value;
    double expected;
};

class UnitsConvert : public testing::TestWithParam<ConversionCase> {};

TEST_P(UnitsConvert, GivesTheValueInTheWantedUnits) {
    const ConversionCase& c = GetParam();
    // No row expects -1.0, so a result that was not written cannot pass for a converted one.
    double result = -1.0;
    EXPECT_EQ(Adjust(c.from, c.to, c.value, &result), 0);
    EXPECT_NEAR(result, c.expected, kTolerance) << c.value << " " << c.from << " in " << c.to;
}

INSTANTIATE_TEST_SUITE_P(
    Pressure, UnitsConvert,
    testing::Values(
        ConversionCase{"PSIG", "PSIA", 15.0, 29.696}, ConversionCase{"PSIG", "KPA", 0.0, 101.325},
        ConversionCase{"PSIA", "PSIG", 14.696, 0.0}, ConversionCase{"PSIA", "KPA", 14.696, 101.325},
        ConversionCase{"KPA", "PSIA", 101.325, 14.696}, ConversionCase{"KPAG", "KPA", 0.0, 101.325},
        ConversionCase{"KPA", "KPAG", 200.0, 98.675}, ConversionCase{"BAR", "KPA", 1.0, 100.0},
        ConversionCase{"BARG", "BAR", 0.0, 1.01325}, ConversionCase{"MPA", "KPA", 1.0, 1000.0},
        ConversionCase{"ATM", "PSIA", 1.0, 14.696}, ConversionCase{"ATM", "BARG", 1.0, 0.0},
        ConversionCase{"PA", "KPA", 101325.0, 101.325},
        ConversionCase{"PSIG", "BARG", -14.696, -1.01325},
        ConversionCase{"PSIA", "PSIA", 123.456, 123.456}),
    [](const auto& info) {
        const auto& c = info.param;
        return CaseName(c.from, c.to, c.value);
    });

// These scales differ by an offset as well as a factor, so the order of the steps counts: 50 DEG F
// is (50 - 32) * 5 / 9 = 10 DEG C. At -40 the two scales meet, which checks both directions. K to
// DEG R is a factor of 1.8 alone, and 32 DEG F is 32 + 459.67 = 491.67 DEG R.
INSTANTIATE_TEST_SUITE_P(Temperature, UnitsConvert,
                         testing::Values(ConversionCase{"DEG F", "DEG C", 50.0, 10.0},
                                         ConversionCase{"DEG F", "DEG C", -40.0, -40.0},
                                         ConversionCase{"DEG C", "DEG F", -40.0, -40.0},
                                         ConversionCase{"DEG C", "DEG F", 100.0, 212.0},
                                         ConversionCase{"DEG F", "DEG F", 50.0, 50.0},
                                         ConversionCase{"DEG C", "K", 0.0, 273.15},
                                         ConversionCase{"K", "DEG C", 0.0, -273.15},
                                         ConversionCase{"K", "DEG R", 100.0, 180.0},
                                         ConversionCase{"DEG R", "DEG F", 0.0, -459.67},
                                         ConversionCase{"DEG F", "DEG R", 32.0, 491.67},
                                         ConversionCase{"DEG F", "K", 32.0, 273.15}),
                         [](const auto& info) {
                             const auto& c = info.param;
                             return CaseName(c.from, c.to, c.value);
                         });

// Blanks and tabs are ignored at the ends of a name only; the one inside "DEG F" is part of it.
INSTANTIATE_TEST_SUITE_P(NamesIgnoreCaseAndBlanks, UnitsConvert,
                         testing::Values(ConversionCase{" psig ", "psia", 15.0, 29.696},
                                         ConversionCase{"Psig", "\tKpa\t", 0.0, 101.325},
                                         ConversionCase{"deg f", "Deg C", 50.0, 10.0},
                                         ConversionCase{"  DEG F", "DEG C  ", -40.0, -40.0},
                                         ConversionCase{"k", "deg c", 273.15, 0.0}),
                         [](const auto& info) {
                             const auto& c = info.param;
                             return CaseName(c.from, c.to, c.value);
                         });

struct UnchangedCase {
    const char* from;
    const char* to;
};

class UnitsLeaveUnchanged : public testing::TestWithParam<UnchangedCase> {};

// A nonzero status does not mean that the result is unset: the value is passed through, so a
// caller that ignores the status still holds the number in its old units. The comparison is exact
// because no arithmetic may touch it.
TEST_P(UnitsLeaveUnchanged, ResultIsTheValueAndStatusNonzero) {
    double result = -1.0;
    EXPECT_NE(Adjust(GetParam().from, GetParam().to, 42.5, &result), 0);
    EXPECT_EQ(result, 42.5);
}

// Null and empty names count as unknown, on either side. The last three rows show that inner
// blanks are neither added, merged nor removed: "DEGF", "DEG  F" with two blanks and "PSI A" match
// nothing.
INSTANTIATE_TEST_SUITE_P(UnknownUnits, UnitsLeaveUnchanged,
                         testing::Values(UnchangedCase{"FURLONG", "PSIA"},
                                         UnchangedCase{"PSIA", "XYZ"}, UnchangedCase{"", "PSIA"},
                                         UnchangedCase{"PSIA", ""}, UnchangedCase{nullptr, "DEG C"},
                                         UnchangedCase{"DEG F", nullptr},
                                         UnchangedCase{"DEGF", "DEG C"},
                                         UnchangedCase{"DEG  F", "DEG C"},
                                         UnchangedCase{"PSI A", "KPA"}),
                         [](const auto& info) {
                             const auto& c = info.param;
                             return CaseName(c.from, c.to);
                         });

// Both names are known here, but one is a pressure and the other a temperature, so knowing each
// name is not enough to convert.
INSTANTIATE_TEST_SUITE_P(AcrossKinds, UnitsLeaveUnchanged,
                         testing::Values(UnchangedCase{"PSIA", "DEG F"},
                                         UnchangedCase{"DEG C", "KPA"}, UnchangedCase{"K", "KPA"},
                                         UnchangedCase{"ATM", "K"}),
                         [](const auto& info) {
                             const auto& c = info.param;
                             return CaseName(c.from, c.to);
                         });

TEST(UnitsService, ConvertsWhetherOrNotOpen) {
    units_close();
    double closed = 0.0;
    EXPECT_EQ(Adjust("PSIG", "PSIA", 15.0, &closed), 0);
    units_open();
    double open = 0.0;
    EXPECT_EQ(Adjust("PSIG", "PSIA", 15.0, &open), 0);
    units_close();
    EXPECT_NEAR(closed, 29.696, kTolerance);
    // The flag must not influence the arithmetic, so the two results have to be identical and not
    // merely close.
    EXPECT_EQ(closed, open);
}

// Input and output may share one variable, so the value has to be read before the result is
// written. The scratch buffer may be null.
TEST(UnitsService, ResultMayBeTheValueItself) {
    double value = 15.0;
    EXPECT_EQ(units_adjust("PSIG", "PSIA", &value, &value, nullptr, "", "b"), 0);
    EXPECT_NEAR(value, 29.696, kTolerance);
}

TEST(UnitsService, MissingValueOrResultIsRefused) {
    double value = 1.0;
    EXPECT_NE(units_adjust("PSIG", "PSIA", &value, nullptr, nullptr, "", "b"), 0);
    double result = -1.0;
    EXPECT_NE(units_adjust("PSIG", "PSIA", nullptr, &result, nullptr, "", "b"), 0);
    // With no value there is nothing to pass through, so the result keeps what it held, unlike the
    // case of unknown units.
    EXPECT_EQ(result, -1.0);
}

} // namespace
