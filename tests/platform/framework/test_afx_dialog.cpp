// SPDX-License-Identifier: MIT
// Dialogs: DoModal with and without a window system, controls created from the
// template, message-map dispatch along the chain of maps, and the windows' lifetime.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/framework/afx_controls.h"
#include "platform/framework/afx_dialog.h"
#include "platform/framework/test_afx_fixtures.h"
#include "support/recording_window_system.h"

namespace {

using afx_test::Button;
using afx_test::Control;
using afx_test::DefaultButton;
using afx_test::Dialog;
using afx_test::EditBox;
using afx_test::Label;
using afx_test::TestModule;
using afx_test::UpDown;

// Opens dialogs from a template built in code and follows DoModal through its steps: create the
// controls, call OnInitDialog, run the window system's modal loop, destroy the windows. Anything
// about live windows is therefore checked inside onModalLoop, and anything about cleanup after
// DoModal has returned. LoggingDialog records the calls in order, and the classes derived from it
// add message maps or a member window to the same sequence.
constexpr int FormId = 500;

// The order of the controls matters to the tests. The up-down control 1002 follows edit box 1003,
// which makes that box its automatic buddy, and the grid comes last, where the member window test
// expects to find its replacement.
CDialogTemplate FormTemplate() {
    CDialogControlTemplate picture =
        Control(DialogControlKind::StaticPicture, 1001, "", WS_VISIBLE, 125, 27, 149, 34);
    picture.bitmapId = 131;
    picture.exStyle = WS_EX_TRANSPARENT;
    CDialogControlTemplate grid =
        Control(DialogControlKind::Custom, 1000, "", WS_VISIBLE | WS_BORDER, 7, 66, 382, 110);
    // The created window reports this as its class name, and a member window that takes its place
    // reports it too.
    grid.className = "GXWnd";
    return Dialog(FormId, "Form",
                  {DefaultButton(IDOK, "OK"), Button(IDCANCEL, "Cancel"), Button(3, "Add"),
                   Button(4, "Delete"), EditBox(1003), UpDown(1002), Label(1004, "Range:"), picture,
                   grid});
}

// A dialog that logs its calls, so that tests see what ran and in which order.
class LoggingDialog : public CDialog {
public:
    explicit LoggingDialog(int templateId = FormId) : CDialog(templateId) {}

    BOOL OnInitDialog() override {
        log.push_back("init");
        // Counted before the base call, so the number shows that the controls exist on entry to
        // OnInitDialog and are not created by it.
        childrenAtInit = Children().size();
        return CDialog::OnInitDialog();
    }
    // The entry is logged before the base class ends the dialog; a handler that left out the base
    // call would keep the dialog open.
    void OnOK() override {
        log.push_back("ok");
        CDialog::OnOK();
    }
    void OnCancel() override {
        log.push_back("cancel");
        CDialog::OnCancel();
    }

    std::vector<std::string> log;
    std::size_t childrenAtInit = 0;
};

TEST(DialogModal, WithoutAWindowSystemDoModalGivesMinusOneAndCreatesNothing) {
    TestModule module({FormTemplate()});
    // With a window system in place DoModal would open the dialog, so the test stops here if one
    // is still set.
    ASSERT_EQ(AfxGetWindowSystem(), nullptr);
    LoggingDialog dialog;
    EXPECT_EQ(dialog.DoModal(), -1);
    EXPECT_TRUE(dialog.log.empty());
    EXPECT_TRUE(dialog.Children().empty());
    EXPECT_FALSE(dialog.IsOpen());
}

TEST(DialogModal, OnInitDialogRunsWithTheControlsBeforeTheModalLoop) {
    TestModule module({FormTemplate()});
    RecordingWindowSystem screen;
    LoggingDialog dialog;
    screen.onModalLoop = [&](CDialog& shown) {
        EXPECT_EQ(&shown, &dialog);
        // The loop writes into the dialog's own log, which puts "init" and "loop" in one sequence
        // and lets a single comparison prove their order.
        dialog.log.push_back("loop");
        shown.EndDialog(IDOK);
    };
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.log, (std::vector<std::string>{"init", "loop"}));
    EXPECT_EQ(dialog.childrenAtInit, FormTemplate().controls.size());
}

