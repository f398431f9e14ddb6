// SPDX-License-Identifier: MIT
// Grid kit user actions: making a cell current, editing it, committing or cancelling
// the entry, the order in which the hooks are asked, the warning of a refused entry,
// spin buttons, and the selection and column-drag gestures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gridkit/gx_grid_core.h"
#include "support/case_name.h"
#include "support/recording_window_system.h"

namespace {

// A grid that logs each hook call and answers as a test tells it to.
class ScriptedGrid : public CGXGridCore {
public:
    // Fills the data cells with "v", row and column, so (2, 3) holds "v23". The headers stay
    // without a value. None of these stores reaches a logged hook, so the log starts empty.
    ScriptedGrid() {
        SetRowCount(3);
        SetColCount(3);
        for (ROWCOL r = 1; r <= 3; ++r) {
            for (ROWCOL c = 1; c <= 3; ++c) {
                SetValueRange(CGXRange(r, c), "v" + std::to_string(r) + std::to_string(c));
            }
        }
    }

    BOOL OnStartEditing(ROWCOL row, ROWCOL col) override {
        Log("start", row, col);
        // Writes to the cell before editing begins, so the control should pick this text up. An
        // empty string means leave the cell alone.
        if (!prefill.empty()) {
            SetValueRange(CGXRange(row, col), prefill.c_str());
        }
        return allowStart;
    }
    BOOL OnValidateCell(ROWCOL row, ROWCOL col) override {
        // At this point the typed text is in the control and not yet in the cell, so it has to be
        // read through the control.
        CGXControl* control = GetControl(row, col);
        seenText = control ? control->GetCurrentText().str() : "<no control>";
        Log("validate", row, col);
        // A refusal sets the text to be shown and returns FALSE; the grid then does the showing.
        if (!accept) {
            SetWarningText(warning.c_str());
            return FALSE;
        }
        // Stores a value of the hook's own while the entry is still being committed. The grid must
        // keep this one and not overwrite it with the typed text.
        if (!reformatted.empty()) {
            SetValueRange(CGXRange(row, col), reformatted.c_str());
        }
        return TRUE;
    }
    BOOL OnEndEditing(ROWCOL row, ROWCOL col) override {
        Log("end", row, col);
        // Read from the cell, not the control, to show that the store has already happened when
        // this hook runs.
        valueAtEnd = GetValueRowCol(row, col).str();
        return TRUE;
    }
    void OnClickedButtonRowCol(ROWCOL row, ROWCOL col) override {
        Log("button", row, col);
        // The text in the control at the time of the call, which for a spin click must be the
        // number after the step.
        textAtButton = GetEditText().str();
    }
    BOOL OnStartSelection(ROWCOL row, ROWCOL col, UINT /*flags*/, CPoint /*point*/) override {
        Log("select", row, col);
        return allowGestures;
    }
    BOOL OnSelDragColsStart(ROWCOL first, ROWCOL last) override {
        Log("drag", first, last);
        return allowGestures;
    }

    // Builds entries such as "start 2 3". For a column drag the two numbers are the first and last
    // column instead of a row and a column.
    void Log(const char* what, ROWCOL a, ROWCOL b) {
        calls.push_back(std::string(what) + " " + std::to_string(a) + " " + std::to_string(b));
    }

    // By default the hooks allow everything and change nothing; a test alters only the answer it
    // is about.
    BOOL allowStart = TRUE;
    BOOL accept = TRUE;
    BOOL allowGestures = TRUE;
    std::string prefill;
    std::string reformatted;
    std::string warning = "not a number";
    std::vector<std::string> calls;
    std::string seenText;
    std::string valueAtEnd;
    std::string textAtButton;
};

class GxEditing : public testing::Test {
protected:
    // Declared before the grid, so it is constructed first and destroyed last.
    RecordingWindowSystem windows;
    ScriptedGrid grid;

