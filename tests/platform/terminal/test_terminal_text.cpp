// SPDX-License-Identifier: MIT
// Texts on the terminal: display widths of UTF-8 (narrow no-break space, combining
// marks, East Asian wide characters, bad bytes), cutting with the visible mark, and the
// header texts broken into two lines at a blank.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/terminal/terminal_text_layout.h"
#include "platform/terminal_text/terminal_text.h"
#include "support/case_name.h"

namespace {

struct WidthCase {
    const char* name;
    friend void PrintTo(const WidthCase& c, std::ostream* out) { *out << c.name; }
    std::string text;
    int width;
    std::vector<std::string> graphemes;
};

class TerminalTextWidth_ : public ::testing::TestWithParam<WidthCase> {};

TEST_P(TerminalTextWidth_, GivesTheCellsAndGraphemes) {
    const WidthCase& c = GetParam();
    EXPECT_EQ(TerminalTextWidth(c.text), c.width);
    std::vector<std::string> graphemes;
    for (const CTerminalGrapheme& grapheme : SplitGraphemes(c.text)) {
        graphemes.push_back(grapheme.text);
    }
    EXPECT_EQ(graphemes, c.graphemes);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, TerminalTextWidth_,
    ::testing::Values(
        WidthCase{"Ascii", "Range 3", 7, {"R", "a", "n", "g", "e", " ", "3"}},
        // The French digit-group symbol: a narrow no-break space, one cell.
        WidthCase{
            "NarrowNoBreakSpace", "1\u202F000,5", 7, {"1", "\u202F", "0", "0", "0", ",", "5"}},
        WidthCase{"PrecomposedAccent", "Gr\u00F6\u00DFe", 5, {"G", "r", "\u00F6", "\u00DF", "e"}},
        // A combining mark takes no cell of its own: it stays with its letter.
        WidthCase{"CombiningMark", "Cafe\u0301", 4, {"C", "a", "f", "e\u0301"}},
        WidthCase{"EastAsianWide", "\u4E2D\u6587", 4, {"\u4E2D", "\u6587"}},
        WidthCase{"Emoji", "\U0001F600", 2, {"\U0001F600"}},
        // A control character or a byte of no character shows as one replacement cell.
        WidthCase{"LineBreak", "a\nb", 3, {"a", "\uFFFD", "b"}},
        WidthCase{"InvalidByte",
                  "a\xFF"
                  "b",
                  3,
                  {"a", "\uFFFD", "b"}},
        WidthCase{"CutSequence", "a\xE2\x82", 3, {"a", "\uFFFD", "\uFFFD"}},
        WidthCase{"MarkFirst", "\u0301x", 2, {" \u0301", "x"}}, WidthCase{"Empty", "", 0, {}}),
    [](const auto& info) { return std::string(info.param.name); });

struct CutCase {
    const char* name;
    friend void PrintTo(const CutCase& c, std::ostream* out) { *out << c.name; }
    std::string text;
    int width;
    std::string shown;
};

class TerminalCut : public ::testing::TestWithParam<CutCase> {};

TEST_P(TerminalCut, KeepsWhatFitsAndMarksTheCut) {
    const CutCase& c = GetParam();
    const std::string shown = CutToWidth(c.text, c.width);
    EXPECT_EQ(shown, c.shown);
    EXPECT_LE(TerminalTextWidth(shown), c.width);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, TerminalCut,
    ::testing::Values(CutCase{"Fits", "115", 15, "115"},
                      CutCase{"FitsExactly", "Lower Limit (PSIA)", 18, "Lower Limit (PSIA)"},
                      CutCase{"TooWide", "123456789.123456789", 10, "123456789\u2026"},
                      // A wide character that would stand across the mark leaves a blank.
                      CutCase{"WideAtTheCut", "ab\u4E2D\u6587", 4, "ab \u2026"},
                      CutCase{"OneCell", "abc", 1, "\u2026"}, CutCase{"NoCell", "abc", 0, ""}),
    [](const auto& info) { return std::string(info.param.name); });

struct LayoutCase {
    const char* name;
    friend void PrintTo(const LayoutCase& c, std::ostream* out) { *out << c.name; }
    std::string text;
    int width;
    int lines;
    std::vector<std::string> shown;
};

class TerminalCellText : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(TerminalCellText, BreaksAndCutsAsTheCellAllows) {
    const LayoutCase& c = GetParam();
    const std::vector<std::string> shown = LayOutCellText(c.text, c.width, c.lines);
    EXPECT_EQ(shown, c.shown);
    for (const std::string& line : shown) {
        EXPECT_LE(TerminalTextWidth(line), c.width) << line;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Headers, TerminalCellText,
    ::testing::Values(
        LayoutCase{"FitsOnOneLine", "Lower Limit (PSIA)", 18, 2, {"Lower Limit (PSIA)"}},
        // Broken so that the widest line is narrowest: not "Lower Limit (DEG" over "F)".
        LayoutCase{"WiderThanTheColumn", "Lower Limit (DEG F)", 18, 2, {"Lower Limit", "(DEG F)"}},
        LayoutCase{"UpperMetric", "Upper Limit (DEG C)", 18, 2, {"Upper Limit", "(DEG C)"}},
        LayoutCase{"OwnLineBreak", "Param B \n(PSIA)", 18, 2, {"Param B ", "(PSIA)"}},
        LayoutCase{"EmptyUnits", "Param B \n()", 18, 2, {"Param B ", "()"}},
        LayoutCase{"MoreLinesThanRoom", "one\ntwo\nthree", 18, 2, {"one", "two\u2026"}},
        LayoutCase{"FullLastLineMarked", "abc\ndef", 3, 1, {"ab\u2026"}},
        LayoutCase{"OneLineCellJoins", "Param B \n(PSIA)", 18, 1, {"Param B  (PSIA)"}},
        LayoutCase{"ValueCut", "1234567890123456789", 15, 1, {"12345678901234\u2026"}},
        LayoutCase{"LongWordCut", "Temperatures", 6, 2, {"Tempe\u2026"}},
        LayoutCase{"NoRoom", "x", 0, 2, {}}),
    [](const auto& info) { return std::string(info.param.name); });

struct WrapCase {
    const char* name;
    friend void PrintTo(const WrapCase& c, std::ostream* out) { *out << c.name; }
    std::string text;
    int width;
    std::vector<std::string> lines;
};

class TerminalWrap : public ::testing::TestWithParam<WrapCase> {};

TEST_P(TerminalWrap, BreaksMessagesWordByWord) {
    EXPECT_EQ(WrapToWidth(GetParam().text, GetParam().width), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(
    Messages, TerminalWrap,
    ::testing::Values(
        WrapCase{"Fits", "Error obtaining object name.", 40, {"Error obtaining object name."}},
        WrapCase{"BreakAtTwoBlanks",
                 "Value entered is not a valid number.  Please enter a numeric value.",
                 40,
                 {"Value entered is not a valid number.", "Please enter a numeric value."}},
        WrapCase{"TwoBlanksInsideALine", "One.  Two.", 40, {"One.  Two."}},
        WrapCase{"LongWordSplit", "abcdefgh", 3, {"abc", "def", "gh"}},
        WrapCase{"LineBreaksKept", "one\ntwo", 10, {"one", "two"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Where the system has no UTF-8 locale, ICU's properties give the widths the C library
// gives where it has one, for the characters the dialogs show.
class PropertyWidth : public testing::TestWithParam<char32_t> {};

TEST_P(PropertyWidth, AgreesWithTheCLibrary) {
    EXPECT_EQ(TerminalPropertyWidth(GetParam()), TerminalCodePointWidth(GetParam()))
        << std::hex << static_cast<unsigned>(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Characters, PropertyWidth,
                         testing::Values(U'A', U'\u00E9', U'\u202F', U'\u0301', U'\u200B',
                                         U'\u4E2D', U'\uFF21', U'\uAC00', U'\U0001F600',
                                         char32_t{0x1B}, char32_t{0x7F}, char32_t{0x9B}),
                         CaseNameOfValue());

} // namespace
