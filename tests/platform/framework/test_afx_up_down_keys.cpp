// SPDX-License-Identifier: MIT
// The up-down control that an edit box's Up and Down keys step: found in a dialog made
// from its template, for the styles and buddies that decide it.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/framework/afx_controls.h"
#include "platform/framework/afx_dialog.h"
#include "platform/framework/afx_up_down_keys.h"
#include "platform/framework/test_afx_fixtures.h"
#include "support/recording_window_system.h"

namespace {

using afx_test::EditBox;
using afx_test::UpDown;

constexpr int FormId = 710;
constexpr int RangeEdit = 1003;
constexpr int RangeSpin = 1002;
constexpr int OtherEdit = 1005;
constexpr int OtherSpin = 1006;
// Differs from the ids used in these forms and from the -1 that found starts with, so that "none
// found" can't be confused with either.
constexpr int NoUpDown = 0;

// UpDown's default style without UDS_ARROWKEYS (and without the alignment bit): the box is still
// the buddy, but its keys are not taken.
constexpr DWORD BuddyWithoutArrowKeys = WS_VISIBLE | UDS_SETBUDDYINT | UDS_AUTOBUDDY;
// The opposite case: without UDS_AUTOBUDDY the up-down picks no buddy, although it would take the
// arrow keys.
constexpr DWORD ArrowKeysWithoutBuddy = WS_VISIBLE | UDS_SETBUDDYINT | UDS_ARROWKEYS;

struct UpDownKeysCase {
    const char* name;
    // Makes GoogleTest print the case's name instead of the raw bytes of the struct.
    friend void PrintTo(const UpDownKeysCase& c, std::ostream* out) { *out << c.name; }
    // The order matters, as an up-down with UDS_AUTOBUDDY takes the control just before it.
    std::vector<CDialogControlTemplate> controls;
    int edit;   // the edit box whose keys are asked about
    int upDown; // the up-down they step, or NoUpDown
};

class UpDownOfArrowKeys : public testing::TestWithParam<UpDownKeysCase> {};

TEST_P(UpDownOfArrowKeys, IsTheUpDownWhoseBuddyTheBoxIsWhenItTakesArrowKeys) {
    const UpDownKeysCase& c = GetParam();
    // Copied because the parameter is const. The OK button goes last, where it can't come between
    // a box and its up-down.
    std::vector<CDialogControlTemplate> controls = c.controls;
    controls.push_back(afx_test::DefaultButton(IDOK, "OK"));
    const afx_test::TestModule module({afx_test::Dialog(FormId, "Form", controls)});
    RecordingWindowSystem screen;
    // No case expects -1, so the test also fails if the modal loop doesn't run or stops at the
    // assertion.
    int found = -1;
    screen.onModalLoop = [&](CDialog& open) {
        const CWnd* edit = open.GetDlgItem(c.edit);
        ASSERT_NE(edit, nullptr);
        const CSpinButtonCtrl* upDown = AfxArrowKeysUpDown(open, *edit);
        found = upDown != nullptr ? upDown->GetDlgCtrlID() : NoUpDown;
        open.ClickButton(IDOK);
    };
    CDialog dialog(FormId);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(found, c.upDown);
}

// In AnotherBoxsUpDown the up-down follows RangeEdit, so OtherEdit gets none even though the form
// has one. EachBoxItsOwn asks about the second pair, so taking the first up-down in the dialog,
// OtherSpin, would fail.
INSTANTIATE_TEST_SUITE_P(
    Forms, UpDownOfArrowKeys,
    testing::Values(
        UpDownKeysCase{
            "BuddyWithArrowKeys", {EditBox(RangeEdit), UpDown(RangeSpin)}, RangeEdit, RangeSpin},
        UpDownKeysCase{"BuddyWithoutArrowKeys",
                       {EditBox(RangeEdit), UpDown(RangeSpin, BuddyWithoutArrowKeys)},
                       RangeEdit,
                       NoUpDown},
        UpDownKeysCase{"ArrowKeysWithoutABuddy",
                       {EditBox(RangeEdit), UpDown(RangeSpin, ArrowKeysWithoutBuddy)},
                       RangeEdit,
                       NoUpDown},
        UpDownKeysCase{"AnotherBoxsUpDown",
                       {EditBox(OtherEdit), EditBox(RangeEdit), UpDown(RangeSpin)},
                       OtherEdit,
                       NoUpDown},
        UpDownKeysCase{
            "EachBoxItsOwn",
            {EditBox(OtherEdit), UpDown(OtherSpin), EditBox(RangeEdit), UpDown(RangeSpin)},
            RangeEdit,
            RangeSpin},
        UpDownKeysCase{"NoUpDownAtAll",
                       {EditBox(RangeEdit), afx_test::Control(DialogControlKind::StaticText, 1004,
                                                              "Range:", WS_VISIBLE)},
                       RangeEdit,
                       NoUpDown}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