    // The steps depend on each other: a cell must be current before editing starts, and editing
    // must run before text can be set. The chain stops at the first failure. A successful call
    // leaves one "start" entry in the log.
    bool Type(ROWCOL row, ROWCOL col, const char* text) {
        return grid.SetCurrentCell(row, col) && grid.StartEditing() && grid.SetEditText(text);
    }
};

// ---- the current cell ----

struct CurrentCellCase {
    ROWCOL row, col;
    bool disable;
    // The text the grid must give for a refusal.
    const char* reason; // null: accepted
};

class GxCurrentCell : public GxEditing, public testing::WithParamInterface<CurrentCellCase> {};

TEST_P(GxCurrentCell, IsRefusedForHeadersDisabledCellsAndCellsOutside) {
    const CurrentCellCase& c = GetParam();
    if (c.disable) {
        CGXStyle style;
        // The cell's own style is fetched first so that storing it with one setting changed keeps
        // the cell's value.
        grid.GetStyleRowCol(c.row, c.col, style);
        grid.SetStyleRange(CGXRange(c.row, c.col), style.SetEnabled(FALSE));
    }
    CString reason;
    // The query and the action must agree; the query alone gives the reason.
    EXPECT_EQ(grid.CanSetCurrentCell(c.row, c.col, &reason) != FALSE, c.reason == nullptr);
    EXPECT_EQ(grid.SetCurrentCell(c.row, c.col) != FALSE, c.reason == nullptr);
    if (c.reason != nullptr) {
        EXPECT_EQ(reason, c.reason);
        // Null pointers are allowed here when only the existence of a current cell matters.
        EXPECT_FALSE(grid.GetCurrentCell(nullptr, nullptr));
        return;
    }
    ROWCOL row = 0, col = 0;
    EXPECT_TRUE(grid.GetCurrentCell(&row, &col));
    EXPECT_EQ(row, c.row);
    EXPECT_EQ(col, c.col);
}

// The grid has three rows and columns, so index 4 is the first one outside. The corner (0, 0) is
// refused as a header like the others.
INSTANTIATE_TEST_SUITE_P(Cells, GxCurrentCell,
                         testing::Values(CurrentCellCase{1, 1, false, nullptr},
                                         CurrentCellCase{3, 3, false, nullptr},
                                         CurrentCellCase{0, 1, false, "header cell"},
                                         CurrentCellCase{2, 0, false, "header cell"},
                                         CurrentCellCase{0, 0, false, "header cell"},
                                         CurrentCellCase{2, 2, true, "disabled cell"},
                                         CurrentCellCase{4, 1, false, "outside the grid"},
                                         CurrentCellCase{1, 4, false, "outside the grid"}),
                         [](const auto& info) {
                             const auto& c = info.param;
                             return CaseName(c.row, c.col, c.disable ? "Disabled" : "Enabled");
                         });

// ---- one edit ----

TEST_F(GxEditing, AnAcceptedEntryIsStoredThenEndEditingIsTold) {
    ASSERT_TRUE(Type(2, 3, "typed"));
    EXPECT_TRUE(grid.IsEditing());
    EXPECT_EQ(grid.GetValueRowCol(2, 3), "v23"); // the cell does not hold the typed text yet
    ASSERT_TRUE(grid.TransferCurrentCell(TRUE, 2, TRUE));
    EXPECT_FALSE(grid.IsEditing());
    // The value is stored between "validate" and "end", so the first hook sees the text in the
    // control and the second sees it in the cell.
    EXPECT_EQ(grid.calls, (std::vector<std::string>{"start 2 3", "validate 2 3", "end 2 3"}));
    EXPECT_EQ(grid.seenText, "typed");
    EXPECT_EQ(grid.valueAtEnd, "typed");
    EXPECT_EQ(grid.GetValueRowCol(2, 3), "typed");
    // An accepted entry gives the window system nothing to show.
    EXPECT_TRUE(windows.Events().empty());
}

TEST_F(GxEditing, TheControlStartsFromTheValueAsTheStartHookLeftIt) {
    // The hook replaces "v12" during StartEditing. Reading the value before asking the hook would
    // leave the old text in the control.
    grid.prefill = "pre-filled";
    ASSERT_TRUE(grid.SetCurrentCell(1, 2));
    ASSERT_TRUE(grid.StartEditing());
    EXPECT_EQ(grid.GetEditText(), "pre-filled");
}

TEST_F(GxEditing, ARefusedEntryStoresNothingKeepsEditingAndShowsTheWarning) {
    grid.accept = FALSE;
    ASSERT_TRUE(Type(1, 1, "abc"));
    EXPECT_FALSE(grid.TransferCurrentCell());
    EXPECT_TRUE(grid.IsEditing());
    EXPECT_EQ(grid.GetEditText(), "abc");
    EXPECT_EQ(grid.GetValueRowCol(1, 1), "v11");
    // No "end" entry: that hook belongs to a completed edit, and this one is still open with its
    // text intact.
    EXPECT_EQ(grid.calls, (std::vector<std::string>{"start 1 1", "validate 1 1"}));
    EXPECT_EQ(windows.Events(),
              (std::vector<RecordingWindowSystem::Event>{
                  {RecordingWindowSystem::Kind::GridWarning, "not a number", 0}}));
    // The grid clears the warning once it has been shown, so it cannot turn up again with a later
    // refusal.
    EXPECT_EQ(grid.GetWarningText(), "");
}

TEST_F(GxEditing, ARefusedEntryGoesToTheMessageBoxWithoutAWindowSystem) {
    // Takes away the window system the fixture set up, so the warning has to go the other way,
    // which ends up on standard error with a newline added.
    AfxSetWindowSystem(nullptr);
    grid.accept = FALSE;
    ASSERT_TRUE(Type(1, 1, "abc"));
    testing::internal::CaptureStderr();
    EXPECT_FALSE(grid.TransferCurrentCell());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "not a number\n");
    // Puts the recording system back before the fixture is torn down.
    AfxSetWindowSystem(&windows);
}

