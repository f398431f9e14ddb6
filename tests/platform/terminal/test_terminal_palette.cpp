// SPDX-License-Identifier: MIT
// Colours on terminals with 256, 16 or 8 colours: the nearest colour keeps a tint (the
// pale yellow of headers) and text never comes out in the colour of its background.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/terminal/terminal_palette.h"

namespace {

// One colour and the palette index it must map to on a terminal with `colors` colours. The suite
// fills the fields by position, so their order matters.
struct ColorCase {
    const char* name;
    // GoogleTest finds this by argument-dependent lookup and prints the case's name in a failure
    // instead of the struct's raw bytes.
    friend void PrintTo(const ColorCase& c, std::ostream* out) { *out << c.name; }
    COLORREF color;
    int colors;
    int index;
};

class TerminalNearestColor : public ::testing::TestWithParam<ColorCase> {};

TEST_P(TerminalNearestColor, PicksTheTerminalsColour) {
    EXPECT_EQ(NearestTerminalColor(GetParam().color, GetParam().colors), GetParam().index);
}

// With 256 colours the expected indices lie in the colour cube, 16 + 36r + 6g + b, or the grey
// ramp above it. Pale yellow has r = g = 5, and its blue 191 is nearer to level 175 (b = 3) than
// to 215, which gives 229. With 16 colours, plain RGB distance would favour white, 15; expecting
// 11 pins that the tint wins.
INSTANTIATE_TEST_SUITE_P(Colours, TerminalNearestColor,
                         ::testing::Values(ColorCase{"PaleYellow256", RGB(255, 255, 191), 256, 229},
                                           ColorCase{"PaleYellow16", RGB(255, 255, 191), 16, 11},
                                           ColorCase{"PaleYellow8", RGB(255, 255, 191), 8, 3},
                                           ColorCase{"Grey256", RGB(192, 192, 192), 256, 250},
                                           ColorCase{"Grey16", RGB(192, 192, 192), 16, 7},
                                           ColorCase{"White256", RGB(255, 255, 255), 256, 231},
                                           ColorCase{"White16", RGB(255, 255, 255), 16, 15},
                                           ColorCase{"White8", RGB(255, 255, 255), 8, 7},
                                           ColorCase{"Black8", RGB(0, 0, 0), 8, 0},
                                           ColorCase{"Navy16", RGB(0, 0, 128), 16, 4},
                                           ColorCase{"Navy256", RGB(0, 0, 128), 256, 18}),
                         [](const auto& info) { return std::string(info.param.name); });

struct PairCase {
    const char* name;
    friend void PrintTo(const PairCase& c, std::ostream* out) { *out << c.name; }
    COLORREF foreground;
    COLORREF background;
    int colors;
    // Foreground index, background index, and whether the text is dimmed.
    CTerminalColorPair pair;
};

class TerminalColorPair : public ::testing::TestWithParam<PairCase> {};

// Both colours are mapped together, because two distinct colours can land on one index; the whole
// pair is compared, the dim flag included.
TEST_P(TerminalColorPair, StaysLegible) {
    EXPECT_EQ(MapColorPair(GetParam().foreground, GetParam().background, GetParam().colors),
              GetParam().pair);
}

INSTANTIATE_TEST_SUITE_P(
    Colours, TerminalColorPair,
    ::testing::Values(
        PairCase{"BlackOnWhite256", RGB(0, 0, 0), RGB(255, 255, 255), 256, {16, 231, false}},
        PairCase{"GreyOnWhite256", RGB(192, 192, 192), RGB(255, 255, 255), 256, {250, 231, false}},
        PairCase{"GreyOnWhite16", RGB(192, 192, 192), RGB(255, 255, 255), 16, {7, 15, false}},
        // Grey and white are one colour on 8: the text turns black and dim.
        PairCase{"GreyOnWhite8", RGB(192, 192, 192), RGB(255, 255, 255), 8, {0, 7, true}},
        PairCase{"BlackOnPaleYellow8", RGB(0, 0, 0), RGB(255, 255, 191), 8, {0, 3, false}}),
    [](const auto& info) { return std::string(info.param.name); });

// Checks the decision in both directions: white on navy counts as light on dark, black on grey
// does not.
TEST(TerminalWithoutColours, ShowsLightTextOnDarkInReverse) {
    EXPECT_TRUE(ShowsLightOnDark(RGB(255, 255, 255), RGB(0, 0, 128)));
    EXPECT_FALSE(ShowsLightOnDark(RGB(0, 0, 0), RGB(192, 192, 192)));
}

} // namespace
