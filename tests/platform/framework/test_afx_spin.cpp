// SPDX-License-Identifier: MIT
// The up-down control: its range packed as the range message carries it, arrows that
// stay within the range and write the buddy's integer text, and the buddy kept by id.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/framework/afx_controls.h"
#include "platform/framework/afx_dialog.h"
#include "platform/framework/test_afx_fixtures.h"
#include "support/case_name.h"
#include "support/recording_window_system.h"

namespace {

using afx_test::Button;
using afx_test::DefaultButton;
using afx_test::Dialog;
using afx_test::EditBox;
using afx_test::Label;
using afx_test::Reachable;
using afx_test::TestModule;
using afx_test::UpDown;

// The fields go lower end first, but the packed value has the upper end in its low word: 1 to 5 is
// 0x00010005.
struct PackCase {
    int lower;
    int upper;
    DWORD packed;
};

class SpinRangePacking : public ::testing::TestWithParam<PackCase> {};

TEST_P(SpinRangePacking, PutsTheUpperEndInTheLowWordAndTheLowerEndInTheHighWord) {
    const PackCase& c = GetParam();
    EXPECT_EQ(CSpinButtonCtrl::PackRange(c.lower, c.upper), c.packed);
    CSpinButtonCtrl spin;
    spin.SetRangePacked(c.packed);
    int lower = 0;
    int upper = 0;
    spin.GetRange(lower, upper);
    // The ends come back as signed 16-bit values, so the expected ones are cut the same way: -1
    // travels as 0xFFFF and returns as -1, while 65537 (0x10001) returns as 1.
    EXPECT_EQ(lower, static_cast<short>(c.lower));
    EXPECT_EQ(upper, static_cast<short>(c.upper));
    EXPECT_EQ(spin.GetRangePacked(), c.packed);
}

// The pair 5, 1 checks that a reversed range keeps its order; sorting the ends would lose the
// direction in which the arrows count.
INSTANTIATE_TEST_SUITE_P(Ranges, SpinRangePacking,
                         ::testing::Values(PackCase{1, 5, 0x00010005}, PackCase{1, 2, 0x00010002},
                                           PackCase{0, 100, 0x00000064},
                                           PackCase{-1, 10, 0xFFFF000A}, PackCase{5, 1, 0x00050001},
                                           // Ends beyond 16 bits are cut to them.
                                           PackCase{1, 65537, 0x00010001}),
                         [](const auto& info) {
                             const auto& c = info.param;
                             return CaseName(c.lower, c.upper);
                         });

// A Delete Range form: the edit box, its up-down control after it, OK and Cancel.
constexpr int FormId = 700;

// The up-down must directly follow the edit box, because its default style has UDS_AUTOBUDDY and
// takes the preceding control as buddy. The ids are repeated in DoDataExchange and in the tests
// below.
CDialogTemplate RangeForm() {
    return Dialog(FormId, "Delete Range",
                  {EditBox(1003, Reachable | WS_BORDER | ES_NUMBER | ES_AUTOHSCROLL), UpDown(1002),
                   DefaultButton(IDOK, "OK"), Button(IDCANCEL, "Cancel"),
                   Label(1004, "Delete Range:")});
}

class RangeDialog : public CDialog {
public:
    explicit RangeDialog(int rangeCount) : CDialog(FormId), rangeCount(rangeCount) {}

    // The base call goes first because, as in MFC, it runs the data exchange that ties rangeSpin
    // to its control; SetRange then acts on the control in the dialog.
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        rangeSpin.SetRange(1, rangeCount);
        return TRUE;
    }
    // Serves both directions: on opening it puts rangeNumber into the box, and on OK it reads the
    // box back into rangeNumber. The controls are attached before the text is exchanged.
    void DoDataExchange(CDataExchange* pDX) override {
        CDialog::DoDataExchange(pDX);
        DDX_Control(pDX, 1003, rangeEdit);
        DDX_Control(pDX, 1002, rangeSpin);
        DDX_Text(pDX, 1003, rangeNumber);
    }

    CEdit rangeEdit;
    CSpinButtonCtrl rangeSpin;
    // The number the box shows on opening, and so the starting point of the cases that type
    // nothing.
    int rangeNumber = 1;
    int rangeCount;
};

