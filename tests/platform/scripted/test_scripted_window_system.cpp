// SPDX-License-Identifier: MIT
// Scripted runs: the transcript of small dialogs driven by scripts, refused actions,
// nested dialogs, scripts that end with dialogs open, and the grid actions and lines.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "platform/framework/afx_controls.h"
#include "platform/framework/afx_dialog.h"
#include "platform/framework/test_afx_fixtures.h"
#include "platform/gridkit/gx_grid_wnd.h"
#include "platform/scripted/script_parser.h"
#include "platform/scripted/script_transcript.h"
#include <tolvex/platform/scripted/scripted_window_system.h>

namespace {

using afx_test::Button;
using afx_test::Control;
using afx_test::DefaultButton;
using afx_test::Dialog;
using afx_test::EditBox;
using afx_test::Reachable;
using afx_test::TestModule;
using afx_test::UpDown;

// The expected transcripts spell out the button ids and the scripts click some of them by number,
// as in "click 7", so changing one of those constants means changing these texts as well.
constexpr int FormId = 900;
constexpr int InnerId = 901;
constexpr int GridFormId = 902;
constexpr int OpenId = 7;
constexpr int MessageId = 8;
constexpr int NoticeId = 9;

// Add lacks WS_VISIBLE and Delete is disabled, which gives the refusal test a hidden and a
// disabled button. The edit box takes digits only through ES_NUMBER. The order of the list is the
// order that the dump is expected to keep.
CDialogTemplate FormTemplate() {
    return Dialog(FormId, "Form",
                  {DefaultButton(IDOK, "OK"), Button(IDCANCEL, "Cancel"),
                   Button(3, "Add", WS_TABSTOP), Button(4, "Delete", Reachable | WS_DISABLED),
                   Button(OpenId, "Open"), Button(MessageId, "Message"), Button(NoticeId, "&Print"),
                   EditBox(1003, Reachable | ES_NUMBER), UpDown(1002)});
}

CDialogTemplate InnerTemplate() {
    return Dialog(InnerId, "Inner", {DefaultButton(IDOK, "OK"), Button(IDCANCEL, "Cancel")});
}

// The form: an integer in 1003 with a spin from 1 to 5; Open runs the inner dialog,
// Message shows a two-line message box, Print tells where a printout went.
class FormDialog : public CDialog {
public:
    FormDialog() : CDialog(FormId) {}

    // The entries cover the three extra buttons. The map names the map of CDialog as its base, so
    // OK and Cancel, which are not listed here, are left to CDialog.
    const CMessageMap* GetMessageMap() const override {
        static constexpr CMessageMapEntry entries[] = {
            OnClicked<&FormDialog::OnOpen>(OpenId),
            OnClicked<&FormDialog::OnMessage>(MessageId),
            OnClicked<&FormDialog::OnNotice>(NoticeId),
        };
        // The caller gets a pointer, so the map and its entries must be static to outlive the
        // call.
        static const CMessageMap map{CDialog::GetMessageMap(), entries};
        return &map;
    }
    BOOL OnInitDialog() override {
        // The base call comes first: as in MFC it runs DoDataExchange, which binds spin to control
        // 1002, and SetRange needs that binding.
        CDialog::OnInitDialog();
        spin.SetRange(1, 5);
        return TRUE;
    }
    // The same code runs in both directions: it puts number into the edit box when the dialog
    // opens and reads it back on OK. A text that is no integer stops the exchange with a message,
    // and the dialog stays open.
    void DoDataExchange(CDataExchange* pDX) override {
        DDX_Control(pDX, 1002, spin);
        DDX_Text(pDX, 1003, number);
    }

    CSpinButtonCtrl spin;
    // The starting value shows up in the dump as the text "1" of edit box 1003.
    int number = 1;
    // Stays 0 until an inner dialog has ended; 0 is neither IDOK nor IDCANCEL.
    int innerResult = 0;

private:
    // DoModal returns only when the inner dialog has ended, so this handler is still running while
    // the inner dialog takes the next script actions.
    void OnOpen() {
        CDialog inner(InnerId);
        innerResult = inner.DoModal();
    }
    // The line break in the text checks that a message still takes one line in the transcript.
    void OnMessage() { AfxMessageBox("Line one\nLine two"); }
    // The notice reaches the transcript as it stands: "print: " is part of this text and is not
    // added by the window system.
    void OnNotice() { AfxGetWindowSystem()->ShowNotice("print: /tmp/prints/P1 1.pdf"); }
};

// Runs the form under the script and gives the transcript.
class ScriptedRun : public ::testing::Test {
protected:
    // DoModal takes its input from the installed window system, so the script drives the form
    // until it ends. The outcome is left in result, remaining and the form's own members for the
    // test to check.
    std::string Run(const std::string& script) {
        CScriptedWindowSystem screen(script, transcript);
        AfxSetWindowSystem(&screen);
        result = form.DoModal();
        // Must be read here, since screen is gone once Run returns.
        remaining = screen.RemainingActions();
        // screen is a local object, so the global pointer has to be cleared before it is
        // destroyed.
        AfxSetWindowSystem(nullptr);
        return transcript.str();
    }

