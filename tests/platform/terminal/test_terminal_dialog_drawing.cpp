// SPDX-License-Identifier: MIT
// What a user sees of a criteria dialog and of a Delete Range dialog on the terminal:
// caption, buttons with focus, default, hidden and disabled ones, static texts, the
// formula's text form, the grid's headers (wrapped at a blank), row labels, values cut
// with a mark, colours, spin arrows, the current cell and the editing cursor, and the
// boxes and notices over the dialog.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/terminal/terminal_dialog_painter.h"
#include "platform/terminal/terminal_grid_painter.h"
#include "platform/terminal/terminal_looks.h"
#include "platform/terminal/terminal_scene.h"
#include "platform/terminal/terminal_text_layout.h"
#include "platform/terminal/test_terminal_fixtures.h"
#include "platform/terminal_text/terminal_text.h"

namespace {

using terminal_test::CellAt;
using terminal_test::CriteriaLikeDialog;
using terminal_test::DeleteRangeLikeDialog;
using terminal_test::GridRange;
using terminal_test::TerminalRun;
using terminal_test::TerminalTestModule;

// On a 99 by 23 terminal the criteria dialog fills the screen from its top-left cell.
// Its grid covers columns 2 to 96 and lines 8 to 21: five columns of 19 cells (18 for
// the text and a separator), the header on lines 8 and 9, range n on line 9 + n.
constexpr int GridLeft = 2;
// The cells of a column from its left: 0 to 17 hold the header's text, 18 the separator. A value
// starts at cell 1, and the limit columns give cells 16 and 17 to the spin arrows.
constexpr int ColumnCells = 19;
constexpr int FirstRangeLine = 10;

// Gives the screen column of a grid column's first cell: 2, 21, 40, 59 and 78 for 0 to 4. Column 0
// holds the row labels. ColumnLeft(5) is 97, one past the grid, and serves only as an end bound.
int ColumnLeft(int col) {
    return GridLeft + col * ColumnCells;
}

// Runs the dialog with no scripted keys, so the buffer shows it as it first appears. The dialog is
// the caller's, which lets a test choose its ranges or set a hook before the run. The module is
// declared first and therefore outlives the run.
CCellBuffer DrawCriteriaDialog(CriteriaLikeDialog& dialog) {
    TerminalTestModule module;
    TerminalRun run;
    return run.Run(dialog);
}

// ---- what the pressure dialog shows, and where ----

struct ShownCase {
    const char* name;
    friend void PrintTo(const ShownCase& c, std::ostream* out) { *out << c.name; }
    std::string text;
    int line;
    int firstColumn; // the text starts within these columns
    int lastColumn;
};

// The cases only read the screen, so one drawing serves them all. A case that changed it would
// alter what the later ones see.
class CriteriaDialogShows : public ::testing::TestWithParam<ShownCase> {
protected:
    // GoogleTest calls this once before the first case of the suite and not before each one, which
    // is why it is static and why the result sits in a static member.
    static void SetUpTestSuite() {
        CriteriaLikeDialog dialog;
        // The buffer goes on the heap because it has to outlast this function and the local
        // dialog. TearDownTestSuite deletes it.
        screen_ = new CCellBuffer(DrawCriteriaDialog(dialog));
    }
    static void TearDownTestSuite() {
        delete screen_;
        screen_ = nullptr;
    }
    static CCellBuffer* screen_;
};
CCellBuffer* CriteriaDialogShows::screen_ = nullptr;

// Find matches text anywhere on the screen, so a case's text must have its first match at the
// place meant. Equal first and last columns demand an exact place; a wider span, as for a button's
// label, only demands that the text starts inside it.
TEST_P(CriteriaDialogShows, TheTextInItsPlace) {
    const ShownCase& c = GetParam();
    const std::optional<CCellPoint> at = screen_->Find(c.text);
    ASSERT_TRUE(at.has_value()) << c.text;
    EXPECT_EQ(at->y, c.line) << c.text;
    EXPECT_GE(at->x, c.firstColumn) << c.text;
    EXPECT_LE(at->x, c.lastColumn) << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    Pressure, CriteriaDialogShows,
    ::testing::Values(
        ShownCase{"Caption", "Design Pressure Specifications", 0, 34, 34},
        ShownCase{"Ok", "OK", 2, 2, 13}, ShownCase{"Cancel", "Cancel", 2, 16, 28},
        ShownCase{"Reset", "Reset", 2, 31, 42}, ShownCase{"Print", "Print", 2, 45, 57},
        ShownCase{"DesignLegend", "DP = Design Pressure", 5, 70, 70},
        ShownCase{"OperatingLegend", "OP = Operating Pressure", 6, 70, 70},
        // The formula's text form, centred in the picture, the fraction stacked.
        ShownCase{"FormulaLine", "DP = OP * (1 + \u2500\u2500\u2500 ) + B", 5, 38, 38},
        ShownCase{"FormulaDenominator", "100", 6, 54, 54},
        ShownCase{"LowerHeader", "Lower Limit (PSIA)", 8, ColumnLeft(1), ColumnLeft(1)},
        ShownCase{"UpperHeader", "Upper Limit (PSIA)", 8, ColumnLeft(2), ColumnLeft(2)},
        ShownCase{"ParamAHeader", "Param A", 8, ColumnLeft(3), ColumnLeft(4) - 1},
        ShownCase{"ParamBHeader", "Param B ", 8, ColumnLeft(4), ColumnLeft(5) - 1},
        ShownCase{"FirstLabel", "Range 1", FirstRangeLine, ColumnLeft(0), ColumnLeft(1) - 1},
        ShownCase{"LastLabel", "Range 5", FirstRangeLine + 4, ColumnLeft(0), ColumnLeft(1) - 1},
        ShownCase{"UpperLimitOfRange3", "215", FirstRangeLine + 2, ColumnLeft(2) + 1,
                  ColumnLeft(2) + 1}),
    [](const auto& info) { return std::string(info.param.name); });

// The bar is found together with the closing parenthesis, which tells it from other horizontal
// lines on the screen. It starts at column 53, so the numerator A is read at 55 on the line above
// and 100 at 54 to 56 on the line below.
TEST(CriteriaDialogDrawing, FormulaFractionStandsOverItsBar) {
    CriteriaLikeDialog dialog;
    const CCellBuffer screen = DrawCriteriaDialog(dialog);
    const std::optional<CCellPoint> bar = screen.Find("\u2500\u2500\u2500 )");
    ASSERT_TRUE(bar.has_value());
    EXPECT_EQ(screen.At(bar->x + 2, bar->y - 1).text, "A");
    EXPECT_EQ(screen.TextIn(CCellRect{bar->x + 1, bar->y + 1, 3, 1}), "100");
}

TEST(CriteriaDialogDrawing, CaptionBarAndFocusOnTheFirstButton) {
    CriteriaLikeDialog dialog;
    const CCellBuffer screen = DrawCriteriaDialog(dialog);
    EXPECT_EQ(screen.At(0, 0).look, terminal_looks::CaptionLook());
    // The close mark takes columns 95 to 97 of the 99, which leaves one cell of the caption bar at
    // its right.
    EXPECT_EQ(screen.TextIn(CCellRect{95, 0, 3, 1}), "[x]");
    const CCellPoint ok = *screen.Find("OK");
    EXPECT_EQ(screen.At(ok.x, ok.y).look, terminal_looks::FocusLook());
    // With a button in focus the cursor stands on the first letter of its label, not on its
    // bracket.
    EXPECT_EQ(screen.Cursor(), ok);
    const CCellPoint cancel = *screen.Find("Cancel");
    EXPECT_EQ(screen.At(cancel.x, cancel.y).look, terminal_looks::FaceLook());
    // A push button that is not the default one is drawn in square brackets.
    EXPECT_EQ(screen.At(2, 2).text, "[");
    EXPECT_EQ(screen.At(13, 2).text, "]");
}

// The absent and shown texts are looked for on the whole screen and not only among the buttons, so
// a text listed as absent must not occur in a caption, header or label either.
struct HiddenCase {
    const char* name;
    friend void PrintTo(const HiddenCase& c, std::ostream* out) { *out << c.name; }
    bool hideReset;
    std::vector<std::string> absent;
    std::vector<std::string> shown;
};

class CriteriaDialogButtons : public ::testing::TestWithParam<HiddenCase> {};

// Add and Delete are expected to be absent in both cases; the flag handed to the dialog changes
// only whether Reset is there. Print is the shown text common to both, which proves that the
// button row was drawn at all.
TEST_P(CriteriaDialogButtons, HiddenOnesAreAbsent) {
    CriteriaLikeDialog dialog("PSIA", {}, GetParam().hideReset);
    const CCellBuffer screen = DrawCriteriaDialog(dialog);
    for (const std::string& text : GetParam().absent) {
        EXPECT_FALSE(screen.Find(text).has_value()) << text;
    }
    for (const std::string& text : GetParam().shown) {
        EXPECT_TRUE(screen.Find(text).has_value()) << text;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Scopes, CriteriaDialogButtons,
    ::testing::Values(HiddenCase{"ResetOffered", false, {"Add", "Delete"}, {"Reset", "Print"}},
                      HiddenCase{"ResetHidden", true, {"Reset", "Add", "Delete"}, {"Print"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CriteriaDialogDrawing, DisabledButtonIsDim) {
    CriteriaLikeDialog dialog;
    // The hook is set before the dialog runs and does its work from inside the run, since the
    // button is reached through the dialog's own GetDlgItem.
    dialog.afterInit = [](CriteriaLikeDialog& d) {
        d.GetDlgItem(terminal_test::PrintId)->EnableWindow(false);
    };
    const CCellBuffer screen = DrawCriteriaDialog(dialog);
    const CCellPoint print = *screen.Find("Print");
    EXPECT_TRUE(screen.At(print.x, print.y).look.dim);
    EXPECT_EQ(screen.At(print.x, print.y).look.foreground, terminal_looks::DisabledText);
    const CCellPoint reset = *screen.Find("Reset");
    // Reset was left enabled, so this shows that dimming stays with the one disabled button and
    // does not spread along the row.
    EXPECT_FALSE(screen.At(reset.x, reset.y).look.dim);
}

struct LabelCase {
    const char* name;
    friend void PrintTo(const LabelCase& c, std::ostream* out) { *out << c.name; }
    std::string text;
    std::string label;
};

class TerminalButtonLabels : public ::testing::TestWithParam<LabelCase> {};

// A single mark before a letter goes, so "&Print" gives "Print". A doubled one stands for itself,
// so "A&&B" gives "A&B". A mark at the very end has no letter to belong to and stays, as in
// "End&".
TEST_P(TerminalButtonLabels, LeaveTheAccessKeyMarkOut) {
    EXPECT_EQ(TerminalButtonLabel(GetParam().text), GetParam().label);
}

INSTANTIATE_TEST_SUITE_P(Buttons, TerminalButtonLabels,
                         ::testing::Values(LabelCase{"Plain", "Cancel", "Cancel"},
                                           LabelCase{"AccessKey", "&Print", "Print"},
                                           LabelCase{"Ampersand", "A&&B", "A&B"},
                                           LabelCase{"TrailingMark", "End&", "End&"}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the grid ----

struct CellLookCase {
    const char* name;
    friend void PrintTo(const CellLookCase& c, std::ostream* out) { *out << c.name; }
    bool inherited;
    ROWCOL row;
    ROWCOL col;
    COLORREF foreground;
    COLORREF background;
    bool dim;
};

class CriteriaGridLooks : public ::testing::TestWithParam<CellLookCase> {};

TEST_P(CriteriaGridLooks, CellsShowTheirComposedLook) {
    const CellLookCase& c = GetParam();
    CriteriaLikeDialog dialog("PSIA", terminal_test::FiveRanges(c.inherited));
    const CCellBuffer screen = DrawCriteriaDialog(dialog);
    const int line = c.row == 0 ? 8 : FirstRangeLine - 1 + static_cast<int>(c.row);
    const CCellLook& look = screen.At(ColumnLeft(static_cast<int>(c.col)) + 1, line).look;
    EXPECT_EQ(look.foreground, c.foreground);
    EXPECT_EQ(look.background, c.background);
    EXPECT_EQ(look.dim, c.dim);
}

constexpr COLORREF Black = RGB(0, 0, 0);
constexpr COLORREF White = RGB(255, 255, 255);

// A disabled cell keeps its black on white and differs by the dim flag alone, whereas an inherited
// one changes its foreground and is not dim. The two disabled cells are the outer ends of the five
// ranges: the lower limit of the first and the upper limit of the last.
INSTANTIATE_TEST_SUITE_P(
    Cells, CriteriaGridLooks,
    ::testing::Values(
        CellLookCase{"Corner", false, 0, 0, Black, terminal_test::PaleYellow, false},
        CellLookCase{"Header", false, 0, 3, Black, terminal_test::PaleYellow, false},
        CellLookCase{"Label", false, 3, 0, Black, terminal_test::PaleYellow, false},
        CellLookCase{"OwnValue", false, 3, 3, Black, White, false},
        CellLookCase{"InheritedValue", true, 3, 3, terminal_test::InheritedGrey, White, false},
        CellLookCase{"InheritedLimit", true, 2, 1, terminal_test::InheritedGrey, White, false},
        CellLookCase{"FirstLowerLimitDisabled", false, 1, 1, Black, White, true},
        CellLookCase{"LastUpperLimitDisabled", false, 5, 2, Black, White, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The arrows are expected on every row of columns 1 and 2, the two disabled limits included. In
// the parameter columns the same two cells must be blank.
TEST(CriteriaGridDrawing, SpinArrowsOnTheLimitCellsOnly) {
    CriteriaLikeDialog dialog;
    const CCellBuffer screen = DrawCriteriaDialog(dialog);
    for (int row = 1; row <= 5; ++row) {
        const int line = FirstRangeLine - 1 + row;
        for (int col = 1; col <= 4; ++col) {
            const std::string arrows = screen.TextIn(CCellRect{ColumnLeft(col) + 16, line, 2, 1});
            const std::string expected =
                col <= 2 ? std::string(TerminalSpinUp) + TerminalSpinDown : "  ";
            EXPECT_EQ(arrows, expected) << "row " << row << " col " << col;
        }
    }
}

struct ValueCase {
    const char* name;
    friend void PrintTo(const ValueCase& c, std::ostream* out) { *out << c.name; }
    std::string value;
    std::string shown; // what the cell's text area of 15 cells shows
};

class CriteriaGridValues : public ::testing::TestWithParam<ValueCase> {};

TEST_P(CriteriaGridValues, StayInsideTheirCell) {
    std::vector<GridRange> ranges = terminal_test::FiveRanges();
    // Index 2 is range 3, whose lower limit is the cell read below. The upper limit of range 2
    // gets the same text, so that the two neighbouring ranges agree on the limit between them.
    ranges[2].lower = GetParam().value;
    ranges[1].upper = GetParam().value;
    CriteriaLikeDialog dialog("PSIA", ranges);
    const CCellBuffer screen = DrawCriteriaDialog(dialog);
    const int line = FirstRangeLine + 2;
    EXPECT_EQ(screen.TextIn(CCellRect{ColumnLeft(1) + 1, line, 15, 1}), GetParam().shown);
    // Nothing spills: the arrows, the separator and the next cell keep their own text.
    EXPECT_EQ(screen.TextIn(CCellRect{ColumnLeft(1) + 16, line, 3, 1}),
              std::string(TerminalSpinUp) + TerminalSpinDown + "\u2502");
    // The neighbour is the upper limit of range 3, which was not changed, so a value running past
    // its cell would show here.
    EXPECT_EQ(screen.TextIn(CCellRect{ColumnLeft(2) + 1, line, 3, 1}), "215");
}

// Each expected text is 15 cells wide. The 19 digits are cut to 14 and the mark. Eight wide
// graphemes would need 16 cells, so seven of them take 14 and the mark takes the last. The French
// value has 7 cells, its narrow blank counted as one, and 8 blanks follow.
INSTANTIATE_TEST_SUITE_P(
    Texts, CriteriaGridValues,
    ::testing::Values(ValueCase{"Short", "150", "150            "},
                      ValueCase{"Cut", "1234567890123456789", "12345678901234\u2026"},
                      // A French value with its narrow no-break digit-group symbol.
                      ValueCase{"DigitGroupSymbol", "1\u202F000,5", "1\u202F000,5        "},
                      ValueCase{"Wide", "\u4E2D\u6587\u4E2D\u6587\u4E2D\u6587\u4E2D\u6587",
                                "\u4E2D\u6587\u4E2D\u6587\u4E2D\u6587\u4E2D\u2026"}),
    [](const auto& info) { return std::string(info.param.name); });

struct UnitsCase {
    const char* name;
    friend void PrintTo(const UnitsCase& c, std::ostream* out) { *out << c.name; }
    std::string units;
    // The four entries of each list belong to grid columns 1 to 4, so column n is compared with
    // index n - 1. An empty entry means that the column has nothing on that header line.
    std::vector<std::string> line8;
    std::vector<std::string> line9;
};

class CriteriaGridHeaders : public ::testing::TestWithParam<UnitsCase> {};

TEST_P(CriteriaGridHeaders, WrapAtABlankWhenWiderThanTheColumn) {
    CriteriaLikeDialog dialog(GetParam().units);
    const CCellBuffer screen = DrawCriteriaDialog(dialog);
    // Reads one header line of a column without its separator and strips the blanks at both ends,
    // so the comparison does not depend on how the text is aligned. A line of blanks gives an
    // empty string, because find_first_not_of then finds nothing.
    auto columnText = [&](int col, int line) {
        std::string text = screen.TextIn(CCellRect{ColumnLeft(col), line, ColumnCells - 1, 1});
        const std::size_t first = text.find_first_not_of(' ');
        const std::size_t last = text.find_last_not_of(' ');
        return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
    };
    for (int col = 1; col <= 4; ++col) {
        EXPECT_EQ(columnText(col, 8), GetParam().line8[static_cast<std::size_t>(col - 1)]);
        EXPECT_EQ(columnText(col, 9), GetParam().line9[static_cast<std::size_t>(col - 1)]);
    }
}

// "Lower Limit (PSIA)" has exactly the 18 cells available and stays on one line. With DEG F it has
// 19 and breaks before the parenthesis, not at the blank inside the units. The units of Param B
// stand on the second line in every case, even as "()", which would have fitted beside the name.
INSTANTIATE_TEST_SUITE_P(
    Units, CriteriaGridHeaders,
    ::testing::Values(UnitsCase{"Psia",
                                "PSIA",
                                {"Lower Limit (PSIA)", "Upper Limit (PSIA)", "Param A", "Param B"},
                                {"", "", "", "(PSIA)"}},
                      UnitsCase{"Kpa",
                                "KPA",
                                {"Lower Limit (KPA)", "Upper Limit (KPA)", "Param A", "Param B"},
                                {"", "", "", "(KPA)"}},
                      UnitsCase{"DegF",
                                "DEG F",
                                {"Lower Limit", "Upper Limit", "Param A", "Param B"},
                                {"(DEG F)", "(DEG F)", "", "(DEG F)"}},
                      UnitsCase{"NoUnits",
                                "",
                                {"Lower Limit ()", "Upper Limit ()", "Param A", "Param B"},
                                {"", "", "", "()"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The keys and looks are queued first and played when Run is called, so the expectations in the
// lambdas are checked during the run. The path is from cell (1, 2) two rows down and one to the
// left, to (3, 1), the lower limit of range 3.
TEST(CriteriaGridDrawing, CurrentCellAndEditingCursor) {
    TerminalTestModule module;
    TerminalRun run;
    CriteriaLikeDialog dialog;
    const int upperText = ColumnLeft(2) + 1;
    const int lowerText = ColumnLeft(1) + 1;
    run.terminal.Key(TerminalKey::BackTab)
        .Look([&](const CCellBuffer& screen) {
            // The grid has the focus; its first cell that can be current is (1, 2).
            EXPECT_TRUE(screen.At(upperText, FirstRangeLine).look.reverse);
            EXPECT_EQ(screen.Cursor(), (CCellPoint{upperText, FirstRangeLine}));
            EXPECT_FALSE(screen.At(lowerText, FirstRangeLine + 2).look.reverse);
        })
        .Key(TerminalKey::Down, 2)
        .Key(TerminalKey::Left)
        .Type("150")
        .Look([&](const CCellBuffer& screen) {
            const int line = FirstRangeLine + 2;
            // The fourth cell is read as well, to show that the typed text replaced the old value
            // instead of being put in front of it. While editing, the cell is underlined and no
            // longer reversed.
            EXPECT_EQ(screen.TextIn(CCellRect{lowerText, line, 4, 1}), "150 ");
            EXPECT_TRUE(screen.At(lowerText, line).look.underline);
            EXPECT_FALSE(screen.At(lowerText, line).look.reverse);
            EXPECT_EQ(screen.Cursor(), (CCellPoint{lowerText + 3, line}));
        })
        .Key(TerminalKey::Left, 2)
        .Look([&](const CCellBuffer& screen) {
            // During editing the Left key moves the caret inside the text and not to another cell:
            // from behind the third character, two steps lead to behind the first.
            EXPECT_EQ(screen.Cursor(), (CCellPoint{lowerText + 1, FirstRangeLine + 2}));
        });
    run.Run(dialog);
}

// The cell is (3, 3), a parameter without spin arrows, so 17 cells are there for the text. The
// caret stands behind the last of the 20 digits and needs a cell itself, which leaves room for the
// last 16 digits.
TEST(CriteriaGridDrawing, LongEntryScrollsToKeepTheCaretInTheCell) {
    TerminalTestModule module;
    TerminalRun run;
    CriteriaLikeDialog dialog;
    const int paramText = ColumnLeft(3) + 1;
    const int line = FirstRangeLine + 2;
    run.terminal.Key(TerminalKey::BackTab)
        .Key(TerminalKey::Down, 2)
        .Key(TerminalKey::Right)
        .Type("12345678901234567890")
        .Look([&](const CCellBuffer& screen) {
            // The text's end shows, with the caret in the cell's last text cell.
            EXPECT_EQ(screen.TextIn(CCellRect{paramText, line, 17, 1}), "5678901234567890 ");
            EXPECT_EQ(screen.Cursor(), (CCellPoint{paramText + 16, line}));
            // The separator sits right after the caret's cell, so it must still be there when the
            // entry is longer than the cell.
            EXPECT_EQ(screen.At(ColumnLeft(4) - 1, line).text, "\u2502");
        });
    run.Run(dialog);
}

// ---- boxes, notices and the screen's size ----

// The first place of `text` on a line below `line`.
std::optional<CCellPoint> FindBelow(const CCellBuffer& screen, const std::string& text, int line) {
    // The width is counted in cells and not in bytes, because TextIn takes a rectangle of cells.
    const int width = TerminalTextWidth(text);
    for (int y = line + 1; y < screen.Height(); ++y) {
        for (int x = 0; x + width <= screen.Width(); ++x) {
            if (screen.TextIn(CCellRect{x, y, width, 1}) == text) {
                return CCellPoint{x, y};
            }
        }
    }
    return std::nullopt;
}

TEST(CriteriaDialogDrawing, MessageBoxStandsOverTheDialogUntilOk) {
    TerminalTestModule module;
    TerminalRun run;
    CriteriaLikeDialog dialog;
    const std::string message = "The stored ranges were removed.";
    run.terminal.ClickText("Reset")
        .Look([&](const CCellBuffer& screen) {
            const std::optional<CCellPoint> text = screen.Find(message);
            // A failed ASSERT leaves only this lambda and not the test, so it guards the uses of
            // the position below while the queued steps still go on.
            ASSERT_TRUE(text.has_value());
            EXPECT_TRUE(screen.Find("Design Pressure Specifications").has_value());
            const std::optional<CCellPoint> ok = FindBelow(screen, "OK", text->y);
            ASSERT_TRUE(ok.has_value());
            EXPECT_EQ(ok->y, text->y + 2);
            EXPECT_EQ(screen.At(ok->x, ok->y).look, terminal_looks::FocusLook());
            EXPECT_EQ(screen.Cursor(), *ok);
        })
        .Key(TerminalKey::Enter)
        .Look([&](const CCellBuffer& screen) { EXPECT_FALSE(screen.Find(message).has_value()); });
    run.Run(dialog);
    EXPECT_TRUE(run.terminal.Misses().empty());
}

TEST(CriteriaDialogDrawing, GridWarningIsABoxOfItsOwn) {
    TerminalTestModule module;
    TerminalRun run;
    CriteriaLikeDialog dialog;
    // BackTab puts the focus on the grid at (1, 2), and Right leads to Param A of the first range.
    // The first Enter ends the entry and brings up the warning; the second one closes the warning.
    run.terminal.Key(TerminalKey::BackTab)
        .Key(TerminalKey::Right)
        .Type("abc")
        .Key(TerminalKey::Enter)
        .Look([](const CCellBuffer& screen) {
            const std::optional<CCellPoint> first = screen.Find("Value entered is not a valid");
            ASSERT_TRUE(first.has_value());
            EXPECT_TRUE(FindBelow(screen, "OK", first->y).has_value());
        })
        .Key(TerminalKey::Enter)
        .Look([](const CCellBuffer& screen) {
            EXPECT_FALSE(screen.Find("Value entered").has_value());
            // The cell is still being edited with the refused text.
            EXPECT_TRUE(screen.Find("abc").has_value());
        });
    run.Run(dialog);
}

TEST(CriteriaDialogDrawing, NoticeOnTheBottomLineUntilTheNextKey) {
    TerminalTestModule module;
    TerminalRun run;
    CriteriaLikeDialog dialog;
    run.terminal.ClickText("Print")
        .Look([](const CCellBuffer& screen) {
            EXPECT_NE(screen.RowText(22).find("print: /tmp/printout-1.pdf"), std::string::npos);
        })
        .Key(TerminalKey::Tab)
        .Look([](const CCellBuffer& screen) {
            EXPECT_FALSE(screen.Find("print: /tmp/printout-1.pdf").has_value());
        });
    run.Run(dialog);
}

// Below the smallest screen a part of the dialog is shown on, one line says so and how
// to leave; a larger screen shows the dialog again.
TEST(CriteriaDialogDrawing, TerminalBelowTheMinimumSaysHowToLeave) {
    TerminalTestModule module;
    // Both sides are below the smallest size of 44 by 14, which is the size the expected line is
    // built from.
    TerminalRun run(CCellSize{40, 12});
    CriteriaLikeDialog dialog;
    run.terminal
        .Look([](const CCellBuffer& screen) {
            const std::string line = TooSmallLine(40, CCellSize{44, 14});
            const std::optional<CCellPoint> shown = screen.Find(line);
            ASSERT_TRUE(shown.has_value()) << line;
            EXPECT_LE(shown->x + TerminalTextWidth(line), 40);
            EXPECT_NE(line.find("press Escape to leave"), std::string::npos);
            EXPECT_FALSE(screen.Find("Design Pressure").has_value());
            EXPECT_FALSE(screen.Cursor().has_value());
        })
        .Resize(CCellSize{120, 30})
        .Look([](const CCellBuffer& screen) {
            const std::optional<CCellPoint> caption = screen.Find("Design Pressure Specifications");
            ASSERT_TRUE(caption.has_value());
            // Centred on the larger screen: the dialog's frame starts at column 10, line 3.
            EXPECT_EQ(caption->y, 3);
            EXPECT_EQ(screen.At(10, 4).text, "\u2502");
        });
    run.Run(dialog);
}

// The line fits every width, says how to leave, and names the size needed where it has
// room.
struct TooSmallCase {
    const char* name;
    friend void PrintTo(const TooSmallCase& c, std::ostream* out) { *out << c.name; }
    int width;
    std::string says;
};

class TerminalTooSmallLine : public ::testing::TestWithParam<TooSmallCase> {};

// Only a part of the line is compared, but the whole of it must fit the width, so wording added
// around that part can still fail a narrow case.
TEST_P(TerminalTooSmallLine, FitsAndSaysHowToLeave) {
    const TooSmallCase& c = GetParam();
    const std::string line = TooSmallLine(c.width, CCellSize{44, 14});
    EXPECT_LE(TerminalTextWidth(line), c.width) << line;
    EXPECT_NE(line.find(c.says), std::string::npos) << line;
}

// The narrower the screen, the shorter the wording: the size in words, then as 44x14, then only
// how to leave. That last text has 21 cells and fits 25 but not 10, where the 9 cells of "press
// Esc" remain.
INSTANTIATE_TEST_SUITE_P(
    Widths, TerminalTooSmallLine,
    ::testing::Values(TooSmallCase{"Wide", 120, "needs 44 columns and 14 lines: press Escape"},
                      TooSmallCase{"Eighty", 80, "44 columns and 14 lines; press Escape to leave"},
                      TooSmallCase{"Fifty", 50, "(needs 44x14): press Escape to leave"},
                      TooSmallCase{"Forty", 40, "Needs 44x14: press Escape to leave"},
                      TooSmallCase{"TwentyFive", 25, "press Escape to leave"},
                      TooSmallCase{"Ten", 10, "press Esc"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Delete Range ----

TEST(DeleteRangeDrawing, LabelEditBoxSpinArrowsAndDefaultButton) {
    TerminalTestModule module;
    TerminalRun run(CCellSize{31, 6});
    DeleteRangeLikeDialog dialog(5);
    const CCellBuffer screen = run.Run(dialog);
    EXPECT_EQ(screen.RowText(0).find("Delete Range") != std::string::npos, true);
    // The label runs whole before the edit box, which shows the number at its right.
    EXPECT_EQ(screen.TextIn(CCellRect{1, 2, 13, 1}), "Delete Range:");
    EXPECT_EQ(screen.TextIn(CCellRect{14, 2, 3, 1}), " 1 ");
    EXPECT_EQ(screen.At(14, 2).look, terminal_looks::FieldLook());
    EXPECT_EQ(screen.TextIn(CCellRect{17, 2, 2, 1}),
              std::string(TerminalSpinUp) + TerminalSpinDown);
    // The edit box has the focus: the cursor stands after its text.
    EXPECT_EQ(screen.Cursor(), (CCellPoint{16, 2}));
    // The default button is drawn in angle brackets with a bold label.
    const CCellPoint ok = *screen.Find("OK");
    EXPECT_EQ(ok.y, 4);
    // OK is bold although the edit box has the focus, so the look of the default button does not
    // depend on the focus.
    EXPECT_TRUE(screen.At(ok.x, ok.y).look.bold);
    EXPECT_EQ(screen.At(2, 4).text, "<");
    EXPECT_EQ(screen.At(13, 4).text, ">");
    const CCellPoint cancel = *screen.Find("Cancel");
    EXPECT_FALSE(screen.At(cancel.x, cancel.y).look.bold);
}

} // namespace
