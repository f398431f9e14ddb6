// SPDX-License-Identifier: MIT
// Data exchange: the integer exchange with its message "Please enter an integer.", which
// keeps the dialog open, the text exchange, and member windows bound to controls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/framework/afx_controls.h"
#include "platform/framework/afx_dialog.h"
#include "platform/framework/test_afx_fixtures.h"
#include "support/recording_window_system.h"

namespace {

using afx_test::Button;
using afx_test::DefaultButton;
using afx_test::Dialog;
using afx_test::EditBox;
using afx_test::TestModule;

// Runs a small form through complete modal runs to check how DoDataExchange moves values between a
// dialog's members and its controls. A test supplies the template through a TestModule, puts a
// RecordingWindowSystem in place and then calls DoModal, which runs the onModalLoop callback while
// the controls exist. The callback plays the user, and the members are checked once DoModal has
// returned.
constexpr int FormId = 800;

// Button 3 stands first, so the initial focus is not on 1003; finding it there after a refused OK
// shows that the exchange moved it.
CDialogTemplate NumberForm() {
    return Dialog(FormId, "Number",
                  {Button(3, "Other"), EditBox(1003), EditBox(1005), DefaultButton(IDOK, "OK"),
                   Button(IDCANCEL, "Cancel")});
}

class NumberDialog : public CDialog {
public:
    NumberDialog() : CDialog(FormId) {}

    // The same body serves both directions: it fills the controls when the dialog opens and reads
    // them back on OK, so a line added here must work both ways.
    void DoDataExchange(CDataExchange* pDX) override {
        CDialog::DoDataExchange(pDX);
        DDX_Control(pDX, 1003, numberEdit);
        DDX_Text(pDX, 1003, number);
        DDX_Text(pDX, 1005, note);
        ++exchanges;
    }