TEST(DialogModal, TheWindowsAreGoneWhenDoModalReturns) {
    TestModule module({FormTemplate()});
    RecordingWindowSystem screen;
    screen.onModalLoop = [](CDialog& shown) { shown.EndDialog(IDCANCEL); };
    LoggingDialog dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(dialog.Children().empty());
    EXPECT_FALSE(dialog.IsOpen());
    // The template pointer goes with the windows, so it has to be read while the dialog is open.
    EXPECT_EQ(dialog.GetDialogTemplate(), nullptr);
}

// Ends the dialog before the loop could start. The TRUE it returns concerns the focus only and
// does not revive the dialog: DoModal skips the loop and hands back the IDCANCEL given here.
class EndsInInit : public LoggingDialog {
public:
    BOOL OnInitDialog() override {
        LoggingDialog::OnInitDialog();
        EndDialog(IDCANCEL);
        return TRUE;
    }
};

TEST(DialogModal, ADialogEndedInOnInitDialogRunsNoModalLoop) {
    TestModule module({FormTemplate()});
    RecordingWindowSystem screen;
    EndsInInit dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(screen.ModalLoops(), 0);
}

// No result was given through EndDialog, so the caller gets IDCANCEL and does not mistake an
// interrupted run for a confirmed one.
TEST(DialogModal, AModalLoopThatReturnsWithoutAnEndCountsAsCancel) {
    TestModule module({FormTemplate()});
    RecordingWindowSystem screen; // its loop returns at once
    LoggingDialog dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

TEST(DialogModal, AnExceptionFromTheLoopDestroysTheWindowsAndTheDialogOpensAgain) {
    TestModule module({FormTemplate()});
    RecordingWindowSystem screen;
    screen.onModalLoop = [](CDialog& /*dialog*/) { throw std::runtime_error("screen lost"); };
    LoggingDialog dialog;
    EXPECT_THROW(dialog.DoModal(), std::runtime_error);
    EXPECT_TRUE(dialog.Children().empty());
    EXPECT_FALSE(dialog.IsOpen());

    // The same dialog object is run again, which would show any open state or control left over
    // from the run that threw.
    screen.onModalLoop = [](CDialog& shown) { shown.EndDialog(IDOK); };
    EXPECT_EQ(dialog.DoModal(), IDOK);
}

// What a control created from the template carries, checked while the dialog is open.
struct CreatedControl {
    int id;
    const char* className;
    const char* text;
    CRect place;
    DWORD style;
    DWORD exStyle;
};

class DialogCreation : public ::testing::TestWithParam<CreatedControl> {};

TEST_P(DialogCreation, EachControlTakesItsTemplatesIdClassTextPlaceAndStyle) {
    const CreatedControl expected = GetParam();
    TestModule module({FormTemplate()});
    RecordingWindowSystem screen;
    screen.onModalLoop = [&](CDialog& shown) {
        const CWnd* control = shown.GetDlgItem(expected.id);
        // ASSERT_NE returns from the callback only. The loop then finishes without EndDialog,
        // which counts as cancel, so the IDOK check after DoModal fails as well.
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->GetClassName(), expected.className);
        EXPECT_EQ(control->GetWindowText(), expected.text);
        EXPECT_EQ(control->GetWindowRect(), expected.place);
        EXPECT_EQ(control->GetStyle(), expected.style);
        EXPECT_EQ(control->GetExStyle(), expected.exStyle);
        EXPECT_EQ(control->GetParent(), &shown);
        shown.EndDialog(IDOK);
    };
    LoggingDialog dialog;
    EXPECT_EQ(dialog.DoModal(), IDOK);
}

// The grid and the picture are given no WS_CHILD in FormTemplate; creation adds it, so the
// expected styles include it. The picture's SS_BITMAP is added in the same way, from its control
// kind.
constexpr DWORD Child = WS_CHILD | WS_VISIBLE;
constexpr DWORD Spin = UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_AUTOBUDDY | UDS_ARROWKEYS;

