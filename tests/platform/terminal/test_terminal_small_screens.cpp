// SPDX-License-Identifier: MIT
// The criteria dialog on screens smaller than it: the part around the focus shows and
// scrolls as the focus moves, so that every button and cell is reached, seen and edited
// by keys; clicks reach what is drawn where it is drawn; a resize lays it out anew; and
// message boxes carry the dialog's caption.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/terminal/terminal_dialog_painter.h"
#include "platform/terminal/terminal_looks.h"
#include "platform/terminal/terminal_scene.h"
#include "platform/terminal/test_terminal_fixtures.h"
#include "platform/terminal_text/terminal_text.h"

namespace {

using terminal_test::CriteriaLikeDialog;
using terminal_test::GridRange;
using terminal_test::ScriptedTerminal;
using terminal_test::TerminalRun;
using terminal_test::TerminalTestModule;

constexpr TerminalKey Tab = TerminalKey::Tab;
constexpr TerminalKey BackTab = TerminalKey::BackTab;
constexpr TerminalKey Left = TerminalKey::Left;
constexpr TerminalKey Right = TerminalKey::Right;
constexpr TerminalKey Down = TerminalKey::Down;

std::string CellText(const CCellBuffer& screen, int x, int y, const std::string& text) {
    return screen.TextIn(CCellRect{x, y, TerminalTextWidth(text), 1});
}

// What has the focus shows where the screen's cursor stands: a button's label from the
// cursor on, the grid's current cell's value from the cursor on, or the entry being
// edited up to the cursor, its caret at the end.
void ExpectFocusInView(const CCellBuffer& screen, const CriteriaLikeDialog& dialog) {
    const std::optional<CCellPoint> cursor = screen.Cursor();
    ASSERT_TRUE(cursor.has_value()) << "no cursor on the screen";
    ASSERT_TRUE(CCellRect({0, 0, screen.Width(), screen.Height()}).Contains(cursor->x, cursor->y));
    const CWnd* focus = dialog.GetFocusedControl();
    ASSERT_NE(focus, nullptr);
    if (focus->GetDlgCtrlID() != terminal_test::GridId) {
        const std::string label = TerminalButtonLabel(focus->GetWindowText().str());
        EXPECT_EQ(CellText(screen, cursor->x, cursor->y, label), label);
        return;
    }
    const CGXGridCore& grid = *dialog.Grid();
    if (grid.IsEditing()) {
        const std::string entry = grid.GetEditText().str();
        const int width = TerminalTextWidth(entry);
        EXPECT_EQ(CellText(screen, cursor->x - width, cursor->y, entry), entry);
        return;
    }
    ROWCOL row = 0;
    ROWCOL col = 0;
    ASSERT_TRUE(grid.GetCurrentCell(&row, &col));
    const std::string value = grid.GetValueRowCol(row, col).str();
    EXPECT_EQ(CellText(screen, cursor->x, cursor->y, value), value)
        << "cell (" << row << ", " << col << ")";
}

struct SizeCase {
    const char* name;
    friend void PrintTo(const SizeCase& c, std::ostream* out) { *out << c.name; }
    CCellSize size;
};

class TerminalSmallScreen : public ::testing::TestWithParam<SizeCase> {};

// The entry typed into cell (row, col): its own, so that each shows where it was typed.
std::string EntryFor(ROWCOL row, ROWCOL col) {
    return std::to_string(row * 10 + col) + ".5";
}

// Every stop of the tab order, then every cell that can be current, row by row there and
// back (the disabled first lower and last upper limit are passed over), each edited with
// keys; OK then keeps them all.
TEST_P(TerminalSmallScreen, EveryStopAndCellIsInViewAndEdited) {
    TerminalTestModule module;
    TerminalRun run(GetParam().size);
    CriteriaLikeDialog dialog;
    ScriptedTerminal& terminal = run.terminal;
    const auto inView = [&dialog](const CCellBuffer& screen) { ExpectFocusInView(screen, dialog); };
    terminal.Look(inView);
    for (int stop = 0; stop < 4; ++stop) { // Cancel, Reset, Print, the grid
        terminal.Key(Tab).Look(inView);
    }
    const std::vector<std::pair<ROWCOL, ROWCOL>> walk = {
        {1, 2}, {1, 3}, {1, 4}, {2, 4}, {2, 3}, {2, 2}, {2, 1}, {3, 1}, {3, 2},
        {3, 3}, {3, 4}, {4, 4}, {4, 3}, {4, 2}, {4, 1}, {5, 1}, {5, 3}, {5, 4},
    };
    std::pair<ROWCOL, ROWCOL> at = walk.front();
    for (const auto& cell : walk) {
        if (cell.first > at.first) {
            terminal.Key(Down);
        } else if (cell.second != at.second) {
            terminal.Key(cell.second > at.second ? Right : Left);
        }
        at = cell;
        terminal.Look([&dialog, cell](const CCellBuffer& /*screen*/) {
            ROWCOL row = 0;
            ROWCOL col = 0;
            dialog.Grid()->GetCurrentCell(&row, &col);
            EXPECT_EQ(std::make_pair(row, col), cell);
        });
        terminal.Look(inView).Type(EntryFor(cell.first, cell.second)).Look(inView);
        terminal.Key(TerminalKey::Enter).Look(inView);
    }
    terminal.Key(Tab).Look(inView).Key(TerminalKey::Enter);
    run.Run(dialog);

    ASSERT_EQ(run.Result(), IDOK);
    ASSERT_EQ(dialog.Saved().size(), 5u);
    for (const auto& [row, col] : walk) {
        EXPECT_EQ(dialog.Saved()[row - 1][col - 1], EntryFor(row, col))
            << "cell (" << row << ", " << col << ")";
    }
    EXPECT_EQ(dialog.Saved()[0][0], "0");
    EXPECT_EQ(dialog.Saved()[4][1], "");
    EXPECT_EQ(run.terminal.Beeps(), 0);
}

INSTANTIATE_TEST_SUITE_P(Sizes, TerminalSmallScreen,
                         ::testing::Values(SizeCase{"Eighty", {80, 24}},
                                           SizeCase{"Sixty", {60, 18}},
                                           SizeCase{"Smallest", {44, 14}}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- clicks on a scrolled dialog ----

// Ranges whose texts all differ, so that a click can aim at one by its text.
std::vector<GridRange> DistinctRanges() {
    return {
        {"0", "15", "31", "41"},    {"16", "115", "32", "42"}, {"116", "215", "33", "43"},
        {"216", "315", "34", "44"}, {"316", "", "35", "45"},
    };
}

// Each case moves the focus so that the dialog scrolls, then clicks the first place where
// a text shows on the smallest screen: what lies drawn there is what the click reaches.
struct ClickCase {
    const char* name;
    friend void PrintTo(const ClickCase& c, std::ostream* out) { *out << c.name; }
    std::vector<TerminalKey> keys;
    std::string text;
    int offset;
    std::pair<ROWCOL, ROWCOL> current; // the grid's current cell after the click
    std::string shows;                 // a text the screen shows after the click, if any
    int result;                        // how the dialog ended; Escapes follow the click
};

class TerminalScrolledClick : public ::testing::TestWithParam<ClickCase> {};

TEST_P(TerminalScrolledClick, ReachesWhatIsDrawnThere) {
    const ClickCase& c = GetParam();
    TerminalTestModule module;
    TerminalRun run(CCellSize{44, 14});
    CriteriaLikeDialog dialog("PSIA", DistinctRanges());
    for (const TerminalKey key : c.keys) {
        run.terminal.Key(key);
    }
    bool shown = c.shows.empty();
    run.terminal.ClickText(c.text, c.offset).Look([&](const CCellBuffer& screen) {
        shown = shown || screen.Find(c.shows).has_value();
    });
    run.terminal.Key(TerminalKey::Escape, 2);
    run.Run(dialog);
    EXPECT_TRUE(shown) << c.shows;
    EXPECT_TRUE(run.terminal.Misses().empty()) << c.text << " was not shown";
    std::pair<ROWCOL, ROWCOL> current;
    dialog.Grid()->GetCurrentCell(&current.first, &current.second);
    EXPECT_EQ(current, c.current);
    EXPECT_EQ(run.Result(), c.result);
}

INSTANTIATE_TEST_SUITE_P(
    Places, TerminalScrolledClick,
    ::testing::Values(
        // Parameter B of range 1 is current: the dialog shows its right part.
        ClickCase{
            "CellBesideTheCurrentOne", {BackTab, Right, Right}, "33", 0, {3, 3}, "", IDCANCEL},
        // The upper limit of range 4 is current: the dialog shows its lower part.
        ClickCase{
            "CellAfterScrollingDown", {BackTab, Down, Down, Down}, "316", 0, {5, 1}, "", IDCANCEL},
        ClickCase{"CloseBoxOnTheRight", {BackTab, Right, Right}, "[x]", 1, {1, 4}, "", IDCANCEL},
        // Back on Reset, the buttons beside it show again: Print tells where it printed.
        ClickCase{"ButtonAfterScrollingBack",
                  {BackTab, Right, Right, BackTab, BackTab},
                  "Print",
                  0,
                  {1, 4},
                  "print: /tmp/printout-1.pdf",
                  IDCANCEL}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- resizing ----

// Each size the terminal takes while the dialog is up lays it out anew: centred whole
// where it fits, the part around the focus where it does not, the one line below the
// smallest screen.
TEST(TerminalResize, LaysTheDialogOutAnew) {
    TerminalTestModule module;
    TerminalRun run(CCellSize{120, 30});
    CriteriaLikeDialog dialog;
    const auto inView = [&dialog](const CCellBuffer& screen) { ExpectFocusInView(screen, dialog); };
    run.terminal.Look(inView)
        .Key(BackTab)
        .Key(Right, 2)
        .Resize(CCellSize{80, 24})
        .Look(inView)
        .Look([](const CCellBuffer& screen) {
            // The right part shows, marked at the caption bar's left end.
            EXPECT_EQ(screen.At(0, 0).text, TerminalMoreLeft);
            EXPECT_TRUE(screen.Find("[x]").has_value());
        })
        .Resize(CCellSize{44, 14})
        .Look(inView)
        .Resize(CCellSize{40, 12})
        .Look([](const CCellBuffer& screen) {
            EXPECT_TRUE(screen.Find(TooSmallLine(40, CCellSize{44, 14})).has_value());
        })
        .Resize(CCellSize{99, 23})
        .Look(inView)
        .Look([](const CCellBuffer& screen) {
            // Whole again, from the screen's first cell; no mark.
            EXPECT_EQ(screen.At(0, 22).text, "\u2514");
            EXPECT_EQ(screen.At(98, 22).text, "\u2518");
            EXPECT_FALSE(screen.Find(TerminalMoreLeft).has_value());
        })
        .Key(TerminalKey::Escape);
    run.Run(dialog);
    EXPECT_EQ(run.Result(), IDCANCEL);
}

// ---- message boxes ----

// A message box or a grid warning over the dialog shows the dialog's caption in its
// caption bar, on a screen of any size the dialog shows on.
struct BoxCase {
    const char* name;
    friend void PrintTo(const BoxCase& c, std::ostream* out) { *out << c.name; }
    CCellSize size;
    std::function<void(ScriptedTerminal&)> open;
    std::string text; // the start of the box's text
};

class TerminalBoxCaption : public ::testing::TestWithParam<BoxCase> {};

TEST_P(TerminalBoxCaption, IsTheDialogs) {
    const BoxCase& c = GetParam();
    TerminalTestModule module;
    TerminalRun run(c.size);
    CriteriaLikeDialog dialog;
    c.open(run.terminal);
    bool seen = false;
    run.terminal.Look([&](const CCellBuffer& screen) {
        const std::optional<CCellPoint> text = screen.Find(c.text);
        ASSERT_TRUE(text.has_value()) << c.text;
        const std::string caption = "Design Pressure Specifications";
        // On the box's own bar, just above its text (the dialog's lies further up).
        const std::string bar = screen.RowText(text->y - 1);
        EXPECT_NE(bar.find(caption), std::string::npos) << bar;
        EXPECT_EQ(screen.At(text->x, text->y - 1).look, terminal_looks::CaptionLook());
        seen = true;
    });
    run.terminal.Key(TerminalKey::Escape).Key(TerminalKey::Escape).Key(TerminalKey::Escape);
    run.Run(dialog);
    EXPECT_TRUE(seen);
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, TerminalBoxCaption,
    ::testing::Values(
        BoxCase{"MessageBox",
                {99, 23},
                [](ScriptedTerminal& t) { t.ClickText("Reset"); },
                "The stored ranges were removed."},
        BoxCase{"GridWarning",
                {99, 23},
                [](ScriptedTerminal& t) { t.Key(BackTab).Type("abc").Key(TerminalKey::Enter); },
                "Value entered is not"},
        BoxCase{"GridWarningOnTheSmallestScreen",
                {44, 14},
                [](ScriptedTerminal& t) { t.Key(BackTab).Type("abc").Key(TerminalKey::Enter); },
                "Value entered is not"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
