// SPDX-License-Identifier: MIT
// The cell buffer: wide graphemes take two cells and never stand half, text is clipped
// to the buffer and to its room, and what was written reads back by row and by place.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/terminal/terminal_cell_buffer.h"
#include "platform/terminal_text/terminal_text.h"

namespace {

CCellLook Look(COLORREF foreground, COLORREF background) {
    CCellLook look;
    look.foreground = foreground;
    look.background = background;
    return look;
}

struct PutCase {
    const char* name;
    friend void PrintTo(const PutCase& c, std::ostream* out) { *out << c.name; }
    int x;
    std::string text;
    int maxWidth;
    std::string row; // the buffer's only row afterwards, 6 cells
    int written;
};

class CellBufferPut : public ::testing::TestWithParam<PutCase> {};

TEST_P(CellBufferPut, WritesWhatFits) {
    const PutCase& c = GetParam();
    CCellBuffer buffer(6, 1);
    EXPECT_EQ(buffer.PutText(c.x, 0, c.text, CCellLook{}, c.maxWidth), c.written);
    EXPECT_EQ(buffer.RowText(0), c.row);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, CellBufferPut,
    ::testing::Values(PutCase{"Plain", 1, "OK", 100, " OK   ", 2},
                      PutCase{"ClippedAtTheEdge", 4, "Cancel", 100, "    Ca", 2},
                      PutCase{"ClippedToItsRoom", 0, "Cancel", 3, "Can   ", 3},
                      PutCase{"StartsLeftOfTheBuffer", -2, "Cancel", 100, "ncel  ", 4},
                      PutCase{"Wide", 0, "\u4E2D\u6587", 100, "\u4E2D\u6587  ", 4},
                      // Half a wide grapheme never shows: a blank stands in its place.
                      PutCase{"WideAtTheEdge", 5, "\u4E2D", 100, "      ", 1},
                      PutCase{"WideAtItsRoom", 0, "a\u4E2D", 2, "a     ", 2},
                      PutCase{"CombiningInOneCell", 0, "e\u0301x", 100, "e\u0301x    ", 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CellBuffer, OverwritingHalfAWideGraphemeBlanksTheOtherHalf) {
    CCellBuffer buffer(6, 1);
    buffer.PutText(0, 0, "\u4E2D\u6587", CCellLook{});
    buffer.PutText(1, 0, "x", CCellLook{});
    EXPECT_EQ(buffer.RowText(0), " x\u6587  ");
    buffer.PutText(2, 0, "y", CCellLook{});
    EXPECT_EQ(buffer.RowText(0), " xy   ");
}

TEST(CellBuffer, WideGraphemeTakesTwoCells) {
    CCellBuffer buffer(4, 1);
    buffer.PutText(1, 0, "\u4E2D", CCellLook{});
    EXPECT_EQ(buffer.At(1, 0).width, 2);
    EXPECT_EQ(buffer.At(2, 0).width, 0);
    EXPECT_EQ(buffer.At(2, 0).text, "");
}

TEST(CellBuffer, FindGivesTheColumnNotTheByte) {
    CCellBuffer buffer(20, 3);
    buffer.PutText(0, 1, "\u4E2D\u00E9 OK", CCellLook{});
    const std::optional<CCellPoint> at = buffer.Find("OK");
    ASSERT_TRUE(at.has_value());
    EXPECT_EQ(*at, (CCellPoint{4, 1}));
    EXPECT_FALSE(buffer.Find("Cancel").has_value());
}

TEST(CellBuffer, FillAndChangeLookKeepTheirRectangle) {
    const CCellLook white = Look(RGB(0, 0, 0), RGB(255, 255, 255));
    const CCellLook yellow = Look(RGB(0, 0, 0), RGB(255, 255, 191));
    CCellBuffer buffer(4, 3, white);
    buffer.PutText(0, 1, "abcd", white);
    buffer.ChangeLook(CCellRect{1, 1, 2, 1}, yellow);
    EXPECT_EQ(buffer.RowText(1), "abcd");
    EXPECT_EQ(buffer.At(0, 1).look, white);
    EXPECT_EQ(buffer.At(1, 1).look, yellow);
    EXPECT_EQ(buffer.At(3, 1).look, white);
    buffer.Fill(CCellRect{-1, 0, 2, 10}, yellow);
    EXPECT_EQ(buffer.TextIn(CCellRect{0, 0, 4, 3}), "    \n bcd\n    ");
    EXPECT_EQ(buffer.At(0, 2).look, yellow);
    EXPECT_EQ(buffer.At(1, 2).look, white);
}

// Copying a buffer painted apart onto another at a place, as a dialog larger than the
// screen is shown scrolled: a wide grapheme that an edge cuts becomes a blank, and no half
// of one is left beside the copy.
struct CopyCase {
    const char* name;
    friend void PrintTo(const CopyCase& c, std::ostream* out) { *out << c.name; }
    std::string source; // the source's only row
    std::string below;  // the row of the 6 cells copied onto
    int at;             // where the source's first cell lands
    std::string row;    // the row afterwards
};

class CellBufferCopy : public ::testing::TestWithParam<CopyCase> {};

TEST_P(CellBufferCopy, KeepsGraphemesWhole) {
    const CopyCase& c = GetParam();
    CCellBuffer source(static_cast<int>(TerminalTextWidth(c.source)), 1);
    source.PutText(0, 0, c.source, CCellLook{});
    CCellBuffer buffer(6, 1);
    buffer.PutText(0, 0, c.below, CCellLook{});
    buffer.CopyFrom(source, CCellPoint{c.at, 0});
    EXPECT_EQ(buffer.RowText(0), c.row);
    for (int x = 0; x < buffer.Width(); ++x) {
        const int width = buffer.At(x, 0).width;
        if (width == 2) {
            EXPECT_EQ(buffer.At(x + 1, 0).width, 0) << x;
        } else if (width == 0) {
            EXPECT_EQ(buffer.At(x - 1, 0).width, 2) << x;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Places, CellBufferCopy,
    ::testing::Values(CopyCase{"Inside", "ab", "......", 2, "..ab.."},
                      CopyCase{"ScrolledLeft", "abcdefgh", "......", -2, "cdefgh"},
                      CopyCase{"WideCutAtTheLeft", "a\u4E2Dbcdefg", "......", -2, " bcdef"},
                      CopyCase{"WideCutAtTheRight", "abcde\u4E2D", "......", 0, "abcde "},
                      CopyCase{"WideBelowTheLeftEdge", "ab", "\u4E2D\u4E2D..", 1, " ab .."},
                      CopyCase{"WideBelowTheRightEdge", "ab", "...\u4E2D.", 2, "..ab ."}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
