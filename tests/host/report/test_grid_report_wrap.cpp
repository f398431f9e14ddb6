// SPDX-License-Identifier: MIT
// Line breaking of printout texts: paragraphs, words, over-long words broken between
// characters (never inside one), and texts made drawable.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/report/pdf_text_wrap.h"
#include "host/report/test_grid_report_support.h"

namespace {

// Every character one unit wide, whatever its length in bytes.
double CharacterCount(std::string_view text) {
    double count = 0;
    for (const char c : text) {
        // In UTF-8 the bytes after a character's first have the form 10xxxxxx and are passed over:
        // "Grüße" is seven bytes but counts as 5.
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
            count += 1;
        }
    }
    return count;
}

struct WrapCase {
    const char* name;
    std::string text;
    // In the units of the measuring function passed to WrapText, which here are characters.
    double maxWidth;
    std::vector<std::string> lines;
};

class WrapTextCases : public testing::TestWithParam<WrapCase> {};

TEST_P(WrapTextCases, BreaksIntoTheExpectedLines) {
    const WrapCase& c = GetParam();
    // Measuring by characters keeps the expected lines independent of any font's widths.
    const std::vector<std::string> lines = WrapText(c.text, c.maxWidth, CharacterCount);
    EXPECT_EQ(lines, c.lines);
}

TEST_P(WrapTextCases, LosesNoCharacterAndKeepsLinesInsideTheWidth) {
    const WrapCase& c = GetParam();
    const std::vector<std::string> lines = WrapText(c.text, c.maxWidth, CharacterCount);
    std::string joined;
    for (const std::string& line : lines) {
        joined += line;
        // A line of one character may be wider than the limit, because it cannot be broken
        // further: "xyz" at width 0 still gives three lines of width 1.
        if (CharacterCount(line) > 1) {
            EXPECT_LE(CharacterCount(line), c.maxWidth) << "line \"" << line << "\"";
        }
    }
    // Blanks are left out on both sides, since those at a break vanish and runs of them shrink to
    // one. The source goes through PrintableText because the lines are expected to hold drawable
    // text.
    EXPECT_EQ(WithoutWhitespace(joined), WithoutWhitespace(PrintableText(c.text)));
}

// A word too long for a line starts on a new one before it is cut: at width 4, "ab cdefghij" gives
// "ab", then "cdef" and "ghij", and the blank and one free place after "ab" stay unused. A
// carriage return with a line feed is one break, so no empty line comes between "ab" and "cd".
INSTANTIATE_TEST_SUITE_P(
    Texts, WrapTextCases,
    testing::Values(
        WrapCase{"Empty", "", 10, {}}, WrapCase{"FitsOnOneLine", "abc", 10, {"abc"}},
        WrapCase{"ExactlyTheWidth", "abcd", 4, {"abcd"}},
        WrapCase{"WordsMoveToTheNextLine", "one two three", 7, {"one two", "three"}},
        WrapCase{"HeaderLineBreakKeepsTwoLines", "Param B \n(PSIA)", 20, {"Param B", "(PSIA)"}},
        WrapCase{"LongWordBrokenBetweenCharacters", "abcdefghij", 4, {"abcd", "efgh", "ij"}},
        WrapCase{"LongWordAfterShortOne", "ab cdefghij", 4, {"ab", "cdef", "ghij"}},
        WrapCase{"EmptyLineBetweenBreaksStays", "a\n\nb", 10, {"a", "", "b"}},
        WrapCase{"FinalBreakOpensNoLine", "a\n", 10, {"a"}},
        WrapCase{"UmlautsCountAsOneCharacter", "Grüße Welt", 5, {"Grüße", "Welt"}},
        WrapCase{"WideScriptBrokenAtCharacters", "日本語テキスト", 3, {"日本語", "テキス", "ト"}},
        WrapCase{"RunsOfBlanksCollapse", "  lead   trail  ", 20, {"lead trail"}},
        WrapCase{"NoRoomStillOneCharacterALine", "xyz", 0, {"x", "y", "z"}},
        WrapCase{"CarriageReturnsBreakLines", "ab\r\ncd\ref", 10, {"ab", "cd", "ef"}},
        WrapCase{"TabIsABlank", "tab\there", 20, {"tab here"}}),
    [](const testing::TestParamInfo<WrapCase>& info) { return std::string(info.param.name); });

struct PrintableCase {
    const char* name;
    std::string text;
    std::string printable;
};

class PrintableTextCases : public testing::TestWithParam<PrintableCase> {};

TEST_P(PrintableTextCases, GivesValidDrawableUtf8) {
    EXPECT_EQ(PrintableText(GetParam().text), GetParam().printable);
}

// The bytes EF BF BD are U+FFFD, the replacement character, and one stands for each bad byte, not
// for each bad sequence: the three bytes of a surrogate give three, the four beyond U+10FFFF give
// four. Some literals are split after a hex escape because the escape would otherwise take a
// following b as another digit.
INSTANTIATE_TEST_SUITE_P(
    Texts, PrintableTextCases,
    testing::Values(PrintableCase{"PlainText", "Range 1", "Range 1"},
                    PrintableCase{"Letters", "Grüße 圧力", "Grüße 圧力"},
                    PrintableCase{"ControlCharacterBecomesBlank",
                                  "a\x01"
                                  "b\x7F",
                                  "a b "},
                    PrintableCase{"LineBreakStays", "a\nb", "a\nb"},
                    PrintableCase{"StrayByte",
                                  "a\xFF"
                                  "b",
                                  "a\xEF\xBF\xBD"
                                  "b"},
                    PrintableCase{"CutSequence", "ab\xC3", "ab\xEF\xBF\xBD"},
                    PrintableCase{"OverlongSlash", "\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},
                    PrintableCase{"Surrogate", "\xED\xA0\x80",
                                  "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
                    PrintableCase{"BeyondUnicode", "\xF4\x90\x80\x80",
                                  "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
                    PrintableCase{"FourByteLetterStays", "\xF0\x9D\x90\x80", "\xF0\x9D\x90\x80"}),
    [](const testing::TestParamInfo<PrintableCase>& info) { return std::string(info.param.name); });

} // namespace
