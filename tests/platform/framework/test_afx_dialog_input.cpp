// SPDX-License-Identifier: MIT
// The user's actions on a dialog: initial focus and tab order over the controls a user
// can reach, Enter on a button or the default button, Escape as Cancel, refused clicks,
// and typing into a digits-only edit box.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/framework/afx_dialog.h"
#include "platform/framework/test_afx_fixtures.h"
#include "support/recording_window_system.h"

namespace {

using afx_test::Button;
using afx_test::DefaultButton;
using afx_test::Dialog;
using afx_test::EditBox;
using afx_test::Label;
using afx_test::Reachable;
using afx_test::TestModule;

// Plays a user's actions on an open dialog and checks where the focus goes, which clicks are
// routed and what reason a refusal gives. WithOpenDialog sets up the module and the screen, runs a
// test's action inside the modal loop and then ends the dialog. Focus and text vanish with the
// windows, so actions copy them into locals, while ClickLog's list of clicks outlives the run and
// is read afterwards. In the tables an empty reason means that the action was accepted.
constexpr int FormId = 600;
// These styles each miss reachability for one reason alone: Hidden lacks only WS_VISIBLE, Disabled
// adds WS_DISABLED, NoTabStop lacks only WS_TABSTOP. A skipped or refused control thus points to a
// single rule.
constexpr DWORD Hidden = WS_TABSTOP;
constexpr DWORD Disabled = WS_VISIBLE | WS_TABSTOP | WS_DISABLED;
constexpr DWORD NoTabStop = WS_VISIBLE;

// A dialog that logs every button click it routes and stays open unless a test ends it.
class ClickLog : public CDialog {
public:
    explicit ClickLog(int templateId = FormId) : CDialog(templateId) {}

    // Covers the ids 3 to 7 used for buttons in these tests. IDOK and IDCANCEL have no entry here;
    // they come through the linked CDialog map to OnOK and OnCancel. A button with a new id needs
    // an entry, or its click leaves no trace in the log.
    const CMessageMap* GetMessageMap() const override {
        static constexpr CMessageMapEntry entries[] = {
            OnClicked<&ClickLog::OnThree>(3), OnClicked<&ClickLog::OnFour>(4),
            OnClicked<&ClickLog::OnFive>(5),  OnClicked<&ClickLog::OnSix>(6),
            OnClicked<&ClickLog::OnSeven>(7),
        };
        static const CMessageMap map{CDialog::GetMessageMap(), entries};
        return &map;
    }
    // The base version is not called, as it would end the dialog while the action may still have
    // to read the focus.
    void OnOK() override { clicks.push_back(IDOK); }
    void OnCancel() override { clicks.push_back(IDCANCEL); }

