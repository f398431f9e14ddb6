// SPDX-License-Identifier: MIT
// The table of kinds: attribute names, units texts and lowest values by kind and units;
// the fixed number texts of the range table.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "criteria/criteria_kind.h"
#include "criteria/number_text.h"
#include "host/text/kv_inter_util.h"
#include "support/case_name.h"

// Checks the lookups by kind and the formatting of numbers against rows of expected texts. Four
// parameterized suites each pass a row's inputs to one or two functions and compare the results
// exactly. Two further tests compare FormatFixed with std::to_chars over many values and try a
// very large one. Formatting without a given decimal symbol depends on the locale in force, so the
// one test that changes the locale ends with en_US set.
struct AttributeNameCase {
    CriteriaKind kind;
    RangeColumn column;
    int range;
    const char* name;
};

class AttributeNames : public testing::TestWithParam<AttributeNameCase> {};

TEST_P(AttributeNames, PrefixEndsInOneBlankBeforeTheRangeNumber) {
    const AttributeNameCase& c = GetParam();
    EXPECT_EQ(RangeAttributeName(c.kind, c.column, c.range), c.name);
}

INSTANTIATE_TEST_SUITE_P(
    BothKinds, AttributeNames,
    testing::Values(AttributeNameCase{CriteriaKind::Pressure, RangeColumn::Lower, 3,
                                      "DESIGN PRESSURE LOWER LIMIT RANGE 3"},
                    AttributeNameCase{CriteriaKind::Pressure, RangeColumn::Upper, 1,
                                      "DESIGN PRESSURE UPPER LIMIT RANGE 1"},
                    AttributeNameCase{CriteriaKind::Pressure, RangeColumn::ParamA, 5,
                                      "DESIGN PRESSURE PARAMETER A RANGE 5"},
                    AttributeNameCase{CriteriaKind::Pressure, RangeColumn::ParamB, 10,
                                      "DESIGN PRESSURE PARAMETER B RANGE 10"},
                    AttributeNameCase{CriteriaKind::Temperature, RangeColumn::Lower, 2,
                                      "DESIGN TEMPERATURE LOWER LIMIT RANGE 2"},
                    AttributeNameCase{CriteriaKind::Temperature, RangeColumn::Upper, 4,
                                      "DESIGN TEMPERATURE UPPER LIMIT RANGE 4"},
                    AttributeNameCase{CriteriaKind::Temperature, RangeColumn::ParamA, 1,
                                      "DESIGN TEMPERATURE PARAMETER A RANGE 1"},
                    AttributeNameCase{CriteriaKind::Temperature, RangeColumn::ParamB, 5,
                                      "DESIGN TEMPERATURE PARAMETER B RANGE 5"}),
    [](const auto& info) {
        // gtest needs a different name for each row of a suite, so a new row must differ from the
        // others in at least one of these three fields.
        const auto& c = info.param;
        return CaseName(c.kind, c.column, c.range);
    });

struct UnitsCase {
    CriteriaKind kind;
    UnitsSystem units;
    const char* text;
    double lowest;
};

class UnitsByCode : public testing::TestWithParam<UnitsCase> {};

// Codes 2 and -1 give the same answers as 1, so the choice is a test against zero, not a
// comparison with one metric code.
TEST_P(UnitsByCode, AnyNonzeroCodeSelectsTheMetricTexts) {
    const UnitsCase& c = GetParam();
    EXPECT_STREQ(UnitsText(c.kind, c.units), c.text);
    EXPECT_EQ(LowestValue(c.kind, c.units), c.lowest);
}

INSTANTIATE_TEST_SUITE_P(Codes, UnitsByCode,
                         testing::Values(UnitsCase{CriteriaKind::Pressure, 0, "PSIA", 0.0},
                                         UnitsCase{CriteriaKind::Pressure, 1, "KPA", 0.0},
                                         UnitsCase{CriteriaKind::Pressure, 2, "KPA", 0.0},
                                         UnitsCase{CriteriaKind::Temperature, 0, "DEG F", -459.67},
                                         UnitsCase{CriteriaKind::Temperature, 1, "DEG C", -273.15},
                                         UnitsCase{CriteriaKind::Temperature, 2, "DEG C", -273.15},
                                         UnitsCase{CriteriaKind::Temperature, -1, "DEG C",
                                                   -273.15}),
                         [](const auto& info) {
                             const auto& c = info.param;
                             return CaseName(c.kind, c.units);
                         });

struct FixedCase {
    double value;
    const char* text;
};

class FixedText : public testing::TestWithParam<FixedCase> {};