TEST_F(GxEditing, TheValueTheValidationHookSetIsWhatIsStored) {
    // The typed "1234.50" differs from the hook's "1,234.5", so the cell shows which of the two
    // was stored.
    grid.reformatted = "1,234.5";
    ASSERT_TRUE(Type(1, 1, "1234.50"));
    ASSERT_TRUE(grid.TransferCurrentCell());
    EXPECT_EQ(grid.GetValueRowCol(1, 1), "1,234.5");
    EXPECT_EQ(grid.valueAtEnd, "1,234.5");
}

TEST_F(GxEditing, TheHooksValueIsKeptEvenWhenItEqualsTheOldValue) {
    // The hook writes the value the cell already had. Comparing the cell before and after would
    // find no difference and let "something else" through, so the grid has to notice the store
    // itself and not its effect.
    grid.reformatted = "v11";
    ASSERT_TRUE(Type(1, 1, "something else"));
    ASSERT_TRUE(grid.TransferCurrentCell());
    EXPECT_EQ(grid.GetValueRowCol(1, 1), "v11");
}

TEST_F(GxEditing, MovingToAnotherCellCommitsTheEntryFirst) {
    ASSERT_TRUE(Type(1, 1, "moved"));
    // Moving runs the same commit as an explicit transfer, with both hooks asked for the old cell.
    // The new cell becomes current without being edited, so the log has no "start 3 3".
    ASSERT_TRUE(grid.SetCurrentCell(3, 3));
    EXPECT_EQ(grid.GetValueRowCol(1, 1), "moved");
    EXPECT_FALSE(grid.IsEditing());
    EXPECT_TRUE(grid.IsCurrentCell(3, 3));
    EXPECT_EQ(grid.calls, (std::vector<std::string>{"start 1 1", "validate 1 1", "end 1 1"}));
}

TEST_F(GxEditing, MovingIsRefusedWhenTheEntryIsRefused) {
    grid.accept = FALSE;
    ASSERT_TRUE(Type(1, 1, "abc"));
    // A failed commit stops the move before anything changes: the old cell stays current, its edit
    // stays open, and the warning appears once.
    EXPECT_FALSE(grid.SetCurrentCell(3, 3));
    EXPECT_TRUE(grid.IsCurrentCell(1, 1));
    EXPECT_TRUE(grid.IsEditing());
    EXPECT_EQ(windows.GridWarnings(), (std::vector<std::string>{"not a number"}));
}

TEST_F(GxEditing, MakingTheSameCellCurrentAgainKeepsTheEdit) {
    ASSERT_TRUE(Type(1, 1, "still typing"));
    // The same cell is not a move, so the call succeeds without committing; a commit would end the
    // edit.
    EXPECT_TRUE(grid.SetCurrentCell(1, 1));
    EXPECT_TRUE(grid.IsEditing());
    EXPECT_EQ(grid.GetEditText(), "still typing");
}