    // Members are built in this order and destroyed in reverse, so the templates exist before the
    // form is made and until after it is gone.
    TestModule module{FormTemplate(), InnerTemplate()};
    std::ostringstream transcript;
    FormDialog form;
    int result = 0;
    // The number of script actions that had not been run when the form ended.
    std::size_t remaining = 0;
};

// Buttons come first, then edit boxes, then spins with their range, each kind in template order.
// The caption "&Print" is written with its ampersand, and hidden or disabled controls are listed
// too.
TEST_F(ScriptedRun, DumpWritesButtonsEditsAndSpinsInResourceOrder) {
    EXPECT_EQ(Run("dump\nclick OK\n"), "dialog: Form\n"
                                       "button 1 \"OK\" visible=1 enabled=1\n"
                                       "button 2 \"Cancel\" visible=1 enabled=1\n"
                                       "button 3 \"Add\" visible=0 enabled=1\n"
                                       "button 4 \"Delete\" visible=1 enabled=0\n"
                                       "button 7 \"Open\" visible=1 enabled=1\n"
                                       "button 8 \"Message\" visible=1 enabled=1\n"
                                       "button 9 \"&Print\" visible=1 enabled=1\n"
                                       "edit 1003 \"1\"\n"
                                       "spin 1002 1 5\n"
                                       "end: IDOK\n");
    EXPECT_EQ(result, IDOK);
}

// Each refusal gives the action without its comment and then the reason. "Reset" is a name the
// parser accepts, but this form has no such button. The accepted "set 1003 4" writes no line; its
// effect is seen in form.number after OK.
TEST_F(ScriptedRun, RefusedActionsAreWrittenAndTheRunGoesOn) {
    EXPECT_EQ(Run("click Add\n"
                  "click Delete   # disabled\n"
                  "click 77\n"
                  "click Reset\n"
                  "set 1003 -4\n"
                  "set 1002 4\n"
                  "edit 1 1 5\n"
                  "set 1003 4\n"
                  "click OK\n"),
              "dialog: Form\n"
              "refused: click Add (hidden)\n"
              "refused: click Delete (disabled)\n"
              "refused: click 77 (no control 77)\n"
              "refused: click Reset (no button Reset)\n"
              "refused: set 1003 -4 (digits only)\n"
              "refused: set 1002 4 (not an edit box)\n"
              "refused: edit 1 1 5 (no grid)\n"
              "end: IDOK\n");
    EXPECT_EQ(form.number, 4);
}

// "click Print" finds the button whose caption is "&Print", so the ampersand does not count when a
// name is matched. The line break of the message is written as a backslash and an n.
TEST_F(ScriptedRun, MessagesAndNoticesAreOneLineEach) {
    EXPECT_EQ(Run("click 8\nclick Print\nclick Cancel\n"), "dialog: Form\n"
                                                           "message: Line one\\nLine two\n"
                                                           "print: /tmp/prints/P1 1.pdf\n"
                                                           "end: IDCANCEL\n");
}

// The first OK meets an empty edit box: the exchange fails, the message is written and the form
// goes on taking actions. The second OK reads 7 and ends it.
TEST_F(ScriptedRun, TheIntegerMessageKeepsTheDialogOpen) {
    EXPECT_EQ(Run("set 1003 \"\"\nclick OK\nset 1003 7\nclick OK\n"),
              "dialog: Form\n"
              "message: Please enter an integer.\n"
              "end: IDOK\n");
    EXPECT_EQ(form.number, 7);
}

// After "click 7" the dump lists the two buttons of the inner dialog alone. "click OK" ends that
// dialog, and "click Cancel" then goes to the form, which explains the two different results.
TEST_F(ScriptedRun, ANestedDialogTakesTheActionsThatFollow) {
    EXPECT_EQ(Run("click 7\ndump\nclick OK\nclick Cancel\n"),
              "dialog: Form\n"
              "dialog: Inner\n"
              "button 1 \"OK\" visible=1 enabled=1\n"
              "button 2 \"Cancel\" visible=1 enabled=1\n"
              "end: IDOK\n"
              "end: IDCANCEL\n");
    EXPECT_EQ(form.innerResult, IDOK);
    EXPECT_EQ(result, IDCANCEL);
}

// The inner dialog ends first and its DoModal returns to OnOpen; then the form gets its own
// Escape. Both therefore report IDCANCEL.
TEST_F(ScriptedRun, AScriptEndingWithDialogsOpenPressesEscapeOnEach) {
    EXPECT_EQ(Run("click 7\n"), "dialog: Form\n"
                                "dialog: Inner\n"
                                "end: IDCANCEL\n"
                                "end: IDCANCEL\n");
    EXPECT_EQ(form.innerResult, IDCANCEL);
    EXPECT_EQ(result, IDCANCEL);
}

TEST_F(ScriptedRun, EscapeWithoutAGridCancelsTheDialog) {
    EXPECT_EQ(Run("escape\ndump\n"), "dialog: Form\nend: IDCANCEL\n");
    // The actions after the dialog ended were not run.
    EXPECT_EQ(remaining, 1u);
}

TEST(ScriptedWindowSystem, ABadScriptIsRefusedBeforeAnythingRuns) {
    std::ostringstream transcript;
    EXPECT_THROW(CScriptedWindowSystem("click OK\nclik Cancel\n", transcript), ScriptParseError);
    EXPECT_EQ(transcript.str(), "");
}

// A dialog whose Cancel does not end it must not keep a finished script running.
TEST(ScriptedWindowSystem, ADialogThatIgnoresEscapeIsEndedWhenTheScriptRunsOut) {
    class Stubborn : public CDialog {
    public:
        Stubborn() : CDialog(InnerId) {}
        // An empty override does not call the base version, so Escape leaves the dialog open and
        // the window system itself has to end it.
        void OnCancel() override {}
    };
    TestModule module({InnerTemplate()});
    std::ostringstream transcript;
    // With an empty script there is no action to take, so the dialog is at the end of the script
    // as soon as it opens.
    CScriptedWindowSystem screen("", transcript);
    AfxSetWindowSystem(&screen);
    Stubborn dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    AfxSetWindowSystem(nullptr);
    EXPECT_EQ(transcript.str(), "dialog: Inner\nend: IDCANCEL\n");
}

// No dialog is open and the screen is not installed: the calls go to it directly. A box with just
// an OK button answers IDOK without using a script action, and \r and \n are both written as
// escapes.
TEST(ScriptedWindowSystem, GridWarningsAndBoxesOutsideDialogsAreWritten) {
    std::ostringstream transcript;
    CScriptedWindowSystem screen("", transcript);
    EXPECT_EQ(screen.ShowMessageBox("Error obtaining object name.", MB_OK), IDOK);
    screen.ShowGridWarning("Invalid entry.\r\nTry again");
    EXPECT_EQ(transcript.str(),
              "message: Error obtaining object name.\nwarning: Invalid entry.\\r\\nTry again\n");
}

// One text with its two written forms. The plain form escapes line breaks and leaves quotes and
// backslashes alone; the quoted form adds quotes around the text and escapes those two as well.
struct TranscriptTextCase {
    const char* name;
    const char* text;
    const char* plain;
    const char* quoted;
};

class TranscriptTexts : public ::testing::TestWithParam<TranscriptTextCase> {};

// Both functions get the same text, so a case shows where the two forms differ.
TEST_P(TranscriptTexts, KeepOneEventALine) {
    EXPECT_EQ(TranscriptText(GetParam().text), GetParam().plain);
    EXPECT_EQ(QuotedTranscriptText(GetParam().text), GetParam().quoted);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, TranscriptTexts,
    ::testing::Values(TranscriptTextCase{"Plain", "Range 1", "Range 1", "\"Range 1\""},
                      TranscriptTextCase{"Empty", "", "", "\"\""},
                      TranscriptTextCase{"LineBreak", "Lower\nLimit", "Lower\\nLimit",
                                         "\"Lower\\nLimit\""},
                      TranscriptTextCase{"Quote", "say \"x\"", "say \"x\"", "\"say \\\"x\\\"\""},
                      TranscriptTextCase{"Backslash", "C:\\x", "C:\\x", "\"C:\\\\x\""}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the grid ----

// The user attribute in which the small grid keeps a cell's origin.
constexpr WORD SmallGridOriginAttribute = 138;

// A grid of two ranges: edit cells, row 2 column 2 disabled, row 2 column 1 a spin
// cell from 0 to 3, (1, 1) grey with an origin; "bad" is refused with a warning.
class SmallGrid : public CGXGridWnd {
public:
    // The constructor fills the grid before GridDialog attaches it to a window, and GxUpdateNone
    // is passed to each call that changes it.
    SmallGrid() {
        SetRowCount(2, GxUpdateNone);
        SetColCount(2, GxUpdateNone);
        // The standard style applies to cells that set no control of their own, which makes (1,
        // 1), (1, 2) and (2, 2) edit cells; (2, 1) sets another control below.
        ChangeStandardStyle(CGXStyle().SetControl(GxControlEdit), GxModifyReplace, GxUpdateNone);
        // Row 0 is the header row. The line break lets the dump show how a cell text of two lines
        // is written.
        SetValueRange(CGXRange(0, 1), "Lower\nLimit", GxModifyReplace, 0, GxUpdateNone);
        // 128 is 80 in hexadecimal, so this colour is dumped as 808080, and attribute 138 supplies
        // the "2003" after "origin=".
        SetStyleRange(CGXRange(1, 1),
                      CGXStyle()
                          .SetValue("5")
                          .SetTextColor(RGB(128, 128, 128))
                          .SetUserAttribute(SmallGridOriginAttribute, "2003"),
                      GxModifyReplace, 0, GxUpdateNone);
        // Starting at 2 within 0 to 3, one step up or two steps down reach a limit, so short
        // scripts can show that a further step changes nothing.
        SetStyleRange(CGXRange(2, 1),
                      CGXStyle()
                          .SetControl(GxControlSpinEdit)
                          .SetValue("2")
                          .SetUserAttribute(GxAttrSpinMinimum, "0")
                          .SetUserAttribute(GxAttrSpinMaximum, "3"),
                      GxModifyReplace, 0, GxUpdateNone);
        SetStyleRange(CGXRange(2, 2), CGXStyle().SetEnabled(FALSE), GxModifyReplace, 0,
                      GxUpdateNone);
    }

    BOOL OnValidateCell(ROWCOL row, ROWCOL col) override {
        // The check reads the text being entered in the control, not the stored value of the cell,
        // because the entry has not been committed yet.
        const CGXControl* control = GetControl(row, col);
        if (control != nullptr && control->GetCurrentText() == "bad") {
            // The text has to be set before FALSE is returned; it is what the transcript shows
            // after "warning: ".
            SetWarningText("Invalid entry.");
            return FALSE;
        }
        return TRUE;
    }
};

class GridDialog : public CDialog {
public:
    GridDialog() : CDialog(GridFormId) {}

    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        // The host is first bound to control 1000 of the dialog, then takes ownership of the grid,
        // and Initialize runs last with both in place.
        gridHost.SubclassDlgItem(1000, this);
        gridHost.AttachGrid(std::make_unique<SmallGrid>());
        gridHost.Initialize();
        return TRUE;
    }

    CGXGridHandleWnd gridHost;
};

// Id 1000 must match the one that GridDialog subclasses. The class name is set afterwards because
// it is not among the arguments passed to Control. The two buttons come before the grid, as in the
// dump.
CDialogTemplate GridTemplate() {
    CDialogControlTemplate grid =
        Control(DialogControlKind::Custom, 1000, "", WS_VISIBLE | WS_BORDER, 7, 66, 382, 110);
    grid.className = "GXWnd";
    return Dialog(GridFormId, "Grid", {Button(IDOK, "OK"), Button(IDCANCEL, "Cancel"), grid});
}

// Runs the grid dialog under the script, dump writing the origin from originAttribute.
std::string RunGridDialog(const std::string& script,
                          std::optional<WORD> originAttribute = SmallGridOriginAttribute) {
    TestModule module({GridTemplate()});
    std::ostringstream transcript;
    CScriptedWindowSystem screen(script, transcript);
    if (originAttribute) {
        // Skipped for an empty optional, so that a run can show what the dump writes when no
        // attribute was named.
        screen.SetOriginAttribute(*originAttribute);
    }
    // Installed before the dialog is made and cleared after DoModal, while screen still exists.
    // The result of DoModal is not kept, since the transcript's "end:" line tells it.
    AfxSetWindowSystem(&screen);
    GridDialog dialog;
    dialog.DoModal();
    AfxSetWindowSystem(nullptr);
    return transcript.str();
}

// "2 rows" counts data rows, while the cell lines also take in header row 0 and header column 0:
// three by three gives nine lines. The script ends after the dump, so the dialog ends by Escape
// with IDCANCEL.
TEST(ScriptedGrid, DumpWritesEveryCellWithOriginColourAndState) {
    EXPECT_EQ(RunGridDialog("dump\n"), "dialog: Grid\n"
                                       "button 1 \"OK\" visible=1 enabled=1\n"
                                       "button 2 \"Cancel\" visible=1 enabled=1\n"
                                       "grid: 2 rows\n"
                                       "cell 0 0 \"\" origin= color=000000 enabled=1\n"
                                       "cell 0 1 \"Lower\\nLimit\" origin= color=000000 enabled=1\n"
                                       "cell 0 2 \"\" origin= color=000000 enabled=1\n"
                                       "cell 1 0 \"\" origin= color=000000 enabled=1\n"
                                       "cell 1 1 \"5\" origin=2003 color=808080 enabled=1\n"
                                       "cell 1 2 \"\" origin= color=000000 enabled=1\n"
                                       "cell 2 0 \"\" origin= color=000000 enabled=1\n"
                                       "cell 2 1 \"2\" origin= color=000000 enabled=1\n"
                                       "cell 2 2 \"\" origin= color=000000 enabled=0\n"
                                       "end: IDCANCEL\n");
}

// The origin dump writes is the text of the attribute its maker named, whichever that is;
// with none named, every origin is empty.
struct OriginAttributeCase {
    const char* name;
    std::optional<WORD> attribute;
    // The full line expected for one cell, without its line break.
    const char* cellLine;
};

class ScriptedGridOrigin : public testing::TestWithParam<OriginAttributeCase> {};

TEST_P(ScriptedGridOrigin, IsTheTextOfTheNamedAttribute) {
    const OriginAttributeCase& c = GetParam();
    const std::string transcript = RunGridDialog("dump\n", c.attribute);
    // The line break is added to the text searched for, so the match must reach the end of the
    // transcript line.
    EXPECT_NE(transcript.find(std::string(c.cellLine) + "\n"), std::string::npos) << transcript;
}

// The third case names attribute 139, which no cell of SmallGrid sets. The last one looks at cell
// (2, 1), whose spin minimum "0" is then written as its origin, so the number 138 has no special
// meaning to the dump.
INSTANTIATE_TEST_SUITE_P(
    Attributes, ScriptedGridOrigin,
    testing::Values(OriginAttributeCase{"TheGridsOrigin", SmallGridOriginAttribute,
                                        "cell 1 1 \"5\" origin=2003 color=808080 enabled=1"},
                    OriginAttributeCase{"NoneNamed", std::nullopt,
                                        "cell 1 1 \"5\" origin= color=808080 enabled=1"},
                    OriginAttributeCase{"AnAttributeTheCellLacks", SmallGridOriginAttribute + 1,
                                        "cell 1 1 \"5\" origin= color=808080 enabled=1"},
                    OriginAttributeCase{"TheSpinMinimum", GxAttrSpinMinimum,
                                        "cell 2 1 \"2\" origin=0 color=000000 enabled=1"}),
    [](const auto& info) { return std::string(info.param.name); });

// Keeps the lines that begin with the prefix and those for refusals, warnings and ends, in their
// order. Lines for the dialog, its buttons and the grid size are dropped, so a case does not have
// to repeat them.
std::string CellLines(const std::string& transcript, const std::string& prefix) {
    std::istringstream lines(transcript);
    std::string out;
    for (std::string line; std::getline(lines, line);) {
        // rfind with position 0 can match at the start of the line alone, so this is a test for a
        // prefix.
        if (line.rfind(prefix, 0) == 0 || line.rfind("refused", 0) == 0 ||
            line.rfind("warning", 0) == 0 || line.rfind("end", 0) == 0) {
            out += line + "\n";
        }
    }
    return out;
}

// A script with the part of its transcript that matters. Where the script has no dump, the prefix
// "cell" would also catch cell lines that should not be there.
struct GridScriptCase {
    const char* name;
    const char* script;
    const char* cellPrefix; // the cells whose dump lines are compared
    const char* expected;   // those lines, refusals, warnings and the end
};

class ScriptedGridActions : public ::testing::TestWithParam<GridScriptCase> {};

TEST_P(ScriptedGridActions, ChangeTheCellsAsAUserDoes) {
    const GridScriptCase& c = GetParam();
    EXPECT_EQ(CellLines(RunGridDialog(c.script), c.cellPrefix), c.expected);
}

// Dump shows stored values, so a typed entry stays invisible until it is committed. Spinning up
// twice from 2 gives 3 and stays there; down three times gives 1, 0, 0. "start 1 2" then leaves
// the cell and so commits the number. In the two-Escape script the second Escape ends the dialog,
// so the last dump does not run and one cell line is expected, not two.
INSTANTIATE_TEST_SUITE_P(
    Scripts, ScriptedGridActions,
    ::testing::Values(
        GridScriptCase{"EditCommits", "edit 1 2 7\ndump\nclick OK\n", "cell 1 2",
                       "cell 1 2 \"7\" origin= color=000000 enabled=1\nend: IDOK\n"},
        GridScriptCase{"RefusedEntryWarnsAndKeepsTheCell", "edit 1 2 bad\ndump\n", "cell 1 2",
                       "warning: Invalid entry.\n"
                       "cell 1 2 \"\" origin= color=000000 enabled=1\nend: IDCANCEL\n"},
        GridScriptCase{"TypeDoesNotCommit", "start 1 2\ntype 9\ndump\n", "cell 1 2",
                       "cell 1 2 \"\" origin= color=000000 enabled=1\nend: IDCANCEL\n"},
        // Escape cancels the entry; the dialog stays open until the second Escape.
        GridScriptCase{"EscapeCancelsTheEntryFirst",
                       "start 1 2\ntype 9\nescape\ndump\nescape\ndump\n", "cell 1 2",
                       "cell 1 2 \"\" origin= color=000000 enabled=1\nend: IDCANCEL\n"},
        // Moving to another cell commits the entry of the cell being edited.
        GridScriptCase{"TypeStartsEditingTheCurrentCell",
                       "start 1 2\nescape\ntype 4\nstart 1 1\ndump\n", "cell 1 2",
                       "cell 1 2 \"4\" origin= color=000000 enabled=1\nend: IDCANCEL\n"},
        GridScriptCase{"SpinUpStopsAtTheCellsMaximum",
                       "spin 2 1 up\nspin 2 1 up\nstart 1 2\ndump\n", "cell 2 1",
                       "cell 2 1 \"3\" origin= color=000000 enabled=1\nend: IDCANCEL\n"},
        GridScriptCase{"SpinDownStopsAtTheCellsMinimum",
                       "spin 2 1 down\nspin 2 1 down\nspin 2 1 down\nstart 1 2\ndump\n", "cell 2 1",
                       "cell 2 1 \"0\" origin= color=000000 enabled=1\nend: IDCANCEL\n"},
        GridScriptCase{"EscapeDiscardsTheSpunNumber", "spin 2 1 up\nescape\nstart 1 2\ndump\n",
                       "cell 2 1",
                       "cell 2 1 \"2\" origin= color=000000 enabled=1\nend: IDCANCEL\n"},
        GridScriptCase{"HeaderCellRefused", "edit 0 1 x\nstart 1 0\n", "cell",
                       "refused: edit 0 1 x (header cell)\nrefused: start 1 0 (header cell)\n"
                       "end: IDCANCEL\n"},
        GridScriptCase{"DisabledCellRefused", "edit 2 2 1\n", "cell",
                       "refused: edit 2 2 1 (disabled cell)\nend: IDCANCEL\n"},
        GridScriptCase{"OutsideRefused", "start 9 9\n", "cell",
                       "refused: start 9 9 (outside the grid)\nend: IDCANCEL\n"},
        GridScriptCase{"TypeWithoutCurrentCell", "type 4\n", "cell",
                       "refused: type 4 (no current cell)\nend: IDCANCEL\n"},
        GridScriptCase{"SpinOnAnEditCell", "spin 1 2 up\n", "cell",
                       "refused: spin 1 2 up (no spin buttons)\nend: IDCANCEL\n"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
