// SPDX-License-Identifier: MIT
// CkvString: building and appending texts, blank and empty checks, comparison in both
// modes, and which texts count as numeric.
#include <gtest/gtest.h>

#include <string>

#include "support/case_name.h"
#include <tolvex/host/text/kv_string.h>

namespace {

// Exercises CkvString through its public calls: one test walks a text through building, copying
// and clearing, and three tables of cases each feed a single test body for blanks, ordering and
// numeric form. The steps of the first test build on each other: the text grows to "DEG F", is
// copied, then overwritten, so a copy sharing its storage would show "PSIA". Results of the
// yes-or-no calls are compared with zero first, so any nonzero return counts as true.
TEST(CkvStringText, NullTextsActAsEmptyAndCopiesAreIndependent) {
    CkvString fromNull(nullptr);
    EXPECT_STREQ(fromNull.Text(), "");

    CkvString text("DEG");
    text += " ";
    text += CkvString("F");
    // The cast gives null the type of a C string; appending it must add nothing.
    text += static_cast<const char*>(nullptr);
    EXPECT_STREQ(text.Text(), "DEG F");

    CkvString copy(text);
    text = "PSIA";
    // Passing the object without Text() also exercises its implicit conversion to a C string.
    EXPECT_STREQ(copy, "DEG F");
    EXPECT_STREQ(text, "PSIA");

    copy = static_cast<const char*>(nullptr);
    EXPECT_STREQ(copy.Text(), "");

    const CkvString& same = text;
    // An assignment that released its old buffer before copying would lose "PSIA" here.
    text = same; // assignment from itself keeps the text
    EXPECT_STREQ(text.Text(), "PSIA");
    text.Empty();
    EXPECT_TRUE(text.IsEmpty());
}

// An empty text is also blank, but a blank one need not be empty: " " has length one.
struct BlankCase {
    const char* text;
    bool empty;
    bool blank;
};

class CkvStringBlank : public testing::TestWithParam<BlankCase> {};

TEST_P(CkvStringBlank, ReportsEmptyAndBlank) {
    const CkvString text(GetParam().text);
    EXPECT_EQ(text.IsEmpty() != 0, GetParam().empty);
    EXPECT_EQ(text.IsBlank() != 0, GetParam().blank);
}

INSTANTIATE_TEST_SUITE_P(Texts, CkvStringBlank,
                         testing::Values(BlankCase{"", true, true}, BlankCase{" ", false, true},
                                         BlankCase{" \t  ", false, true},
                                         BlankCase{" a ", false, false},
                                         BlankCase{"0", false, false}),
                         [](const auto& info) {
                             const auto& c = info.param;
                             return CaseName(c.text);
                         });

// Mode 0 tells upper from lower case and mode 1 ignores it. other may be null, which compares as
// an empty text.
struct CompareCase {
    const char* text;
    const char* other;
    int mode;
    int sign; // -1, 0 or 1
};

class CkvStringCompare : public testing::TestWithParam<CompareCase> {};

TEST_P(CkvStringCompare, OrdersAsExpected) {
    const CompareCase& c = GetParam();
    const int order = CkvString(c.text).Compare(c.other, c.mode);
    // Only the sign of the result is fixed, not its size: an order of 32 gives 1 - 0 = 1 and -5
    // gives 0 - 1 = -1. The message replaces a null other because streaming a null C string is
    // undefined.
    EXPECT_EQ((order > 0) - (order < 0), c.sign)
        << c.text << " vs " << (c.other ? c.other : "null");
}

// "a" against "B" changes sign with the mode: by character code 97 is above 66, giving 1, while
// without case a comes before b, giving -1. A trailing space counts, so "Common" sorts before
// "Common ".
INSTANTIATE_TEST_SUITE_P(
    Modes, CkvStringCompare,
    testing::Values(CompareCase{"Global", "Global", 0, 0}, CompareCase{"Global", "global", 0, -1},
                    CompareCase{"Global", "global", 1, 0}, CompareCase{"DEG F", "deg f", 1, 0},
                    CompareCase{"DEG F", "DEG C", 1, 1}, CompareCase{"abc", "abd", 0, -1},
                    CompareCase{"a", "B", 1, -1}, CompareCase{"a", "B", 0, 1},
                    CompareCase{"Common", "Common ", 0, -1}, CompareCase{"", "", 1, 0},
                    CompareCase{"", nullptr, 0, 0}, CompareCase{"x", nullptr, 1, 1}),
    [](const auto& info) {
        const auto& c = info.param;
        // The mode is part of the name because the same pair of texts appears under both modes,
        // and names must be unique.
        return CaseName(c.text, c.other, c.mode);
    });

struct NumericCase {
    const char* text;
    bool numeric;
};

class CkvStringIsNumeric : public testing::TestWithParam<NumericCase> {};

TEST_P(CkvStringIsNumeric, AcceptsDecimalNumbersOnly) {
    EXPECT_EQ(CkvString(GetParam().text).IsNumeric() != 0, GetParam().numeric)
        << '"' << GetParam().text << '"';
}

// Blanks at either end are ignored, and one side of the point may lack digits, even with a sign
// and an exponent as in "-.5E10".
INSTANTIATE_TEST_SUITE_P(Numbers, CkvStringIsNumeric,
                         testing::Values(NumericCase{"15", true}, NumericCase{"15.000000", true},
                                         NumericCase{"-1.5", true}, NumericCase{"+2", true},
                                         NumericCase{".5", true}, NumericCase{"5.", true},
                                         NumericCase{"  42  ", true}, NumericCase{"\t-3\t", true},
                                         NumericCase{"1e5", true}, NumericCase{"1E+5", true},
                                         NumericCase{"2.5e-3", true}, NumericCase{"-.5E10", true},
                                         NumericCase{"007", true}),
                         [](const auto& info) {
                             const auto& c = info.param;
                             return CaseName(c.text);
                         });

// Blank text passes as numeric, in line with convert_to_double reading it as zero. A caller that
// needs an actual number must check IsBlank as well.
INSTANTIATE_TEST_SUITE_P(EmptyCounts, CkvStringIsNumeric,
                         testing::Values(NumericCase{"", true}, NumericCase{"   ", true}),
                         [](const auto& info) {
                             const auto& c = info.param;
                             return CaseName(c.text);
                         });

// Once a text holds anything besides blanks it needs a digit, so "." and "-" fail although ""
// passes. Blanks may not stand between sign and digits, as in "- 1", and an exponent must be a
// whole number, which rules out "1e5.5".
INSTANTIATE_TEST_SUITE_P(NotNumbers, CkvStringIsNumeric,
                         testing::Values(NumericCase{"abc", false}, NumericCase{"12abc", false},
                                         NumericCase{"1 2", false}, NumericCase{"1.2.3", false},
                                         NumericCase{".", false}, NumericCase{"-", false},
                                         NumericCase{"+", false}, NumericCase{"--1", false},
                                         NumericCase{"1-", false}, NumericCase{"1e", false},
                                         NumericCase{"1e+", false}, NumericCase{"e5", false},
                                         NumericCase{"1,5", false}, NumericCase{"1,234.5", false},
                                         NumericCase{"nan", false}, NumericCase{"inf", false},
                                         NumericCase{"0x10", false}, NumericCase{"- 1", false},
                                         NumericCase{"1e5.5", false}),
                         [](const auto& info) {
                             const auto& c = info.param;
                             return CaseName(c.text);
                         });

} // namespace