    CEdit numberEdit;
    // A refused OK or a cancel must leave this starting value, which the tests compare against.
    int number = 1;
    CString note = "first";
    int exchanges = 0;
};

struct IntegerCase {
    const char* name;
    const char* typed;
    bool accepted;
    int value; // when accepted
};

class IntegerExchange : public ::testing::TestWithParam<IntegerCase> {};

// OK with the typed text: an integer ends the dialog with it; anything else shows the
// framework's message, keeps the dialog open and the member as it was.
TEST_P(IntegerExchange, OkTakesAnIntegerOrShowsTheMessageAndStaysOpen) {
    const IntegerCase& c = GetParam();
    TestModule module({NumberForm()});
    RecordingWindowSystem screen;
    NumberDialog dialog;
    bool openAfterOk = false;
    int focusAfterOk = 0;
    screen.onModalLoop = [&](CDialog& open) {
        // Set directly rather than typed, so the text reaches the exchange without the checks that
        // TypeText makes.
        open.GetDlgItem(1003)->SetWindowText(c.typed);
        open.ClickButton(IDOK);
        // Both results are taken before the cancel below, because a clicked button takes the focus
        // and would hide where the refused OK had put it.
        openAfterOk = !open.HasEnded();
        focusAfterOk = open.GetFocusedControl() ? open.GetFocusedControl()->GetDlgCtrlID() : 0;
        if (openAfterOk) {
            open.ClickButton(IDCANCEL);
        }
    };
    const int result = dialog.DoModal();
    if (c.accepted) {
        EXPECT_EQ(result, IDOK);
        EXPECT_EQ(dialog.number, c.value);
        EXPECT_TRUE(screen.MessageBoxes().empty());
        return;
    }
    EXPECT_TRUE(openAfterOk);
    EXPECT_EQ(focusAfterOk, 1003);
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(dialog.number, 1);
    EXPECT_EQ(screen.MessageBoxes(), std::vector<std::string>{"Please enter an integer."});
}

// The limits are those of a 32-bit int: 2147483647 is taken and 2147483648 refused, as is
// -2147483649, one below the smallest. Blanks around a number are dropped, so " 42 " gives 42,
// while a leftover character as in "4x" refuses the whole text.
INSTANTIATE_TEST_SUITE_P(
    Texts, IntegerExchange,
    ::testing::Values(
        IntegerCase{"One", "1", true, 1},
        // No range check: a number beyond the ranges is taken as typed.
        IntegerCase{"Seven", "7", true, 7}, IntegerCase{"Negative", "-3", true, -3},
        IntegerCase{"Blanks", " 42 ", true, 42},
        IntegerCase{"Largest", "2147483647", true, 2147483647}, IntegerCase{"Empty", "", false, 0},
        IntegerCase{"Letters", "abc", false, 0}, IntegerCase{"Decimal", "1.5", false, 0},
        IntegerCase{"TrailingLetter", "4x", false, 0}, IntegerCase{"SignOnly", "-", false, 0},
        IntegerCase{"TwoSigns", "--4", false, 0}, IntegerCase{"TooLarge", "2147483648", false, 0},
        IntegerCase{"TooSmall", "-2147483649", false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Both attempts happen in one modal run: the empty text brings up the single message, and the
// second OK reads 4 and ends the dialog without another.
TEST(IntegerExchange, AfterTheMessageACorrectedEntryEndsTheDialog) {
    TestModule module({NumberForm()});
    RecordingWindowSystem screen;
    NumberDialog dialog;
    screen.onModalLoop = [&](CDialog& open) {
        open.TypeText(1003, "");
        open.ClickButton(IDOK);
        open.TypeText(1003, "4");
        open.ClickButton(IDOK);
    };
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.number, 4);
    EXPECT_EQ(screen.MessageBoxes().size(), 1u);
}

TEST(DataExchange, OnInitDialogShowsTheMembersInTheControls) {
    TestModule module({NumberForm()});
    RecordingWindowSystem screen;
    NumberDialog dialog;
    dialog.number = 12;
    screen.onModalLoop = [&](CDialog& open) {
        EXPECT_EQ(open.GetDlgItem(1003)->GetWindowText(), "12");
        EXPECT_EQ(open.GetDlgItem(1005)->GetWindowText(), "first");
        // DDX_Control has put the member window in the control's place, so the lookup by id
        // returns the member itself.
        EXPECT_EQ(open.GetDlgItem(1003), &dialog.numberEdit);
        open.EndDialog(IDCANCEL);
    };
    dialog.DoModal();
    // Only the opening exchange has run; EndDialog closes the dialog without reading the controls.
    EXPECT_EQ(dialog.exchanges, 1);
}

TEST(DataExchange, CancelReadsNothingBack) {
    TestModule module({NumberForm()});
    RecordingWindowSystem screen;
    NumberDialog dialog;
    screen.onModalLoop = [&](CDialog& open) {
        open.TypeText(1003, "9");
        open.TypeText(1005, "changed");
        open.PressEscape();
    };
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialog.number, 1);
    EXPECT_EQ(dialog.note, "first");
}

// Unlike the integer exchange, which accepts and drops blanks around a number, this one keeps the
// leading and trailing blanks.
TEST(DataExchange, TheTextExchangeReadsTheTextAsItIs) {
    TestModule module({NumberForm()});
    RecordingWindowSystem screen;
    NumberDialog dialog;
    screen.onModalLoop = [&](CDialog& open) {
        open.TypeText(1005, "  two words ");
        open.ClickButton(IDOK);
    };
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.note, "  two words ");
}

// A member bound in one run is bound again in the next, to the new run's control.
TEST(DataExchange, AMemberIsBoundAgainWhenTheDialogOpensAgain) {
    TestModule module({NumberForm()});
    RecordingWindowSystem screen;
    NumberDialog dialog;
    std::vector<bool> bound;
    screen.onModalLoop = [&](CDialog& open) {
        bound.push_back(open.GetDlgItem(1003) == &dialog.numberEdit);
        open.EndDialog(IDCANCEL);
    };
    dialog.DoModal();
    // The member is released when the first run ends, which leaves it free for the control that
    // the second run creates.
    EXPECT_EQ(dialog.numberEdit.GetParent(), nullptr);
    dialog.DoModal();
    EXPECT_EQ(bound, (std::vector<bool>{true, true}));
}

TEST(DataExchange, BindingAMissingControlFailsTheExchange) {
    class Unbindable : public CDialog {
    public:
        Unbindable() : CDialog(FormId) {}
        void DoDataExchange(CDataExchange* pDX) override { DDX_Control(pDX, 4321, member); }
        CEdit member;
    };
    TestModule module({NumberForm()});
    RecordingWindowSystem screen;
    Unbindable dialog;
    // Starts as TRUE so that the test also fails if the loop never runs, for instance if the
    // failed exchange at opening kept the dialog from showing.
    BOOL updated = TRUE;
    screen.onModalLoop = [&](CDialog& open) {
        updated = open.UpdateData(TRUE);
        open.EndDialog(IDCANCEL);
    };
    dialog.DoModal();
    EXPECT_FALSE(updated);
    EXPECT_TRUE(screen.MessageBoxes().empty());
}

} // namespace