// Templates give a position and a size, while CRect takes the right and bottom edges: the grid at
// 7, 66 with size 382 by 110 becomes CRect(7, 66, 389, 176). The edit box ends at 66, exactly
// where the up-down control begins.
INSTANTIATE_TEST_SUITE_P(
    Controls, DialogCreation,
    ::testing::Values(
        CreatedControl{IDOK, "Button", "OK", CRect(0, 0, 50, 14),
                       Child | WS_TABSTOP | BS_DEFPUSHBUTTON, 0},
        CreatedControl{4, "Button", "Delete", CRect(0, 0, 50, 14), Child | WS_TABSTOP, 0},
        // The up-down control aligned right sits at its buddy's right edge, and the buddy
        // gives up the width it takes.
        CreatedControl{1003, "Edit", "", CRect(55, 7, 66, 21), Child | WS_TABSTOP | WS_BORDER, 0},
        CreatedControl{1002, "msctls_updown32", "Spin1", CRect(66, 7, 77, 21), Child | Spin, 0},
        CreatedControl{1004, "Static", "Range:", CRect(0, 0, 50, 14), Child, 0},
        CreatedControl{1001, "Static", "", CRect(125, 27, 274, 61), Child | SS_BITMAP,
                       WS_EX_TRANSPARENT},
        CreatedControl{1000, "GXWnd", "", CRect(7, 66, 389, 176), Child | WS_BORDER, 0}),
    [](const auto& info) { return "Control" + std::to_string(info.param.id); });

TEST(DialogCreation, TheDialogTakesCaptionSizeAndStyleAndAPictureItsBitmap) {
    TestModule module({FormTemplate()});
    RecordingWindowSystem screen;
    screen.onModalLoop = [](CDialog& shown) {
        EXPECT_EQ(shown.GetWindowText(), "Form");
        EXPECT_EQ(shown.GetWindowRect(), CRect(0, 0, 120, 50));
        EXPECT_EQ(shown.GetStyle(), WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME);
        ASSERT_NE(shown.GetDialogTemplate(), nullptr);
        EXPECT_EQ(shown.GetDialogTemplate()->fontName, "MS Sans Serif");
        const auto* picture = dynamic_cast<const CStatic*>(shown.GetDlgItem(1001));
        ASSERT_NE(picture, nullptr);
        EXPECT_TRUE(picture->IsPicture());
        EXPECT_EQ(picture->GetBitmapId(), 131);
        const auto* spin = dynamic_cast<const CSpinButtonCtrl*>(shown.GetDlgItem(1002));
        ASSERT_NE(spin, nullptr);
        // UDS_AUTOBUDDY pairs the up-down control with the control before it in the template, here
        // the edit box 1003.
        EXPECT_EQ(spin->GetBuddy(), shown.GetDlgItem(1003));
        shown.EndDialog(IDOK);
    };
    LoggingDialog dialog;
    EXPECT_EQ(dialog.DoModal(), IDOK);
}

// ---- message maps ----

// A base dialog with handlers for 3 and 4; the derived one maps 4 again and adds 5.
class BaseMapped : public LoggingDialog {
public:
    // The map is a static because callers keep using its address after the return. The base map is
    // fetched with a qualified call, since a plain GetMessageMap() would dispatch back to this
    // override.
    const CMessageMap* GetMessageMap() const override {
        static constexpr CMessageMapEntry entries[] = {
            OnClicked<&BaseMapped::OnAdd>(3),
            OnClicked<&BaseMapped::OnBaseDelete>(4),
        };
        static const CMessageMap map{CDialog::GetMessageMap(), entries};
        return &map;
    }

protected:
    void OnAdd() { log.push_back("base add"); }
    void OnBaseDelete() { log.push_back("base delete"); }
};

class DerivedMapped : public BaseMapped {
public:
    // Links to BaseMapped's map, which links to CDialog's. A click on 4 stops at the entry here, 3
    // is found one map further on, and IDOK and IDCANCEL reach the default handling.
    const CMessageMap* GetMessageMap() const override {
        static constexpr CMessageMapEntry entries[] = {
            OnClicked<&DerivedMapped::OnDelete>(4),
            OnClicked<&DerivedMapped::OnReset>(5),
        };
        static const CMessageMap map{BaseMapped::GetMessageMap(), entries};
        return &map;
    }

private:
    void OnDelete() { log.push_back("derived delete"); }
    void OnReset() { log.push_back("derived reset"); }
};

struct DispatchCase {
    const char* name;
    int controlId;
    UINT code;
    bool handled;
    std::vector<std::string> log;
};

class MessageMapDispatch : public ::testing::TestWithParam<DispatchCase> {};

TEST_P(MessageMapDispatch, RoutesAlongTheChainMostDerivedFirst) {
    const DispatchCase& c = GetParam();
    TestModule module({Dialog(FormId, "Mapped", {Button(IDOK, "OK"), Button(IDCANCEL, "Cancel")})});
    DerivedMapped dialog;
    // OnCommand is called on a dialog that was never opened, so the log holds no "init". Routing
    // goes by id and code alone: 5 is handled although the template has no such control.
    EXPECT_EQ(dialog.OnCommand(c.controlId, c.code) != FALSE, c.handled);
    EXPECT_EQ(dialog.log, c.log);
}