// The arrows and shown lists must be equally long, and shown must not be empty, since the test
// reads its last element. An empty typed text differs from null: it clears the box.
struct ArrowCase {
    const char* name;
    int rangeCount;
    const char* typed;              // typed into the box first; null to leave what the dialog shows
    std::vector<bool> arrows;       // true: up
    std::vector<std::string> shown; // the box's text after each arrow
};

class SpinArrows : public ::testing::TestWithParam<ArrowCase> {};

TEST_P(SpinArrows, StayWithinTheRangeAndWriteTheBuddysText) {
    const ArrowCase& c = GetParam();
    TestModule module({RangeForm()});
    RecordingWindowSystem screen;
    std::vector<std::string> shown;
    screen.onModalLoop = [&](CDialog& open) {
        if (c.typed != nullptr) {
            // A failed ASSERT leaves just this lambda, not the test, so the checks after DoModal
            // still run.
            ASSERT_TRUE(open.TypeText(1003, c.typed));
        }
        for (const bool up : c.arrows) {
            ASSERT_TRUE(open.ClickSpinArrow(1002, up));
            shown.push_back(open.GetDlgItem(1003)->GetWindowText().str());
        }
        open.ClickButton(IDOK);
    };
    RangeDialog dialog(c.rangeCount);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(shown, c.shown);
    // OK has stored the box's text in the member, so the last text shown is also the dialog's
    // result.
    EXPECT_EQ(dialog.rangeNumber, std::stoi(c.shown.back()));
}

constexpr bool Up = true;
constexpr bool Down = false;