TEST_F(GxEditing, EscapeDiscardsTheTypedTextWithoutAskingAnyHook) {
    ASSERT_TRUE(Type(2, 2, "discard me"));
    grid.CancelEditing();
    EXPECT_FALSE(grid.IsEditing());
    EXPECT_TRUE(grid.IsCurrentCell(2, 2));
    EXPECT_EQ(grid.GetValueRowCol(2, 2), "v22");
    // Only the start was logged, so neither validation nor the end hook ran. The cell stays
    // current, and a transfer afterwards succeeds because nothing is left to commit.
    EXPECT_EQ(grid.calls, (std::vector<std::string>{"start 2 2"}));
    EXPECT_TRUE(grid.TransferCurrentCell());
}

TEST_F(GxEditing, ATransferWithoutSavingDiscardsTheTypedText) {
    ASSERT_TRUE(Type(2, 2, "discard me"));
    // FALSE as the first argument means do not save, so the call succeeds and the cell keeps
    // "v22".
    EXPECT_TRUE(grid.TransferCurrentCell(FALSE));
    EXPECT_FALSE(grid.IsEditing());
    EXPECT_EQ(grid.GetValueRowCol(2, 2), "v22");
}

TEST_F(GxEditing, ATransferWithNothingBeingEditedSucceedsAndAsksNoHook) {
    // Checked first with no current cell and then with one that is not being edited. Callers can
    // therefore transfer without testing the state beforehand.
    EXPECT_TRUE(grid.TransferCurrentCell());
    ASSERT_TRUE(grid.SetCurrentCell(1, 1));
    EXPECT_TRUE(grid.TransferCurrentCell());
    EXPECT_TRUE(grid.calls.empty());
}

TEST_F(GxEditing, TheStartHookCanRefuseTheEditing) {
    grid.allowStart = FALSE;
    ASSERT_TRUE(grid.SetCurrentCell(1, 1));
    EXPECT_FALSE(grid.StartEditing());
    EXPECT_FALSE(grid.IsEditing());
    // Without an edit there is no text to change or read: setting is refused and reading gives an
    // empty string.
    EXPECT_FALSE(grid.SetEditText("x"));
    EXPECT_EQ(grid.GetEditText(), "");
}

struct UneditableCase {
    const char* name;
    CGXStyle style;
};

class GxUneditable : public GxEditing, public testing::WithParamInterface<UneditableCase> {};

TEST_P(GxUneditable, CellsDoNotStartEditingAndTheHookIsNotAsked) {
    // The cell is made current while it is still ordinary, because a disabled cell would be
    // refused. The style changes afterwards, so the refusal tested is the one in StartEditing.
    ASSERT_TRUE(grid.SetCurrentCell(2, 2));
    grid.SetStyleRange(CGXRange(2, 2), GetParam().style);
    EXPECT_FALSE(grid.StartEditing());
    EXPECT_TRUE(grid.calls.empty());
}

