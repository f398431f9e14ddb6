// SPDX-License-Identifier: MIT
// The base's number texts on their own: the shortest text of a number reads back as the
// same number, and a number text in a locale's form is taken apart where its parts lie.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "base/number_scan.h"
#include "base/number_text.h"
#include "support/case_name.h"

namespace {

class ShortestNumberText : public testing::TestWithParam<double> {};

// The text is read back as a US number whatever the value's size, and must give exactly the same
// double, with no tolerance.
TEST_P(ShortestNumberText, ReadsBackAsTheSameNumber) {
    const double number = GetParam();
    const std::string text = AfxShortestNumberText(number);
    const std::optional<double> read = ReadUSNumber(text);
    ASSERT_TRUE(read.has_value()) << text;
    EXPECT_EQ(*read, number) << text;
    // The sign needs its own check because -0.0 == 0.0 holds, so a lost minus sign on zero would
    // pass the comparison above.
    EXPECT_EQ(std::signbit(*read), std::signbit(number)) << text;
}

// Besides everyday numbers, the values cover both zeros, fractions without an exact binary form
// (0.1 and 1.0 / 3.0) and the limits of double down to its smallest subnormal, where a digit too
// few would change the number.
INSTANTIATE_TEST_SUITE_P(Numbers, ShortestNumberText,
                         testing::Values(0.0, -0.0, 15.0, 29.696, -459.67, 0.1, 1.0 / 3.0, 1e21,
                                         1e-7, std::numeric_limits<double>::max(),
                                         std::numeric_limits<double>::lowest(),
                                         std::numeric_limits<double>::denorm_min(),
                                         std::numeric_limits<double>::min()),
                         CaseNameOfValue());

// Where the parts of a number text lie, by the decimal and group symbols of a locale.
struct ScanCase {
    // Begin and end are byte offsets into the text, with the end one past the part. In "-1.234,5"
    // the integral part is 1 to 6, group symbol included, although integralDigits is "1234"; the
    // fraction is 7 to 8. An absent exponent is an empty span where the number ends, here 8 to 8.
    const char* name;
    const char* text;
    const char* decimalSymbol;
    const char* groupSymbol;
    bool negative;
    const char* integralDigits;
    std::size_t integralBegin, integralEnd;
    bool hasDecimalSymbol;
    std::size_t fractionBegin, fractionEnd;
    // The exponent span includes its letter and sign but not blanks after it: in " 2,5e-3 " it is
    // 4 to 7, and the blank at 7 is left out.
    std::size_t exponentBegin, exponentEnd;
};

class NumberTextScan : public testing::TestWithParam<ScanCase> {};

TEST_P(NumberTextScan, FindsEachPart) {
    const ScanCase& c = GetParam();
    const std::optional<NumberTextParts> parts =
        ScanNumberText(c.text, c.decimalSymbol, {c.groupSymbol});
    // Has to be an assertion that stops the test, since the lines below dereference the result.
    ASSERT_TRUE(parts.has_value()) << c.text;
    EXPECT_EQ(parts->negative, c.negative);
    EXPECT_EQ(parts->integralDigits, c.integralDigits);
    EXPECT_EQ(parts->integralBegin, c.integralBegin);
    EXPECT_EQ(parts->integralEnd, c.integralEnd);
    EXPECT_EQ(parts->hasDecimalSymbol, c.hasDecimalSymbol);
    // Without a decimal symbol the fraction offsets are not compared, so the zeros given for "+42"
    // are only fillers.
    if (c.hasDecimalSymbol) {
        EXPECT_EQ(parts->fractionBegin, c.fractionBegin);
        EXPECT_EQ(parts->fractionEnd, c.fractionEnd);
    }
    EXPECT_EQ(parts->exponentBegin, c.exponentBegin);
    EXPECT_EQ(parts->exponentEnd, c.exponentEnd);
}

INSTANTIATE_TEST_SUITE_P(Texts, NumberTextScan,
                         testing::Values(ScanCase{"GermanGrouped", "-1.234,5", ",", ".", true,
                                                  "1234", 1, 6, true, 7, 8, 8, 8},
                                         ScanCase{"BlanksAndExponent", " 2,5e-3 ", ",", ".", false,
                                                  "2", 1, 2, true, 3, 4, 4, 7},
                                         ScanCase{"NarrowSpaceGroups", "1\u202F000,5", ",",
                                                  "\u202F", false, "1000", 0, 7, true, 8, 9, 9, 9},
                                         ScanCase{"WholeNumber", "+42", ".", ",", false, "42", 1, 3,
                                                  false, 0, 0, 3, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

// A text the grammar refuses is no number in any form.
struct RefusedScanCase {
    const char* name;
    const char* text;
};

class NumberTextScanRefuses : public testing::TestWithParam<RefusedScanCase> {};

// Each text is tried with a decimal comma and grouping points, and again in the US form, because a
// symbol changes its role between them: the points of "1..2" are group symbols in the first and
// decimal points in the second, and both must refuse it.
TEST_P(NumberTextScanRefuses, GivesNothing) {
    const RefusedScanCase& c = GetParam();
    EXPECT_FALSE(ScanNumberText(c.text, ",", {"."}).has_value()) << c.text;
    EXPECT_FALSE(ScanUSNumberText(c.text).has_value()) << c.text;
}

INSTANTIATE_TEST_SUITE_P(Texts, NumberTextScanRefuses,
                         testing::Values(RefusedScanCase{"Blank", " "},
                                         RefusedScanCase{"TwoSymbolsInARow", "1..2"},
                                         RefusedScanCase{"Letters", "12a"},
                                         RefusedScanCase{"ExponentWithoutDigits", "1e"},
                                         RefusedScanCase{"TwoSigns", "+-1"},
                                         RefusedScanCase{"TwoNumbers", "1 2"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