// Six decimals round small values away: 1e-7 becomes 0.000000, while 1e20 keeps all 21 digits
// before the point.
TEST_P(FixedText, IsThePrintfFixedFormWithSixDecimals) {
    EXPECT_EQ(FormatFixed(GetParam().value).str(), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Values, FixedText,
                         testing::Values(FixedCase{15.0, "15.000000"},
                                         FixedCase{-459.67, "-459.670000"},
                                         FixedCase{0.0, "0.000000"}, FixedCase{29.696, "29.696000"},
                                         FixedCase{1e-7, "0.000000"},
                                         FixedCase{1e20, "100000000000000000000.000000"}),
                         [](const auto& info) {
                             const auto& c = info.param;
                             return CaseName(c.value);
                         });

struct LocalizedFixedCase {
    double value;
    const char* decimalSymbol;
    const char* text;
};

class LocalizedFixedText : public testing::TestWithParam<LocalizedFixedCase> {};

// Only the decimal symbol changes: 1.5 with a comma gives 1,500000, and no grouping marks appear
// even in 1e20. The symbol is a string because it can take more than one byte. Infinity has no
// decimal part and stays inf.
TEST_P(LocalizedFixedText, IsTheFixedFormWithTheLocalesDecimalSymbol) {
    EXPECT_EQ(LocalizedFixed(GetParam().value, GetParam().decimalSymbol).str(), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Values, LocalizedFixedText,
    testing::Values(LocalizedFixedCase{15.0, ".", "15.000000"},
                    LocalizedFixedCase{1.5, ",", "1,500000"},
                    LocalizedFixedCase{-459.67, ",", "-459,670000"},
                    LocalizedFixedCase{1e20, ",", "100000000000000000000,000000"},
                    // the Arabic decimal separator, two bytes in UTF-8
                    LocalizedFixedCase{2.25, "\xd9\xab",
                                       "2\xd9\xab"
                                       "250000"},
                    LocalizedFixedCase{std::numeric_limits<double>::infinity(), ",", "inf"}),
    [](const auto& info) {
        const auto& c = info.param;
        return CaseName(c.value, c.decimalSymbol);
    });

TEST(LocalizedFixedText, WithoutASymbolFollowsTheLocaleInForce) {
    ASSERT_TRUE(KvInterUtil_SetLocale("de_DE", nullptr));
    EXPECT_EQ(LocalizedFixed(-1.25).str(), "-1,250000");
    // The locale stays in force after the test, so this line also puts back en_US for those that
    // follow.
    KvInterUtil_SetLocale("en_US", nullptr);
    EXPECT_EQ(LocalizedFixed(-1.25).str(), "-1.250000");
}

// The text as the C++ library writes it, to compare with.
std::string LibraryFixedText(double value) {
    // The longest fixed text of a finite double has a sign, 309 digits, the point and six
    // decimals, 317 characters in all, so 400 are enough.
    char buffer[400];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
    // to_chars writes no ending null, so the string is built from the start and the returned end.
    return std::string(buffer, result.ptr);
}

// Values of every magnitude and sign, those a table holds (whole millionths, typed
// decimals) and those next to a half millionth, where the rounding is decided.
TEST(FixedText, IsWhatTheLibraryWritesForManyValues) {
    // A fixed seed gives the same sequence on each run with the same library, so a failing value
    // turns up again.
    std::mt19937_64 random(20261222);
    // Picked by hand: negative zero, whose sign the library keeps as -0.000000, values at or near
    // a half millionth, and large ones such as 1e9 and 1e15.
    std::vector<double> values = {
        -0.0, 5e-7, -5e-7, 4.9999999999e-7, 0.0000015, 2.5e-6, 999999999.9999995,
        1e9,  -1e9, 1e15,  123456.7890125};
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    for (int i = 0; i < 20000; ++i) {
        // The exponent runs from -9 to 14 and starts over, so i = 0 gives sizes up to 1e-9 and i =
        // 23 sizes up to 1e14.
        const double magnitude = std::pow(10.0, static_cast<double>(i % 24) - 9.0);
        values.push_back(unit(random) * magnitude);
        // Typed decimals, and a half millionth beside them.
        const double typed = std::round(unit(random) * 1e7) / 1000.0;
        // typed has at most three decimals and stays within 10000 either way: 0.1234567 from unit
        // becomes 1234567 and then 1234.567.
        values.push_back(typed);
        values.push_back(typed + 5e-7);
        // The next double towards zero from the half, for example from 1234.5670005, where a
        // rounding that loses the last bits could go the other way.
        values.push_back(std::nextafter(typed + 5e-7, 0.0));
    }
    for (const double value : values) {
        ASSERT_EQ(FormatFixed(value).str(), LibraryFixedText(value)) << value;
    }
}

TEST(FixedText, ValuesOfAnyMagnitudeFormatWhole) {
    const CString text = FormatFixed(1e300);
    // 1e300 has 301 digits before the point; the point and six zeros add 7.
    EXPECT_EQ(text.GetLength(), 301 + 7);
    // Only the first digits are compared, as the double nearest 1e300 is not exactly a 1 with 300
    // zeros.
    EXPECT_EQ(text.str().substr(0, 2), "10");
    EXPECT_EQ(text.str().substr(text.str().size() - 7), ".000000");
}