// Two cases are barred by a setting of the cell and two by its control. For each the grid decides
// by itself, before the start hook.
INSTANTIATE_TEST_SUITE_P(Cases, GxUneditable,
                         testing::Values(UneditableCase{"ReadOnly", CGXStyle().SetReadOnly(TRUE)},
                                         UneditableCase{"Disabled", CGXStyle().SetEnabled(FALSE)},
                                         UneditableCase{"StaticText", CGXStyle().SetControl(52513)},
                                         UneditableCase{"NoControl", CGXStyle().SetControl(0)}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GxEditing, StartingWithoutACurrentCellIsRefused) {
    EXPECT_FALSE(grid.StartEditing());
}

TEST_F(GxEditing, AControlOutsideTheEditedCellReadsItsCellsValue) {
    ASSERT_TRUE(Type(1, 1, "typed"));
    CGXControl* other = grid.GetControl(2, 2);
    ASSERT_NE(other, nullptr);
    EXPECT_FALSE(other->IsActive());
    // A control that is not being edited answers with its cell's stored value, while the active
    // one answers with the typed text. Code in a hook can therefore read any cell in the grid the
    // same way.
    EXPECT_EQ(other->GetCurrentText(), "v22");
    CGXControl* edited = grid.GetControl(1, 1);
    EXPECT_TRUE(edited->IsActive());
    EXPECT_EQ(edited->GetCurrentText(), "typed");
    // Outside the grid there is no control, so callers have to check for null.
    EXPECT_EQ(grid.GetControl(9, 9), nullptr);
}

TEST_F(GxEditing, RemovingTheEditedRowDiscardsTheEditAndRowsBelowKeepTheirCurrentCell) {
    ASSERT_TRUE(Type(2, 1, "lost"));
    // The current cell is in the removed row, so the edit and the current cell both go, and "lost"
    // is stored nowhere.
    grid.RemoveRows(2, 2);
    EXPECT_FALSE(grid.IsEditing());
    EXPECT_FALSE(grid.GetCurrentCell(nullptr, nullptr));

    ASSERT_TRUE(grid.SetCurrentCell(2, 1)); // the former row 3
    // The current cell follows its row. Removing row 1 moves it from row 2 to row 1, and inserting
    // two rows at 1 moves it on to row 3. The value "v31" proves that it is still the former row
    // 3.
    grid.RemoveRows(1, 1);
    EXPECT_TRUE(grid.IsCurrentCell(1, 1));
    grid.InsertRows(1, 2);
    EXPECT_TRUE(grid.IsCurrentCell(3, 1));
    EXPECT_EQ(grid.GetValueRowCol(3, 1), "v31");
}

TEST_F(GxEditing, ListenersHearOfTheCurrentCellAndTheEditingState) {
    int told = 0;
    // Each of the four steps below, typing included, must tell the listener exactly once.
    grid.AddChangeListener([&](CGXGridCore& /*grid*/) { ++told; });
    grid.SetCurrentCell(1, 1);
    EXPECT_EQ(told, 1);
    grid.StartEditing();
    EXPECT_EQ(told, 2);
    grid.SetEditText("x");
    EXPECT_EQ(told, 3);
    grid.CancelEditing();
    EXPECT_EQ(told, 4);
}

// ---- spin buttons ----

struct SpinCase {
    const char* name;
    const char* text;
    bool up;
    const char* minimum; // null: not set
    const char* maximum;
    const char* stepped;
};

class GxSpin : public GxEditing, public testing::WithParamInterface<SpinCase> {};

TEST_P(GxSpin, StepsTheNumberByOneWithinTheBoundsThenTellsTheHook) {
    const SpinCase& c = GetParam();
    CGXStyle style;
    style.SetControl(GxControlSpinEdit).SetValue(c.text);
    // An attribute is set only when the case has a bound, which keeps "no bound" apart from a
    // bound that cannot be read.
    if (c.minimum != nullptr) {
        style.SetUserAttribute(GxAttrSpinMinimum, c.minimum);
    }
    if (c.maximum != nullptr) {
        style.SetUserAttribute(GxAttrSpinMaximum, c.maximum);
    }
    grid.SetStyleRange(CGXRange(2, 1), style);
    // The click alone makes the cell current and starts the edit, so no preparation is needed
    // here.
    ASSERT_TRUE(grid.ClickSpinButton(2, 1, c.up));
    EXPECT_EQ(grid.textAtButton, c.stepped);
    // The order matters: the start hook can still stop the click, and the button hook comes last,
    // when the new number is in place.
    EXPECT_EQ(grid.calls, (std::vector<std::string>{"start 2 1", "button 2 1"}));
    EXPECT_TRUE(grid.IsEditing()); // the base hook commits nothing
    // The cell keeps the old number, since the step changes only the text in the control.
    EXPECT_EQ(grid.GetValueRowCol(2, 1), c.text);
}

// The step comes first, then the bounds: -459.5 - 1 = -460.5 is below -459.67 and is raised to it,
// written without trailing zeros. "abc" counts as 0, steps to -1 and is raised to 0. "1,234" is
// read as 1234 and written as "1235", without the group separator. The bound "low" is ignored, so
// 0 becomes -1.
INSTANTIATE_TEST_SUITE_P(
    Cases, GxSpin,
    testing::Values(SpinCase{"Up", "15", true, nullptr, nullptr, "16"},
                    SpinCase{"Down", "15", false, nullptr, nullptr, "14"},
                    SpinCase{"KeepsDecimals", "15.5", true, nullptr, nullptr, "16.5"},
                    SpinCase{"BelowZero", "0", false, nullptr, nullptr, "-1"},
                    SpinCase{"HeldAtTheMinimum", "0", false, "0.000000", nullptr, "0"},
                    SpinCase{"ClampedUpToTheMinimum", "-459.5", false, "-459.670000", nullptr,
                             "-459.67"},
                    SpinCase{"HeldAtTheMaximum", "10", true, nullptr, "10", "10"},
                    SpinCase{"EmptyStepsFromZero", "", true, nullptr, nullptr, "1"},
                    SpinCase{"LettersStepFromZero", "abc", false, "0.000000", nullptr, "0"},
                    SpinCase{"DigitGroupsAreRead", "1,234", true, nullptr, nullptr, "1235"},
                    SpinCase{"AnUnreadableBoundIsNoBound", "0", false, "low", nullptr, "-1"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GxEditing, SpinNumbersAreReadAndWrittenInTheGridsSymbols) {
    // The decimal symbol comes first, then the group symbol. "1.234,5" is thus read as 1234.5,
    // stepped to 1235.5 and written as "1235,5". With the symbols of the other cases the same text
    // would not mean this number.
    grid.GetParam()->SetNumberSymbols(CGXNumberSymbols{",", "."});
    grid.SetStyleRange(CGXRange(1, 1),
                       CGXStyle().SetControl(GxControlSpinEdit).SetValue("1.234,5"));
    ASSERT_TRUE(grid.ClickSpinButton(1, 1, true));
    EXPECT_EQ(grid.textAtButton, "1235,5");
}

TEST_F(GxEditing, ASpinClickOnAnotherCellCommitsTheEditFirst) {
    grid.SetStyleRange(CGXRange(3, 1), CGXStyle().SetControl(GxControlSpinEdit).SetValue("5"));
    ASSERT_TRUE(Type(1, 1, "committed"));
    // The click moves the current cell, which commits the open edit first. It then starts an edit
    // in the spin cell, where 5 becomes 6.
    ASSERT_TRUE(grid.ClickSpinButton(3, 1, true));
    EXPECT_EQ(grid.GetValueRowCol(1, 1), "committed");
    EXPECT_TRUE(grid.IsCurrentCell(3, 1));
    EXPECT_EQ(grid.GetEditText(), "6");
}

struct SpinRefusalCase {
    const char* name;
    ROWCOL row, col;
    CGXStyle style;
    const char* reason;
};

class GxSpinRefused : public GxEditing, public testing::WithParamInterface<SpinRefusalCase> {};

TEST_P(GxSpinRefused, ClicksChangeNothingAndAskNoHook) {
    const SpinRefusalCase& c = GetParam();
    // The case outside the grid has no cell to store a style in, so the store is skipped for it.
    if (c.row <= 3 && c.col <= 3) {
        grid.SetStyleRange(CGXRange(c.row, c.col), c.style);
    }
    CString reason;
    // As with the current cell, the query gives the reason and the click itself must refuse in the
    // same situations.
    EXPECT_FALSE(grid.CanClickSpinButton(c.row, c.col, &reason));
    EXPECT_EQ(reason, c.reason);
    EXPECT_FALSE(grid.ClickSpinButton(c.row, c.col, true));
    EXPECT_TRUE(grid.calls.empty());
    EXPECT_FALSE(grid.IsEditing());
}

// The disabled, read-only and header cases do have the spin control, so it is their state or place
// that bars them. The plain cell holds a number but has no spin control.
INSTANTIATE_TEST_SUITE_P(
    Cases, GxSpinRefused,
    testing::Values(SpinRefusalCase{"PlainEdit", 1, 1, CGXStyle().SetValue("1"), "no spin buttons"},
                    SpinRefusalCase{"Disabled", 1, 1,
                                    CGXStyle().SetControl(GxControlSpinEdit).SetEnabled(FALSE),
                                    "disabled cell"},
                    SpinRefusalCase{"ReadOnly", 1, 1,
                                    CGXStyle().SetControl(GxControlSpinEdit).SetReadOnly(TRUE),
                                    "read-only cell"},
                    SpinRefusalCase{"Header", 0, 1, CGXStyle().SetControl(GxControlSpinEdit),
                                    "header cell"},
                    SpinRefusalCase{"Outside", 7, 1, CGXStyle(), "outside the grid"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GxEditing, ASpinClickIsRefusedWhenTheEditingCannotStart) {
    grid.SetStyleRange(CGXRange(1, 1), CGXStyle().SetControl(GxControlSpinEdit).SetValue("5"));
    grid.allowStart = FALSE;
    EXPECT_FALSE(grid.ClickSpinButton(1, 1, true));
    // The start hook was asked and said no, so the button hook must not run.
    EXPECT_EQ(grid.calls, (std::vector<std::string>{"start 1 1"}));
}

// ---- gestures ----

TEST_F(GxEditing, ASelectionStartsOnlyWhenTheHookAllowsIt) {
    grid.allowGestures = FALSE;
    EXPECT_FALSE(grid.StartSelection(2, 2));
    // A refused start leaves no selection behind. As with the current cell, a null pointer asks
    // only whether there is one.
    EXPECT_FALSE(grid.GetSelection(nullptr));
    grid.allowGestures = TRUE;
    EXPECT_TRUE(grid.StartSelection(2, 3));
    CGXRange selection;
    ASSERT_TRUE(grid.GetSelection(&selection));
    // A started selection is the single cell it began in.
    EXPECT_EQ(selection, CGXRange(2, 3));
    // The hook is asked on both attempts, the refused one included.
    EXPECT_EQ(grid.calls, (std::vector<std::string>{"select 2 2", "select 2 3"}));
}

struct DragCase {
    const char* name;
    // The columns `first` to `last` are placed in front of `before`, counted in the old numbering.
    // With three columns, 4 means after the last.
    ROWCOL first, last, before;
    // Whether the drag gets as far as the hook; a drag that is invalid or would move nothing is
    // turned down before that.
    bool asked;
    bool moved;
    std::vector<std::string> row1; // columns 1 to 3 afterwards
};

class GxColumnDrag : public GxEditing, public testing::WithParamInterface<DragCase> {};

TEST_P(GxColumnDrag, MovesColumnsOnlyWhenTheHookAllows) {
    const DragCase& c = GetParam();
    grid.SetColWidth(1, 1, 11);
    EXPECT_EQ(grid.DragColumns(c.first, c.last, c.before) != FALSE, c.moved);
    EXPECT_EQ(grid.calls.size(), c.asked ? 1u : 0u);
    const std::vector<std::string> row1 = {grid.GetValueRowCol(1, 1).str(),
                                           grid.GetValueRowCol(1, 2).str(),
                                           grid.GetValueRowCol(1, 3).str()};
    EXPECT_EQ(row1, c.row1);
}

// Moving 1 to 2 in front of 4 leaves "v13" first, followed by "v11" and "v12". Column 2 in front
// of 3 is where it already stands, so nothing moves and the hook is not asked. The label column 0
// cannot be dragged, and neither can a range that reaches past column 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, GxColumnDrag,
    testing::Values(DragCase{"FirstToTheEnd", 1, 1, 4, true, true, {"v12", "v13", "v11"}},
                    DragCase{"LastToTheFront", 3, 3, 1, true, true, {"v13", "v11", "v12"}},
                    DragCase{"TwoToTheEnd", 1, 2, 4, true, true, {"v13", "v11", "v12"}},
                    DragCase{"OntoItself", 2, 2, 3, false, false, {"v11", "v12", "v13"}},
                    DragCase{"TheLabelColumn", 0, 0, 2, false, false, {"v11", "v12", "v13"}},
                    DragCase{"Beyond", 1, 4, 1, false, false, {"v11", "v12", "v13"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GxEditing, ARefusedColumnDragChangesNothing) {
    grid.allowGestures = FALSE;
    EXPECT_FALSE(grid.DragColumns(1, 1, 4));
    EXPECT_EQ(grid.GetValueRowCol(1, 1), "v11");
    // The drag itself is valid, so the hook is asked once and its answer alone prevents the move.
    EXPECT_EQ(grid.calls, (std::vector<std::string>{"drag 1 1"}));
}

TEST_F(GxEditing, DraggedColumnsTakeTheirWidthsAndTheCurrentCellAlong) {
    grid.SetColWidth(1, 1, 11);
    ASSERT_TRUE(grid.SetCurrentCell(2, 1));
    // Column 1 goes to the end and becomes column 3, taking its width 11 and the value "v21" with
    // it. The former column 2 moves up to be column 1 with the default 40. The current cell keeps
    // its row and follows from (2, 1) to (2, 3).
    ASSERT_TRUE(grid.DragColumns(1, 1, 4));
    EXPECT_EQ(grid.GetColWidth(3), 11);
    EXPECT_EQ(grid.GetColWidth(1), 40);
    EXPECT_TRUE(grid.IsCurrentCell(2, 3));
    EXPECT_EQ(grid.GetValueRowCol(2, 3), "v21");
}

} // namespace