    std::vector<int> clicks;

private:
    void OnThree() { clicks.push_back(3); }
    void OnFour() { clicks.push_back(4); }
    void OnFive() { clicks.push_back(5); }
    void OnSix() { clicks.push_back(6); }
    void OnSeven() { clicks.push_back(7); }
};

// Opens a dialog of the template and runs `act` while it is open.
void WithOpenDialog(const CDialogTemplate& dialogTemplate, CDialog& dialog,
                    const std::function<void(CDialog&)>& act) {
    // The module and the screen live only for this call, so they must both be built before
    // DoModal, and each run starts with fresh ones.
    TestModule module({dialogTemplate});
    RecordingWindowSystem screen;
    screen.onModalLoop = [&](CDialog& shown) {
        act(shown);
        // Runs after the action whatever it did, so an action need not end the dialog itself.
        shown.EndDialog(IDCANCEL);
    };
    dialog.DoModal();
}

// Gives 0 when nothing has the focus, which lets a table row state "no focus" as a plain number;
// no control in these templates uses that id.
int FocusId(const CDialog& dialog) {
    const CWnd* focus = dialog.GetFocusedControl();
    return focus != nullptr ? focus->GetDlgCtrlID() : 0;
}

// ---- initial focus ----

struct InitialFocusCase {
    const char* name;
    std::vector<CDialogControlTemplate> controls;
    int focus; // 0: none
};

class InitialFocus : public ::testing::TestWithParam<InitialFocusCase> {};

TEST_P(InitialFocus, GoesToTheFirstReachableTabStop) {
    ClickLog dialog;
    // Neither a control's id nor the 0 for no focus, so an action that never ran cannot pass for
    // the NoneReachable row.
    int focus = -1;
    WithOpenDialog(Dialog(FormId, "Focus", GetParam().controls), dialog,
                   [&](CDialog& shown) { focus = FocusId(shown); });
    EXPECT_EQ(focus, GetParam().focus);
}

// In SkipsNoTabStop the label and the button without WS_TABSTOP are both passed over, and the
// focus lands on edit box 10. With nothing reachable, the dialog still opens and has no focus.
INSTANTIATE_TEST_SUITE_P(
    Controls, InitialFocus,
    ::testing::Values(
        InitialFocusCase{"First", {Button(3, "A"), Button(4, "B")}, 3},
        InitialFocusCase{"SkipsHidden", {Button(3, "A", Hidden), Button(4, "B")}, 4},
        InitialFocusCase{"SkipsDisabled", {Button(3, "A", Disabled), Button(4, "B")}, 4},
        InitialFocusCase{
            "SkipsNoTabStop", {Label(9, "Name:"), Button(3, "A", NoTabStop), EditBox(10)}, 10},
        InitialFocusCase{"NoneReachable", {Button(3, "A", Hidden), Button(4, "B", Disabled)}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// An OnInitDialog that returns FALSE has set the focus itself; the framework leaves it.
TEST(InitialFocus, OnInitDialogReturningFalseKeepsItsOwnFocus) {
    class OwnFocus : public ClickLog {
    public:
        BOOL OnInitDialog() override {
            CDialog::OnInitDialog();
            SetFocusTo(5);
            // Returning TRUE would let the framework put the focus on the first reachable tab
            // stop, button 3, and undo the call above.
            return FALSE;
        }
    };
    OwnFocus dialog;
    int focus = 0;
    WithOpenDialog(Dialog(FormId, "Focus", {Button(3, "A"), Button(4, "B"), Button(5, "C")}),
                   dialog, [&](CDialog& shown) { focus = FocusId(shown); });
    EXPECT_EQ(focus, 5);
}

// ---- tab order ----

CDialogTemplate TabTemplate() {
    // Tab can reach only 3, 10 and 7: 4 is hidden, 9 is a static label, 5 is disabled and 6 has no
    // tab stop. The initial focus is on 3. The tests below rely on these ids and their order.
    return Dialog(FormId, "Tabs",
                  {Button(3, "A"), Button(4, "B", Hidden), EditBox(10), Label(9, "Name:"),
                   Button(5, "C", Disabled), Button(6, "D", NoTabStop), Button(7, "E")});
}

TEST(TabOrder, TabVisitsReachableTabStopsInResourceOrderAndWraps) {
    ClickLog dialog;
    std::vector<int> visited;
    WithOpenDialog(TabTemplate(), dialog, [&](CDialog& shown) {
        for (int i = 0; i < 4; ++i) {
            // Recorded before the move, so the list starts with the initial focus 3 and its fourth
            // entry shows the wrap from 7 back to 3.
            visited.push_back(FocusId(shown));
            shown.NextTabStop();
        }
    });
    EXPECT_EQ(visited, (std::vector<int>{3, 10, 7, 3}));
}

TEST(TabOrder, ShiftTabGoesBackAndWraps) {
    ClickLog dialog;
    std::vector<int> visited;
    WithOpenDialog(TabTemplate(), dialog, [&](CDialog& shown) {
        for (int i = 0; i < 4; ++i) {
            // Moves before recording, so the first entry is already the wrap from 3 back to 7.
            shown.PreviousTabStop();
            visited.push_back(FocusId(shown));
        }
    });
    EXPECT_EQ(visited, (std::vector<int>{7, 10, 3, 7}));
}

TEST(TabOrder, AControlDisabledWhileOpenDropsOutOfTheOrder) {
    ClickLog dialog;
    std::vector<int> visited;
    WithOpenDialog(TabTemplate(), dialog, [&](CDialog& shown) {
        // Reachability is worked out anew at each move, not fixed at opening. From 3 the next stop
        // is now the shown button 4, which had its WS_TABSTOP all along; from there the disabled
        // 10 is skipped and 7 follows.
        shown.GetDlgItem(10)->EnableWindow(false);
        shown.GetDlgItem(4)->ShowWindow(true);
        shown.NextTabStop();
        visited.push_back(FocusId(shown));
        shown.NextTabStop();
        visited.push_back(FocusId(shown));
    });
    EXPECT_EQ(visited, (std::vector<int>{4, 7}));
}

struct FocusRequestCase {
    const char* name;
    int controlId;
    const char* reason; // empty: the focus goes there
};

class FocusRequest : public ::testing::TestWithParam<FocusRequestCase> {};

TEST_P(FocusRequest, IsRefusedForControlsAUserCannotReach) {
    ClickLog dialog;
    std::string reason = "not run";
    int focus = 0;
    WithOpenDialog(TabTemplate(), dialog, [&](CDialog& shown) {
        reason = shown.SetFocusTo(GetParam().controlId).GetReason();
        focus = FocusId(shown);
    });
    EXPECT_EQ(reason, GetParam().reason);
    // A refused request leaves the focus where it was, on button 3, the first reachable tab stop.
    EXPECT_EQ(focus, *GetParam().reason == '\0' ? GetParam().controlId : 3);
}

// Button 6 accepts the focus although Tab passes it by: a missing WS_TABSTOP keeps a control out
// of the tab order only. A static is refused for its kind even though it is visible and enabled.
INSTANTIATE_TEST_SUITE_P(Controls, FocusRequest,
                         ::testing::Values(FocusRequestCase{"Edit", 10, ""},
                                           FocusRequestCase{"NoTabStopButton", 6, ""},
                                           FocusRequestCase{"Hidden", 4, "hidden"},
                                           FocusRequestCase{"Disabled", 5, "disabled"},
                                           FocusRequestCase{"Static", 9, "cannot take the focus"},
                                           FocusRequestCase{"Missing", 99, "no control 99"}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- clicks ----

struct ClickCase {
    const char* name;
    int controlId;
    const char* reason; // empty: the click is routed
};

class ButtonClick : public ::testing::TestWithParam<ClickCase> {};

TEST_P(ButtonClick, IsRoutedOnlyForAVisibleEnabledButton) {
    ClickLog dialog;
    std::string reason = "not run";
    WithOpenDialog(TabTemplate(), dialog, [&](CDialog& shown) {
        reason = shown.ClickButton(GetParam().controlId).GetReason();
    });
    EXPECT_EQ(reason, GetParam().reason);
    const bool routed = *GetParam().reason == '\0';
    // A refusal must leave the log empty: the reason alone would not show that no handler ran.
    EXPECT_EQ(dialog.clicks, routed ? std::vector<int>{GetParam().controlId} : std::vector<int>{});
}

// A button outside the tab order can still be clicked, so NoTabStop expects a routed click. Being
// hidden or disabled is what blocks one.
INSTANTIATE_TEST_SUITE_P(Controls, ButtonClick,
                         ::testing::Values(ClickCase{"Enabled", 3, ""},
                                           ClickCase{"NoTabStop", 6, ""},
                                           ClickCase{"Hidden", 4, "hidden"},
                                           ClickCase{"Disabled", 5, "disabled"},
                                           ClickCase{"NotAButton", 10, "not a button"},
                                           ClickCase{"Missing", 42, "no control 42"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ButtonClick, AClickedButtonTakesTheFocus) {
    ClickLog dialog;
    int focus = 0;
    WithOpenDialog(TabTemplate(), dialog, [&](CDialog& shown) {
        // Button 7 is not the initial focus, so finding the focus there can only come from the
        // click.
        shown.ClickButton(7);
        focus = FocusId(shown);
    });
    EXPECT_EQ(focus, 7);
}

// ---- Enter and Escape ----

struct EnterCase {
    const char* name;
    std::vector<CDialogControlTemplate> controls;
    int focus;          // the control focused before Enter; 0 to leave the initial focus
    int pressed;        // the click routed; 0 for none
    const char* reason; // why Enter was refused; empty when it was not
};

class EnterKey : public ::testing::TestWithParam<EnterCase> {};

TEST_P(EnterKey, PressesTheFocusedButtonElseTheDefaultButton) {
    const EnterCase& c = GetParam();
    ClickLog dialog;
    std::string reason = "not run";
    WithOpenDialog(Dialog(FormId, "Enter", c.controls), dialog, [&](CDialog& shown) {
        if (c.focus != 0) {
            // If the focus is refused, this leaves the callback only; the reason then stays "not
            // run" and the comparison below fails too.
            ASSERT_TRUE(shown.SetFocusTo(c.focus));
        }
        reason = shown.PressEnter().GetReason();
    });
    EXPECT_EQ(reason, c.reason);
    EXPECT_EQ(dialog.clicks, c.pressed != 0 ? std::vector<int>{c.pressed} : std::vector<int>{});
}

// In DefaultFromEdit the default button has id 4, so the button's style decides and not the id
// IDOK. Without a default button Enter routes IDOK, even when no such button exists. A disabled
// default button is refused with its reason; Enter does not fall back to IDOK then. In NoFocus the
// only button has no tab stop, so nothing is focused and the default is pressed.
INSTANTIATE_TEST_SUITE_P(
    Focus, EnterKey,
    ::testing::Values(
        EnterCase{
            "FocusedButton", {EditBox(10), DefaultButton(IDOK, "OK"), Button(3, "Add")}, 3, 3, ""},
        EnterCase{
            "DefaultFromEdit", {EditBox(10), Button(3, "Add"), DefaultButton(4, "Go")}, 10, 4, ""},
        EnterCase{
            "NoDefaultGivesOk", {EditBox(10), Button(IDOK, "OK"), Button(3, "Add")}, 10, IDOK, ""},
        EnterCase{"NoOkButtonAtAll", {EditBox(10), Button(3, "Add")}, 10, IDOK, ""},
        EnterCase{"DefaultDisabled",
                  {EditBox(10), DefaultButton(IDOK, "OK", Disabled), Button(3, "Add")},
                  10,
                  0,
                  "disabled"},
        EnterCase{"NoFocus", {DefaultButton(4, "Go", NoTabStop)}, 0, 4, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EscapeKey, RoutesCancelEvenWithoutACancelButton) {
    ClickLog dialog;
    WithOpenDialog(Dialog(FormId, "Escape", {DefaultButton(IDOK, "OK")}), dialog,
                   [&](CDialog& shown) { shown.PressEscape(); });
    // The template has no control with the id IDCANCEL: Escape goes to OnCancel by id and needs no
    // button to click.
    EXPECT_EQ(dialog.clicks, std::vector<int>{IDCANCEL});
}

TEST(EscapeKey, EndsAPlainDialogWithCancel) {
    TestModule module({Dialog(FormId, "Escape", {DefaultButton(IDOK, "OK")})});
    RecordingWindowSystem screen;
    screen.onModalLoop = [](CDialog& shown) { shown.PressEscape(); };
    CDialog dialog(FormId);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

TEST(EnterKey, OnAPlainDialogEndsItWithOk) {
    TestModule module(
        {Dialog(FormId, "Enter", {DefaultButton(IDOK, "OK"), Button(IDCANCEL, "Cancel")})});
    RecordingWindowSystem screen;
    screen.onModalLoop = [](CDialog& shown) { EXPECT_TRUE(shown.PressEnter()); };
    CDialog dialog(FormId);
    // A loop that returns without an end gives IDCANCEL, so IDOK can come only from the Enter
    // pressed in the callback.
    EXPECT_EQ(dialog.DoModal(), IDOK);
}

// ---- typing ----

struct TypingCase {
    const char* name;
    DWORD style;
    const char* typed;
    const char* reason; // empty: the box shows the typed text
};

class EditTyping : public ::testing::TestWithParam<TypingCase> {};

TEST_P(EditTyping, ADigitsOnlyBoxRefusesAnythingButDigits) {
    const TypingCase& c = GetParam();
    ClickLog dialog;
    std::string reason = "not run";
    CString shown;
    WithOpenDialog(Dialog(FormId, "Typing", {Button(IDOK, "OK"), EditBox(10, c.style)}), dialog,
                   [&](CDialog& open) {
                       // Gives the box a known text so that a refusal can be told from an empty
                       // box. SetWindowText works on hidden and disabled boxes as well, where
                       // TypeText is refused.
                       open.GetDlgItem(10)->SetWindowText("1");
                       reason = open.TypeText(10, c.typed).GetReason();
                       shown = open.GetDlgItem(10)->GetWindowText();
                   });
    EXPECT_EQ(reason, c.reason);
    // Accepted text replaces the old text, so "42" gives "42" and not "142", and an empty entry
    // clears the box. Refused text is dropped whole: after "4a" the box still shows "1", not the
    // 4.
    EXPECT_EQ(shown, *c.reason == '\0' ? c.typed : "1");
}

constexpr DWORD Digits = Reachable | ES_NUMBER;

// The disabled and hidden rows type "4", which a digits-only box would take, so only the state of
// the box can cause the refusal. HiddenBox spells out its style because Digits includes Reachable
// and would make the box visible.
INSTANTIATE_TEST_SUITE_P(
    Texts, EditTyping,
    ::testing::Values(TypingCase{"Digits", Digits, "42", ""}, TypingCase{"Empty", Digits, "", ""},
                      TypingCase{"Sign", Digits, "-1", "digits only"},
                      TypingCase{"Letter", Digits, "4a", "digits only"},
                      TypingCase{"Blank", Digits, " 4", "digits only"},
                      TypingCase{"Decimal", Digits, "1.5", "digits only"},
                      TypingCase{"AnyTextInAPlainBox", Reachable, "-1.5 x", ""},
                      TypingCase{"DisabledBox", Digits | WS_DISABLED, "4", "disabled"},
                      TypingCase{"HiddenBox", WS_TABSTOP | ES_NUMBER, "4", "hidden"}),
    [](const auto& info) { return std::string(info.param.name); });

// The button is visible and enabled, so the refusal is about the kind of control and not about its
// state.
TEST(EditTyping, TypingIntoAButtonIsRefused) {
    ClickLog dialog;
    std::string reason;
    WithOpenDialog(Dialog(FormId, "Typing", {Button(IDOK, "OK")}), dialog,
                   [&](CDialog& shown) { reason = shown.TypeText(IDOK, "x").GetReason(); });
    EXPECT_EQ(reason, "not an edit box");
}

} // namespace