// The step is taken first and the result then held in the range. With 1 to 5, a typed 7 goes down
// to 6 and is cut to 5; limiting it first would give 4. Likewise a typed 0 goes up to 1, not 2.
INSTANTIATE_TEST_SUITE_P(
    Clicks, SpinArrows,
    ::testing::Values(
        ArrowCase{"DownStopsAtOne", 5, nullptr, {Down, Down}, {"1", "1"}},
        ArrowCase{"UpStopsAtTheCount",
                  5,
                  nullptr,
                  {Up, Up, Up, Up, Up, Up},
                  {"2", "3", "4", "5", "5", "5"}},
        ArrowCase{"TwoRanges", 2, nullptr, {Up, Up, Down, Down}, {"2", "2", "1", "1"}},
        ArrowCase{"StartsFromTheTypedNumber", 5, "3", {Up, Down, Down}, {"4", "3", "2"}},
        ArrowCase{"TypedAboveTheRangeComesBack", 5, "7", {Down}, {"5"}},
        ArrowCase{"TypedZeroComesUp", 5, "0", {Up}, {"1"}},
        // An empty box holds no number: the arrow steps from the position kept, which
        // the dialog never set (0), and lands within the range.
        ArrowCase{"EmptyBoxStepsFromThePosition", 5, "", {Up, Up}, {"1", "2"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Up moves towards the upper end whichever way the ends lie, so with 10 to 0 it turns 3 into 2.
// Down moves towards 10, and at 10 it stays there.
TEST(SpinArrows, ARangeWithTheLowerEndAboveTheUpperCountsDownOnUp) {
    CWnd parent;
    CEdit buddy;
    // Without a dialog the test builds the link by hand: both controls get ids and the same parent
    // before SetBuddy, as the up-down keeps its buddy by id.
    buddy.SetDlgCtrlID(10);
    buddy.SetParent(&parent);
    CSpinButtonCtrl spin;
    spin.SetDlgCtrlID(11);
    spin.ModifyStyle(0, UDS_SETBUDDYINT);
    spin.SetParent(&parent);
    spin.SetBuddy(&buddy);
    spin.SetRange(10, 0);
    buddy.SetWindowText("3");
    spin.ClickArrow(true);
    EXPECT_EQ(buddy.GetWindowText(), "2");
    buddy.SetWindowText("10");
    spin.ClickArrow(false);
    EXPECT_EQ(buddy.GetWindowText(), "10");
}

// The style governs writing, not reading: the position was not set, yet one step up gives 3, so
// the arrow started from the buddy's 2. Afterwards the position and the text differ.
TEST(SpinArrows, WithoutSetBuddyIntTheBuddyKeepsItsText) {
    CWnd parent;
    CEdit buddy;
    buddy.SetDlgCtrlID(10);
    buddy.SetParent(&parent);
    CSpinButtonCtrl spin;
    spin.SetDlgCtrlID(11);
    spin.SetParent(&parent);
    spin.SetBuddy(&buddy);
    spin.SetRange(1, 5);
    buddy.SetWindowText("2");
    spin.ClickArrow(true);
    EXPECT_EQ(spin.GetPos(), 3);
    EXPECT_EQ(buddy.GetWindowText(), "2");
}

TEST(SpinArrows, SetPosIsHeldInTheRangeAndShownInTheBuddy) {
    CWnd parent;
    CEdit buddy;
    buddy.SetDlgCtrlID(10);
    buddy.SetParent(&parent);
    CSpinButtonCtrl spin;
    spin.SetDlgCtrlID(11);
    spin.ModifyStyle(0, UDS_SETBUDDYINT);
    spin.SetParent(&parent);
    spin.SetBuddy(&buddy);
    spin.SetRange(1, 5);
    // SetPos returns the previous position. That is still 0, outside 1 to 5, so SetRange alone
    // doesn't move the position into the range.
    EXPECT_EQ(spin.SetPos(9), 0);
    EXPECT_EQ(spin.GetPos(), 5);
    EXPECT_EQ(buddy.GetWindowText(), "5");
}

// Addresses are compared because DDX_Control must make the dialog's own members stand for the
// controls. The up-down has to give the member as its buddy too, not another object for the same
// id.
TEST(SpinArrows, TheDialogShowsTheRangeAndTheMemberIsTheBuddy) {
    TestModule module({RangeForm()});
    RecordingWindowSystem screen;
    RangeDialog dialog(5);
    screen.onModalLoop = [&](CDialog& open) {
        EXPECT_EQ(open.GetDlgItem(1003), &dialog.rangeEdit);
        EXPECT_EQ(open.GetDlgItem(1002), &dialog.rangeSpin);
        EXPECT_EQ(dialog.rangeSpin.GetBuddy(), &dialog.rangeEdit);
        EXPECT_EQ(dialog.rangeEdit.GetWindowText(), "1");
        int lower = 0;
        int upper = 0;
        dialog.rangeSpin.GetRange(lower, upper);
        EXPECT_EQ(lower, 1);
        EXPECT_EQ(upper, 5);
        open.EndDialog(IDCANCEL);
    };
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

// The remove and add bits go to the up-down 1002 in each case, whereas controlId names the control
// that is clicked, which may be another one or not exist.
struct RefusedArrowCase {
    const char* name;
    DWORD remove;
    DWORD add;
    int controlId;
    const char* reason;
};

class RefusedSpinArrow : public ::testing::TestWithParam<RefusedArrowCase> {};

TEST_P(RefusedSpinArrow, LeavesTheBuddyAsItWas) {
    const RefusedArrowCase& c = GetParam();
    TestModule module({RangeForm()});
    RecordingWindowSystem screen;
    std::string reason;
    std::string shown;
    screen.onModalLoop = [&](CDialog& open) {
        open.GetDlgItem(1002)->ModifyStyle(c.remove, c.add);
        // The click reports a refusal through its result instead of throwing, and the reason is
        // part of what the test fixes.
        reason = open.ClickSpinArrow(c.controlId, true).GetReason();
        shown = open.GetDlgItem(1003)->GetWindowText().str();
        open.EndDialog(IDCANCEL);
    };
    RangeDialog dialog(5);
    dialog.DoModal();
    EXPECT_EQ(reason, c.reason);
    // The box still shows the initial rangeNumber; an arrow that got through would have made it 2.
    EXPECT_EQ(shown, "1");
}

INSTANTIATE_TEST_SUITE_P(
    Controls, RefusedSpinArrow,
    ::testing::Values(RefusedArrowCase{"Disabled", 0, WS_DISABLED, 1002, "disabled"},
                      RefusedArrowCase{"Hidden", WS_VISIBLE, 0, 1002, "hidden"},
                      RefusedArrowCase{"NotASpin", 0, 0, 1003, "not an up-down control"},
                      RefusedArrowCase{"Missing", 0, 0, 1009, "no control 1009"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