// OtherNotification uses id 3, which has an entry, but with code 1 instead of BN_CLICKED; an entry
// must match both. Unhandled rows expect an empty log, so no handler may have run on the way.
INSTANTIATE_TEST_SUITE_P(
    Entries, MessageMapDispatch,
    ::testing::Values(DispatchCase{"DerivedEntry", 5, BN_CLICKED, true, {"derived reset"}},
                      DispatchCase{"DerivedHidesBase", 4, BN_CLICKED, true, {"derived delete"}},
                      DispatchCase{"BaseEntry", 3, BN_CLICKED, true, {"base add"}},
                      DispatchCase{"OkByDefault", IDOK, BN_CLICKED, true, {"ok"}},
                      DispatchCase{"CancelByDefault", IDCANCEL, BN_CLICKED, true, {"cancel"}},
                      DispatchCase{"NoEntry", 9, BN_CLICKED, false, {}},
                      DispatchCase{"OtherNotification", 3, 1, false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MessageMapDispatch, AnEmptyMapLeavesTheBaseHandling) {
    class EmptyMapped : public LoggingDialog {
    public:
        const CMessageMap* GetMessageMap() const override {
            // The map has no entries of its own but still carries the link to the base map; that
            // link is what lets the OK click reach OnOK.
            static const CMessageMap map{CDialog::GetMessageMap(), {}};
            return &map;
        }
    };
    TestModule module({FormTemplate()});
    RecordingWindowSystem screen;
    screen.onModalLoop = [](CDialog& shown) { EXPECT_TRUE(shown.ClickButton(IDOK)); };
    EmptyMapped dialog;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.log, (std::vector<std::string>{"init", "ok"}));
}

// ---- member windows taking a control's place ----

class WithMemberWindow : public LoggingDialog {
public:
    BOOL OnInitDialog() override {
        LoggingDialog::OnInitDialog();
        // The control is looked up by id among the parent's children, so this can succeed only
        // once the controls exist. OnInitDialog is the first hook where they do; in a constructor
        // the call would find nothing.
        subclassed = gridHost.SubclassDlgItem(1000, this) != FALSE;
        return TRUE;
    }
    CWnd gridHost;
    bool subclassed = false;
};

TEST(DialogMemberWindow, TakesTheControlsPlaceInResourceOrder) {
    TestModule module({FormTemplate()});
    RecordingWindowSystem screen;
    WithMemberWindow dialog;
    screen.onModalLoop = [&](CDialog& shown) {
        EXPECT_TRUE(dialog.subclassed);
        EXPECT_EQ(shown.GetDlgItem(1000), &dialog.gridHost);
        // The member replaces the template's control instead of joining it: it stands at the same
        // last position, and the number of children is unchanged.
        EXPECT_EQ(shown.Children().back(), &dialog.gridHost);
        EXPECT_EQ(shown.Children().size(), FormTemplate().controls.size());
        EXPECT_EQ(dialog.gridHost.GetClassName(), "GXWnd");
        EXPECT_EQ(dialog.gridHost.GetWindowRect(), CRect(7, 66, 389, 176));
        CRect client;
        dialog.gridHost.GetClientRect(&client);
        // The client rectangle starts at zero and has the window's full size, 389 - 7 = 382 by 176
        // - 66 = 110; WS_BORDER takes nothing off it.
        EXPECT_EQ(client, CRect(0, 0, 382, 110));
        shown.EndDialog(IDOK);
    };
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // The dialog lets go of the member at the end of the run. The member belongs to the dialog
    // object and outlives the windows, so it must not keep a parent.
    EXPECT_EQ(dialog.gridHost.GetParent(), nullptr);
}

// The parent has no children in the first call and is null in the second. Both give FALSE, and the
// member stays unattached.
TEST(DialogMemberWindow, SubclassingAMissingControlFails) {
    CWnd parent;
    CWnd member;
    EXPECT_FALSE(member.SubclassDlgItem(7, &parent));
    EXPECT_FALSE(member.SubclassDlgItem(7, nullptr));
    EXPECT_EQ(member.GetParent(), nullptr);
}

} // namespace
