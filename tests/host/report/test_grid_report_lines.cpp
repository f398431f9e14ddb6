// SPDX-License-Identifier: MIT
// Printout texts broken into lines by the text engine: paragraphs, words, over-long
// words broken between characters (never inside one), Chinese and Japanese broken
// between their characters, and each paragraph in one direction from its own text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/report/pdf_printable_text.h"
#include "host/report/test_grid_report_engine.h"
#include "host/report/test_grid_report_support.h"

namespace {

constexpr double Size = 10;
constexpr double Wide = 1e5;

struct LinesCase {
    const char* name;
    std::string text;
    std::string fitting; // the room is this text's width, a little more; empty: wide
    std::vector<std::string> lines;
    std::vector<bool> rightToLeft; // per line; empty: every line left to right
};

double Room(const LinesCase& c) {
    return c.fitting.empty() ? Wide : PrintTextWidth(c.fitting, Size, false) + 0.05;
}

std::vector<PdfLine> LinesOf(const LinesCase& c) {
    return PrintTextLines()(PrintableText(c.text), Size, false, Room(c));
}

class TextLines : public testing::TestWithParam<LinesCase> {};

TEST_P(TextLines, BreakIntoTheExpectedLines) {
    const LinesCase& c = GetParam();
    std::vector<std::string> texts;
    std::vector<bool> directions;
    for (const PdfLine& line : LinesOf(c)) {
        texts.push_back(line.text);
        directions.push_back(line.rightToLeft);
    }
    EXPECT_EQ(texts, c.lines);
    EXPECT_EQ(directions,
              c.rightToLeft.empty() ? std::vector<bool>(c.lines.size(), false) : c.rightToLeft);
}

TEST_P(TextLines, LoseNoCharacterAndStayInsideTheRoom) {
    const LinesCase& c = GetParam();
    std::string joined;
    for (const PdfLine& line : LinesOf(c)) {
        joined += line.text;
        if (PrintTextWidth(line.text, Size, false) > 0 && line.text.size() > 4) {
            EXPECT_LE(line.width, Room(c) + 1e-6) << "line \"" << line.text << "\"";
        }
        EXPECT_NEAR(line.width, PrintTextWidth(line.text, Size, false), 0.01) << line.text;
    }
    EXPECT_EQ(WithoutWhitespace(joined), WithoutWhitespace(PrintableText(c.text)));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, TextLines,
    testing::Values(
        LinesCase{"FitsOnOneLine", "abc", "abc", {"abc"}, {}},
        LinesCase{"ExactlyTheRoom", "abcd", "abcd", {"abcd"}, {}},
        LinesCase{"WordsMoveToTheNextLine", "one two three", "one two", {"one two", "three"}, {}},
        LinesCase{
            "HeaderLineBreakKeepsTwoLines", "Param B \n(PSIA)", "", {"Param B", "(PSIA)"}, {}},
        LinesCase{
            "LongWordBrokenBetweenCharacters", "0123456789", "0123", {"0123", "4567", "89"}, {}},
        LinesCase{"LongWordAfterShortOne", "01 23456789", "0123", {"01", "2345", "6789"}, {}},
        LinesCase{"EmptyLineBetweenBreaksStays", "a\n\nb", "", {"a", "", "b"}, {}},
        LinesCase{"FinalBreakOpensNoLine", "a\n", "", {"a"}, {}},
        LinesCase{"UmlautsStayWhole", "Grüße Welt", "Grüße", {"Grüße", "Welt"}, {}},
        LinesCase{"JapaneseBrokenBetweenCharacters",
                  "日本語テキスト",
                  "日本語",
                  {"日本語", "テキス", "ト"},
                  {}},
        LinesCase{"ChineseBrokenBetweenCharacters",
                  "北京炼油厂设计压力",
                  "北京炼油",
                  {"北京炼油", "厂设计压", "力"},
                  {}},
        LinesCase{"BlanksStayAsTyped", "  lead   trail  ", "", {"  lead   trail"}, {}},
        LinesCase{"CarriageReturnsBreakLines", "ab\r\ncd\ref", "", {"ab", "cd", "ef"}, {}},
        LinesCase{"TabIsABlank", "tab\there", "", {"tab here"}, {}},
        // An English paragraph stays left to right on its second line, which starts
        // with Hebrew; a Hebrew one reads from the right on every line, its Latin too.
        LinesCase{"EnglishParagraphWithHebrewLine",
                  "Design Pressure תחנת כוח",
                  "Design Pressure",
                  {"Design Pressure", "תחנת כוח"},
                  {false, false}},
        LinesCase{"HebrewParagraphWithLatinLine",
                  "תחנת כוח ראשית V-101",
                  "תחנת כוח ראשית",
                  {"תחנת כוח ראשית", "V-101"},
                  {true, true}},
        LinesCase{"EachParagraphItsOwnDirection",
                  "مصفاة النفط\nRefinery",
                  "",
                  {"مصفاة النفط", "Refinery"},
                  {true, false}}),
    [](const testing::TestParamInfo<LinesCase>& info) { return std::string(info.param.name); });

TEST(TextLinesWithoutRoom, StillOneCharacterALine) {
    const std::vector<PdfLine> lines = PrintTextLines()("xyz", Size, false, 0);
    std::vector<std::string> texts;
    for (const PdfLine& line : lines) {
        texts.push_back(line.text);
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"x", "y", "z"}));
}

} // namespace
