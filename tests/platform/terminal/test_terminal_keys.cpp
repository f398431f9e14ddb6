// SPDX-License-Identifier: MIT
// Keys and the mouse on the terminal, carried out through the framework's and the grid
// kit's user actions: the tab order with the grid as one stop, editing a cell with the
// caret keys, committing and cancelling, refused entries, spin buttons, edit boxes with
// up-down arrows, buttons, clicks, nested dialogs and the end of the terminal's input.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/terminal/terminal_grid_painter.h"
#include "platform/terminal/terminal_scene.h"
#include "platform/terminal/test_terminal_fixtures.h"

namespace {

using terminal_test::CellAt;
using terminal_test::CriteriaLikeDialog;
using terminal_test::DeleteRangeLikeDialog;
using terminal_test::ScriptedTerminal;
using terminal_test::TerminalRun;
using terminal_test::TerminalTestModule;

// Gives the ID of the control with the focus, or 0 when no control has it, so a lost focus shows
// up as a 0 among the expected IDs.
int FocusId(const CDialog& dialog) {
    const CWnd* focus = dialog.GetFocusedControl();
    return focus != nullptr ? focus->GetDlgCtrlID() : 0;
}

// ---- the tab order ----

struct TabCase {
    const char* name;
    // gtest finds this friend by argument lookup and prints the case's name in its messages;
    // without it, a struct it cannot stream is printed as raw bytes.
    friend void PrintTo(const TabCase& c, std::ostream* out) { *out << c.name; }
    // With true, control 5 stops being a tab stop, so Tab goes from IDCANCEL straight to 6.
    bool hideReset;
    std::vector<TerminalKey> keys;
    // Has to be as long as keys: one ID is recorded per key and the two vectors are compared
    // whole.
    std::vector<int> focus; // the focused control after each key
};

class TerminalTabOrder : public ::testing::TestWithParam<TabCase> {};

// Key and Look only add steps to the script; nothing happens until Run plays them against the open
// dialog. A Look after each key samples the focus before the next key is sent. The locals captured
// by reference must therefore outlive Run. No step closes the dialog here: when the script runs
// out, the dialog ends as a cancel.
TEST_P(TerminalTabOrder, VisitsTheStopsWithTheGridAsOne) {
    const TabCase& c = GetParam();
    TerminalTestModule module;
    TerminalRun run;
    CriteriaLikeDialog dialog("PSIA", {}, c.hideReset);
    std::vector<int> seen;
    for (const TerminalKey key : c.keys) {
        run.terminal.Key(key).Look(
            [&](const CCellBuffer& /*screen*/) { seen.push_back(FocusId(dialog)); });
    }
    run.Run(dialog);
    EXPECT_EQ(seen, c.focus);
}

constexpr TerminalKey Tab = TerminalKey::Tab;
constexpr TerminalKey BackTab = TerminalKey::BackTab;

// The focus starts on IDOK, so IDOK appears only after the order has wrapped. Forward passes
// IDCANCEL, 5, 6 and the grid, 1000, and is back after five Tabs. BackTab from IDOK reaches the
// grid at once, which later tests use as their way into it.
INSTANTIATE_TEST_SUITE_P(
    Criteria, TerminalTabOrder,
    ::testing::Values(
        TabCase{"Forward", false, {Tab, Tab, Tab, Tab, Tab}, {IDCANCEL, 5, 6, 1000, IDOK}},
        TabCase{"Backward", false, {BackTab, BackTab, BackTab}, {1000, 6, 5}},
        TabCase{"ResetHidden", true, {Tab, Tab, Tab, Tab}, {IDCANCEL, 6, 1000, IDOK}},
        TabCase{"ThereAndBack", false, {BackTab, Tab, BackTab}, {1000, IDOK, 1000}}),
    [](const auto& info) { return std::string(info.param.name); });

// A plain TEST can share the name with the TEST_P class because gtest puts the instantiation's
// prefix before the parameterised suite, as in Criteria/TerminalTabOrder. The focus starts on the
// edit box, 1003, and three Tabs come back to it, so its up-down arrows are no stop of their own.
TEST(TerminalTabOrder, DialogWithoutGridFollowsTheFramework) {
    TerminalTestModule module;
    TerminalRun run;
    DeleteRangeLikeDialog dialog(5);
    std::vector<int> seen;
    for (int i = 0; i < 3; ++i) {
        run.terminal.Key(Tab).Look(
            [&](const CCellBuffer& /*screen*/) { seen.push_back(FocusId(dialog)); });
    }
    run.Run(dialog);
    EXPECT_EQ(seen, (std::vector<int>{IDOK, IDCANCEL, 1003}));
}

// ---- editing a cell ----

// Each case starts with cell (3, 1), the lower limit "115" of range 3, current in a
// grid with the focus, then presses its keys; the dialog is then ended as the case says.
struct EditCase {
    const char* name;
    friend void PrintTo(const EditCase& c, std::ostream* out) { *out << c.name; }
    // Adds the case's steps to the script. It is called before the dialog is opened, so it can
    // queue input but has no dialog state to look at.
    std::function<void(ScriptedTerminal&)> keys;
    int result;
    std::string lowerLimit3; // the text of cell (3, 1) when OK ended the dialog
    // The cell below, (4, 1), shows whether the keys also changed a neighbour: it stays "215"
    // unless the case edits it. Cases that cancel leave both texts empty, as they are not
    // compared.
    std::string lowerLimit4;
};

class TerminalCellEditing : public ::testing::TestWithParam<EditCase> {};

TEST_P(TerminalCellEditing, MapsKeysOntoTheGridsActions) {
    const EditCase& c = GetParam();
    TerminalTestModule module;
    TerminalRun run;
    CriteriaLikeDialog dialog;
    // BackTab goes from IDOK to the grid, where (1, 2) is current; Down twice gives (3, 2) and
    // Left gives (3, 1). Left has to come after the Downs: (1, 1) is disabled, so in the first row
    // Left would beep and the cell would stay in column 2.
    run.terminal.Key(BackTab).Key(TerminalKey::Down, 2).Key(TerminalKey::Left);
    c.keys(run.terminal);
    run.Run(dialog);
    ASSERT_EQ(run.Result(), c.result);
    if (c.result == IDOK) {
        // The assertion stops the test before rows that may not exist are indexed. Saved rows
        // count from 0 and leave out the label column, so cell (3, 1) is Saved()[2][0].
        ASSERT_EQ(dialog.Saved().size(), 5u);
        EXPECT_EQ(dialog.Saved()[2][0], c.lowerLimit3);
        EXPECT_EQ(dialog.Saved()[3][0], c.lowerLimit4);
    } else {
        EXPECT_TRUE(dialog.Saved().empty());
    }
}

// Tab to OK (the grid is the last stop) and press it.
void PressOk(ScriptedTerminal& t) {
    // Needs the focus in the grid and no entry that the grid would refuse, because Tab commits an
    // open edit before the focus moves on.
    t.Key(Tab).Key(TerminalKey::Enter);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, TerminalCellEditing,
    ::testing::Values(
        EditCase{"TypeEnterThenOk",
                 [](ScriptedTerminal& t) {
                     // The first character typed opens the edit. Enter then commits to the grid
                     // and leaves the dialog open, which is why OK still has to be pressed.
                     t.Type("150").Key(TerminalKey::Enter);
                     PressOk(t);
                 },
                 IDOK, "150", "215"},
        // Leaving the grid with Tab commits the entry being typed.
        EditCase{"TabCommits",
                 [](ScriptedTerminal& t) { t.Type("150").Key(Tab).Key(TerminalKey::Enter); }, IDOK,
                 "150", "215"},
        EditCase{"TypingReplacesTheText",
                 [](ScriptedTerminal& t) {
                     // One character is enough to replace all three digits: "115" becomes "7", not
                     // "1157".
                     t.Type("7").Key(TerminalKey::Enter);
                     PressOk(t);
                 },
                 IDOK, "7", "215"},
        EditCase{
            "F2KeepsTheTextAndBackspaceEdits",
            [](ScriptedTerminal& t) {
                // F2 opens the edit with its text kept and the caret at the end. Backspace turns
                // "115" into "11", and "9" typed at the start gives "911".
                t.Key(TerminalKey::F2).Key(TerminalKey::Backspace).Key(TerminalKey::Home).Type("9");
                t.Key(TerminalKey::Enter);
                PressOk(t);
            },
            IDOK, "911", "215"},
        EditCase{"DeleteAtTheCaret",
                 [](ScriptedTerminal& t) {
                     // Home puts the caret before the first digit and Delete takes the one behind
                     // it, so "115" becomes "15".
                     t.Key(TerminalKey::F2).Key(TerminalKey::Home).Key(TerminalKey::Delete);
                     t.Key(TerminalKey::Enter);
                     PressOk(t);
                 },
                 IDOK, "15", "215"},
        EditCase{"LeftRightEndMoveTheCaret",
                 [](ScriptedTerminal& t) {
                     // The caret starts at position 3 and Left twice brings it to 1, so "0" gives
                     // "1015" with the caret at 2. Right moves it to 3, End to 4, and "5" gives
                     // "10155". While a cell is edited these keys move the caret, not the current
                     // cell.
                     t.Key(TerminalKey::F2).Key(TerminalKey::Left, 2).Type("0");
                     t.Key(TerminalKey::Right).Key(TerminalKey::End).Type("5");
                     t.Key(TerminalKey::Enter);
                     PressOk(t);
                 },
                 IDOK, "10155", "215"},
        EditCase{"DownCommitsAndMoves",
                 [](ScriptedTerminal& t) {
                     // Down stores "150" in (3, 1) and makes (4, 1) current, so the next digits
                     // replace "215" there. This is the one case that expects a change in the
                     // second cell.
                     t.Type("150").Key(TerminalKey::Down).Type("250").Key(TerminalKey::Enter);
                     PressOk(t);
                 },
                 IDOK, "150", "250"},
        EditCase{"EscapeCancelsTheEditOnly",
                 [](ScriptedTerminal& t) {
                     t.Type("150").Key(TerminalKey::Escape);
                     PressOk(t);
                 },
                 IDOK, "115", "215"},
        EditCase{"SecondEscapeCancelsTheDialog",
                 [](ScriptedTerminal& t) {
                     // The first Escape closes the edit; the second finds none open and ends the
                     // dialog as IDCANCEL.
                     t.Type("150").Key(TerminalKey::Escape).Key(TerminalKey::Escape);
                 },
                 IDCANCEL, "", ""},
        // Enter in the grid with no cell being edited presses the dialog's OK.
        EditCase{"EnterOutsideAnEditPressesOk",
                 [](ScriptedTerminal& t) {
                     t.Type("150").Key(TerminalKey::Enter).Key(TerminalKey::Enter);
                 },
                 IDOK, "150", "215"},
        EditCase{"SpinUpWithAlt",
                 [](ScriptedTerminal& t) {
                     // Each step adds one: 115, 116, 117.
                     t.Key(TerminalKey::AltUp).Key(TerminalKey::AltUp).Key(TerminalKey::Enter);
                     PressOk(t);
                 },
                 IDOK, "117", "215"},
        EditCase{"SpinDownWithPageDown",
                 [](ScriptedTerminal& t) {
                     t.Key(TerminalKey::PageDown).Key(TerminalKey::Enter);
                     PressOk(t);
                 },
                 IDOK, "114", "215"},
        // The terminal going away cancels the edit and the dialog: nothing is kept.
        EditCase{"EndOfInputWhileEditing", [](ScriptedTerminal& t) { t.Type("150"); }, IDCANCEL, "",
                 ""}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- moving the current cell ----

struct MoveCase {
    const char* name;
    friend void PrintTo(const MoveCase& c, std::ostream* out) { *out << c.name; }
    std::vector<TerminalKey> keys;
    // Row 0 is the header and column 0 holds the labels, so the cells that can be current count
    // from 1 in both directions.
    ROWCOL row;
    ROWCOL col;
    // A key that finds no cell to move to beeps once and leaves the current cell where it was.
    int beeps;
};

class TerminalCurrentCell : public ::testing::TestWithParam<MoveCase> {};

TEST_P(TerminalCurrentCell, MovesToTheNearestCellThatCanBeCurrent) {
    TerminalTestModule module;
    TerminalRun run;
    CriteriaLikeDialog dialog;
    run.terminal.Key(BackTab);
    for (const TerminalKey key : GetParam().keys) {
        run.terminal.Key(key);
    }
    // Zeros name a cell that cannot be current, so the comparisons below would fail if the Look
    // never ran.
    ROWCOL row = 0;
    ROWCOL col = 0;
    // The position is read as the last step, while the dialog is still open and before the end of
    // the script cancels it.
    run.terminal.Look(
        [&](const CCellBuffer& /*screen*/) { dialog.Grid()->GetCurrentCell(&row, &col); });
    run.Run(dialog);
    EXPECT_EQ(row, GetParam().row);
    EXPECT_EQ(col, GetParam().col);
    EXPECT_EQ(run.terminal.Beeps(), GetParam().beeps);
}

constexpr TerminalKey Up = TerminalKey::Up;
constexpr TerminalKey Down = TerminalKey::Down;
constexpr TerminalKey Left = TerminalKey::Left;
constexpr TerminalKey Right = TerminalKey::Right;

// The moves start at (1, 2). SkipsADisabledCell goes down to (4, 2), left to (4, 1), down to (5,
// 1), and Right passes the disabled (5, 2) to reach (5, 3). BottomEdge reaches (4, 2) with three
// Downs; the other two find only the disabled (5, 2) below and beep.
// UpSkipsTheDisabledFirstLowerLimit stops at (2, 1), since nothing above (1, 1) can be current.
INSTANTIATE_TEST_SUITE_P(
    Keys, TerminalCurrentCell,
    ::testing::Values(
        MoveCase{"StartsAtTheFirstCellThatCanBeCurrent", {}, 1, 2, 0},
        // (1, 1) is disabled and the label column cannot be current.
        MoveCase{"LeftOfTheFirstUpperLimit", {Left}, 1, 2, 1},
        MoveCase{"HeaderRowIsNotReached", {Up}, 1, 2, 1}, MoveCase{"Down", {Down, Down}, 3, 2, 0},
        // Past the disabled last upper limit to parameter A.
        MoveCase{"SkipsADisabledCell", {Down, Down, Down, Left, Down, Right}, 5, 3, 0},
        MoveCase{"UpSkipsTheDisabledFirstLowerLimit", {Down, Left, Up}, 2, 1, 1},
        MoveCase{"EndOfTheRow", {TerminalKey::End}, 1, 4, 0},
        MoveCase{"HomeOfTheRow", {Down, TerminalKey::End, TerminalKey::Home}, 2, 1, 0},
        MoveCase{"BottomEdge", {Down, Down, Down, Down, Down}, 4, 2, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- refused entries ----

TEST(TerminalRefusedEntry, WarningThenTheCellStaysInEditing) {
    TerminalTestModule module;
    TerminalRun run;
    CriteriaLikeDialog dialog;
    // Right moves from (1, 2) to parameter cell (1, 3), which holds "10". Enter tries to commit
    // "abc", and the refusal opens a message box that takes the following keys until it is
    // answered.
    run.terminal.Key(BackTab)
        .Key(Right)
        .Type("abc")
        .Key(TerminalKey::Enter)
        .Look([](const CCellBuffer& screen) {
            EXPECT_TRUE(screen.Find("Value entered is not a valid number.").has_value());
        })
        // Tab does not answer a box; Space does.
        .Key(Tab)
        .Type(" ")
        .Look([&](const CCellBuffer& screen) {
            // Once the box is gone the edit must still be open with the refused text, so that the
            // user can correct it instead of typing it again.
            EXPECT_FALSE(screen.Find("Value entered").has_value());
            EXPECT_TRUE(dialog.Grid()->IsEditing());
            EXPECT_EQ(dialog.Grid()->GetEditText().str(), "abc");
        })
        // Leaving the grid commits first: refused again, so the focus stays.
        .Key(Tab)
        .Key(TerminalKey::Enter)
        .Look([&](const CCellBuffer& /*screen*/) { EXPECT_EQ(FocusId(dialog), 1000); })
        .Key(TerminalKey::Escape)
        .Look([&](const CCellBuffer& /*screen*/) {
            // Escape drops the refused text and the old value "10" is back, since a refused entry
            // never reaches the cell. The last Escape, with no edit open, cancels the dialog.
            EXPECT_FALSE(dialog.Grid()->IsEditing());
            EXPECT_EQ(dialog.Grid()->GetValueRowCol(1, 3).str(), "10");
        })
        .Key(TerminalKey::Escape);
    run.Run(dialog);
    EXPECT_EQ(run.Result(), IDCANCEL);
    EXPECT_TRUE(dialog.Saved().empty());
}

TEST(TerminalRefusedEntry, OkPressedWithARefusedEntryKeepsTheDialogOpen) {
    TerminalTestModule module;
    TerminalRun run;
    CriteriaLikeDialog dialog;
    // Clicking OK takes the focus from the grid, so the open entry has to be committed first. "x"
    // is refused, and the Enter that follows answers the warning, not the dialog.
    run.terminal.Key(BackTab)
        .Type("x")
        .ClickText("OK")
        .Look([](const CCellBuffer& screen) {
            EXPECT_TRUE(screen.Find("Value entered is not a valid number.").has_value());
        })
        .Key(TerminalKey::Enter)
        .Look([&](const CCellBuffer& /*screen*/) { EXPECT_FALSE(dialog.HasEnded()); });
    run.Run(dialog);
    // No step cancels the dialog, so this IDCANCEL comes from the end of the script and shows that
    // the click on OK did not end it.
    EXPECT_EQ(run.Result(), IDCANCEL);
    EXPECT_TRUE(run.terminal.Misses().empty());
}

TEST(TerminalSpin, ParameterCellHasNoSpinButtons) {
    TerminalTestModule module;
    TerminalRun run;
    CriteriaLikeDialog dialog;
    // Right leads to the parameter cell (1, 3). The spin key beeps there, opens no edit and leaves
    // "10" as it was, whereas on a lower limit it changes the number.
    run.terminal.Key(BackTab)
        .Key(Right)
        .Key(TerminalKey::AltUp)
        .Look([&](const CCellBuffer& /*screen*/) {
            EXPECT_FALSE(dialog.Grid()->IsEditing());
            EXPECT_EQ(dialog.Grid()->GetValueRowCol(1, 3).str(), "10");
        });
    run.Run(dialog);
    EXPECT_EQ(run.terminal.Beeps(), 1);
}

// ---- the mouse ----

TEST(TerminalMouse, ClicksCellsAndTheirSpinArrows) {
    TerminalTestModule module;
    TerminalRun run;
    CriteriaLikeDialog dialog;
    // Cell (3, 1): under the header "Lower Limit", on the line of "Range 3".
    const auto cell = [](const CCellBuffer& screen) {
        // The cell is looked up on the screen at the moment of each click, from its row label and
        // column header, so the test holds no fixed coordinates.
        return CellAt(screen, "Range 3", "Lower Limit");
    };
    // The first click brings the focus to the grid and makes the cell current without editing it.
    // That state is needed for the second click to start the edit.
    run.terminal.ClickWhere(cell)
        .Look([&](const CCellBuffer& /*screen*/) {
            EXPECT_EQ(FocusId(dialog), 1000);
            EXPECT_TRUE(dialog.Grid()->IsCurrentCell(3, 1));
            EXPECT_FALSE(dialog.Grid()->IsEditing());
        })
        // A click on the current cell starts editing it.
        .ClickWhere(cell)
        .Look([&](const CCellBuffer& /*screen*/) { EXPECT_TRUE(dialog.Grid()->IsEditing()); })
        .Key(TerminalKey::Escape)
        // The cell's text starts one cell in; its arrows take the last two of 18.
        .ClickWhere(cell, 16)
        .ClickWhere(cell, 16)
        .ClickWhere(cell, 17)
        .Look([&](const CCellBuffer& /*screen*/) {
            // Offset 16 is the up arrow and 17 the down arrow: 115 goes to 116, 117 and back to
            // 116. The text is still in the edit here and is stored by the Enter that follows.
            EXPECT_EQ(dialog.Grid()->GetEditText().str(), "116");
        })
        .Key(TerminalKey::Enter)
        .ClickText("OK");
    run.Run(dialog);
    EXPECT_EQ(run.Result(), IDOK);
    ASSERT_EQ(dialog.Saved().size(), 5u);
    EXPECT_EQ(dialog.Saved()[2][0], "116");
}

struct ClickCase {
    const char* name;
    friend void PrintTo(const ClickCase& c, std::ostream* out) { *out << c.name; }
    std::string text; // the text clicked; for a cell, its row label and column header
    std::string header;
    // Added to the column where the text was found. It is used for text clicks only; cases with a
    // header click the place CellAt returns.
    int offset;
    int result; // 0: still open when the script ran out
    int beeps;
};

class TerminalButtonClicks : public ::testing::TestWithParam<ClickCase> {};

TEST_P(TerminalButtonClicks, PressWhatLiesThere) {
    TerminalTestModule module;
    TerminalRun run;
    CriteriaLikeDialog dialog;
    // Result alone cannot tell a dialog that stayed open from a cancelled one, because the end of
    // the script also gives IDCANCEL. The Look after the click therefore notes whether the dialog
    // had ended by then.
    bool open = false;
    const ClickCase& c = GetParam();
    if (c.header.empty()) {
        run.terminal.ClickText(c.text, c.offset);
    } else {
        // Capturing c by reference is fine although the lambda runs later, in Run: the parameter
        // lives as long as the test.
        run.terminal.ClickWhere(
            [&c](const CCellBuffer& screen) { return CellAt(screen, c.text, c.header); });
    }
    run.terminal.Look([&](const CCellBuffer& /*screen*/) { open = !dialog.HasEnded(); });
    run.Run(dialog);
    EXPECT_TRUE(run.terminal.Misses().empty());
    EXPECT_EQ(open, GetParam().result == 0);
    if (GetParam().result != 0) {
        EXPECT_EQ(run.Result(), GetParam().result);
    }
    EXPECT_EQ(run.terminal.Beeps(), GetParam().beeps);
}

// Clicks on a button or the close box end the dialog, a click on static text does nothing, and a
// click on a grid cell that cannot be current beeps once. The close box uses offset 1 to hit the x
// between its brackets. LabelCell gives "Range 2" as both row and column, which points at the
// label itself.
INSTANTIATE_TEST_SUITE_P(
    Mouse, TerminalButtonClicks,
    ::testing::Values(ClickCase{"Cancel", "Cancel", "", 0, IDCANCEL, 0},
                      ClickCase{"ButtonBracket", "[    OK    ]", "", 0, IDOK, 0},
                      ClickCase{"CloseBox", "[x]", "", 1, IDCANCEL, 0},
                      ClickCase{"StaticText", "DP = Design", "", 0, 0, 0},
                      ClickCase{"DisabledCell", "Range 1", "Lower Limit", 0, 0, 1},
                      ClickCase{"LabelCell", "Range 2", "Range 2", 0, 0, 1},
                      ClickCase{"HeaderCell", "Param A", "", 0, 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- edit boxes and buttons ----

struct EditBoxCase {
    const char* name;
    friend void PrintTo(const EditBoxCase& c, std::ostream* out) { *out << c.name; }
    std::function<void(ScriptedTerminal&)> keys;
    int result;
    // The text the dialog hands over on OK. It stays empty when the dialog is cancelled.
    std::string chosen;
    int beeps;
};

class TerminalEditBox : public ::testing::TestWithParam<EditBoxCase> {};

TEST_P(TerminalEditBox, EditsThroughTheFramework) {
    TerminalTestModule module;
    TerminalRun run;
    // The box starts with "1", the focus and the caret behind the text, so the cases can type at
    // once. The 5 is the upper end for its arrows.
    DeleteRangeLikeDialog dialog(5);
    GetParam().keys(run.terminal);
    run.Run(dialog);
    EXPECT_EQ(run.Result(), GetParam().result);
    EXPECT_EQ(dialog.chosen, GetParam().chosen);
    EXPECT_EQ(run.terminal.Beeps(), GetParam().beeps);
}

// Nine Ups from 1 stop at 5, and one Down then gives 4, so the extra presses are not counted up.
// Holding at an end does not beep; a refused letter does.
INSTANTIATE_TEST_SUITE_P(
    DeleteRange, TerminalEditBox,
    ::testing::Values(
        EditBoxCase{"UpArrowSpins", [](ScriptedTerminal& t) { t.Key(Up).Key(TerminalKey::Enter); },
                    IDOK, "2", 0},
        EditBoxCase{"HeldAtTheUpperEnd",
                    [](ScriptedTerminal& t) { t.Key(Up, 9).Key(Down).Key(TerminalKey::Enter); },
                    IDOK, "4", 0},
        EditBoxCase{"HeldAtTheLowerEnd",
                    [](ScriptedTerminal& t) { t.Key(Down, 3).Key(TerminalKey::Enter); }, IDOK, "1",
                    0},
        EditBoxCase{"TypedDigits",
                    [](ScriptedTerminal& t) {
                        // Backspace removes the "1" first, or the result would be "137". The range
                        // up to 5 limits the arrows and not typed digits, so "37" is accepted.
                        t.Key(TerminalKey::Backspace).Type("37").Key(TerminalKey::Enter);
                    },
                    IDOK, "37", 0},
        // The box takes digits only: the letter is refused and the text stays.
        EditBoxCase{"LetterRefused",
                    [](ScriptedTerminal& t) { t.Type("x").Key(TerminalKey::Enter); }, IDOK, "1", 1},
        EditBoxCase{
            "CaretKeys",
            [](ScriptedTerminal& t) {
                // "2" gives "12", "3" at the start gives "312" and "4" at the end gives "3124".
                t.Type("2").Key(TerminalKey::Home).Type("3").Key(TerminalKey::End).Type("4");
                t.Key(TerminalKey::Enter);
            },
            IDOK, "3124", 0},
        EditBoxCase{
            "ClickedSpinArrow",
            [](ScriptedTerminal& t) {
                // The arrow is found by its glyph on the screen. Two clicks take 1 to 3, and Enter
                // still presses OK afterwards.
                t.ClickText(TerminalSpinUp).ClickText(TerminalSpinUp).Key(TerminalKey::Enter);
            },
            IDOK, "3", 0},
        EditBoxCase{"SpaceOnCancel", [](ScriptedTerminal& t) { t.Key(Tab, 2).Type(" "); }, IDCANCEL,
                    "", 0},
        EditBoxCase{"EnterOnTheFocusedCancel",
                    [](ScriptedTerminal& t) { t.Key(Tab, 2).Key(TerminalKey::Enter); }, IDCANCEL,
                    "", 0},
        EditBoxCase{"SpaceOnOk", [](ScriptedTerminal& t) { t.Key(Tab).Type(" "); }, IDOK, "1", 0}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- more than one dialog, and a screen too small ----

TEST(TerminalNestedDialog, OnlyTheTopmostDialogTakesInput) {
    TerminalTestModule module;
    TerminalRun run(CCellSize{110, 30});
    CriteriaLikeDialog dialog;
    // Runs while the dialog is being opened, so it must be set before Run. It shows and enables
    // the Delete button, which the first click needs.
    dialog.afterInit = [](CriteriaLikeDialog& d) {
        CWnd* remove = d.GetDlgItem(terminal_test::DeleteId);
        remove->ShowWindow(true);
        remove->EnableWindow(true);
    };
    // One script drives both dialogs: the click opens the second while the first is still running,
    // and the following steps go to the second until it closes.
    run.terminal.ClickText("Delete")
        .Look([](const CCellBuffer& screen) {
            EXPECT_TRUE(screen.Find("Design Pressure Specifications").has_value());
            EXPECT_TRUE(screen.Find("Delete Range:").has_value());
        })
        // Print belongs to the dialog underneath: the click reaches nothing.
        .ClickText("Print")
        .Look([](const CCellBuffer& screen) {
            // Text starting with "print: " would show that the button had been pressed. The button
            // is still found on the screen, so a click without effect does not count as a miss.
            EXPECT_FALSE(screen.Find("print: ").has_value());
            EXPECT_TRUE(screen.Find("Delete Range:").has_value());
        })
        .Key(TerminalKey::Escape)
        .Look([&](const CCellBuffer& screen) {
            // The first Escape closes the inner dialog alone; the outer one needs its own.
            EXPECT_FALSE(screen.Find("Delete Range:").has_value());
            EXPECT_FALSE(dialog.HasEnded());
        })
        .Key(TerminalKey::Escape);
    run.Run(dialog);
    EXPECT_EQ(run.Result(), IDCANCEL);
    EXPECT_TRUE(run.terminal.Misses().empty());
}

TEST(TerminalTooSmall, OnlyEscapeIsTaken) {
    TerminalTestModule module;
    TerminalRun run(CCellSize{40, 12});
    CriteriaLikeDialog dialog;
    // Had Tab been taken, the focus would be on IDCANCEL, and Enter would have ended the dialog.
    // Focus still on IDOK and an open dialog show that all three steps were ignored.
    run.terminal.Key(Tab)
        .Key(TerminalKey::Enter)
        .ClickAt(5, 2)
        .Look([&](const CCellBuffer& /*screen*/) {
            EXPECT_FALSE(dialog.HasEnded());
            EXPECT_EQ(FocusId(dialog), IDOK);
        })
        .Key(TerminalKey::Escape)
        .Look([&](const CCellBuffer& /*screen*/) { EXPECT_TRUE(dialog.HasEnded()); });
    run.Run(dialog);
    EXPECT_EQ(run.Result(), IDCANCEL);
}

// The screen says "press Escape to leave": one Escape leaves as Cancel, also while a cell
// is being edited (its entry is dropped, nothing is stored).
TEST(TerminalTooSmall, EscapeLeavesWhileACellIsEdited) {
    TerminalTestModule module;
    TerminalRun run(CCellSize{99, 23});
    CriteriaLikeDialog dialog;
    // The screen starts large enough for "42" to open an edit in (1, 2), then shrinks under it. At
    // full size the first Escape would close the edit only; here one has to end both.
    run.terminal.Key(BackTab)
        .Type("42")
        .Resize(CCellSize{40, 12})
        .Key(TerminalKey::Escape)
        .Look([&](const CCellBuffer& /*screen*/) {
            EXPECT_TRUE(dialog.HasEnded());
            EXPECT_FALSE(dialog.Grid()->IsEditing());
        });
    run.Run(dialog);
    EXPECT_EQ(run.Result(), IDCANCEL);
    EXPECT_TRUE(dialog.Saved().empty());
}

// A message box stays in view on a screen too small for its dialog, over the line that
// says how to leave, so that what it says is not lost and the Escape that answers it
// shows; the next Escape leaves the dialog.
TEST(TerminalTooSmall, AMessageBoxStaysInView) {
    TerminalTestModule module;
    TerminalRun run(CCellSize{99, 23});
    CriteriaLikeDialog dialog;
    // Built with the same function the screen uses, for 40 columns and a needed size of 44 by 14,
    // so the test does not repeat the wording.
    const std::string line = TooSmallLine(40, CCellSize{44, 14});
    run.terminal.ClickText("Reset")
        .Resize(CCellSize{40, 12})
        .Look([&](const CCellBuffer& screen) {
            EXPECT_TRUE(screen.Find("The stored ranges").has_value());
            EXPECT_TRUE(screen.Find("OK").has_value());
        })
        .Key(TerminalKey::Escape)
        .Look([&](const CCellBuffer& screen) {
            EXPECT_FALSE(screen.Find("The stored ranges").has_value());
            EXPECT_TRUE(screen.Find(line).has_value());
            EXPECT_FALSE(dialog.HasEnded());
        })
        .Key(TerminalKey::Escape);
    run.Run(dialog);
    EXPECT_EQ(run.Result(), IDCANCEL);
    EXPECT_TRUE(run.terminal.Misses().empty());
}

TEST(TerminalMessageBox, ClickOnItsOkAnswersIt) {
    TerminalTestModule module;
    TerminalRun run;
    CriteriaLikeDialog dialog;
    // Counts the Looks that find the box. The result must be exactly 1: 0 would mean that the
    // click on the close box had removed it, and 2 that Escape had not.
    int shown = 0;
    run.terminal.ClickText("Reset")
        .ClickText("[x]", 1) // the dialog's close box lies under the box's layer: nothing
        .Look([&](const CCellBuffer& screen) {
            shown += screen.Find("The stored ranges were removed.").has_value() ? 1 : 0;
        })
        .Key(TerminalKey::Escape)
        .Look([&](const CCellBuffer& screen) {
            shown += screen.Find("The stored ranges were removed.").has_value() ? 1 : 0;
            EXPECT_FALSE(dialog.HasEnded());
        });
    run.Run(dialog);
    EXPECT_EQ(shown, 1);
}

TEST(TerminalMessageBox, WithoutADialogItStandsAlone) {
    TerminalRun run;
    bool seen = false;
    run.terminal.Look([&](const CCellBuffer& screen) {
        seen = screen.Find("Error obtaining object name. Please contact KORVEN.").has_value();
    });
    // The steps are queued before the call because AfxMessageBox does not return until the box is
    // answered.
    run.terminal.ClickText("OK");
    EXPECT_EQ(AfxMessageBox("Error obtaining object name. Please contact KORVEN."), IDOK);
    EXPECT_TRUE(seen);
    // With no steps left, both the Look and the click were played while the box was up.
    EXPECT_EQ(run.terminal.RemainingSteps(), 0u);
    EXPECT_TRUE(run.terminal.Misses().empty());
}

TEST(TerminalMessageBox, AfterTheInputEndedNoBoxWaits) {
    TerminalRun run;
    // The script is empty, so the first box meets the end of the input at once. A box then answers
    // IDOK, unlike a dialog, which ends as IDCANCEL.
    EXPECT_EQ(AfxMessageBox("first"), IDOK);
    EXPECT_TRUE(run.system.InputEnded());
    const int presented = run.terminal.Presented();
    EXPECT_EQ(AfxMessageBox("second"), IDOK);
    // An unchanged count means that the second box returned without putting anything on the
    // screen.
    EXPECT_EQ(run.terminal.Presented(), presented);
}

} // namespace
