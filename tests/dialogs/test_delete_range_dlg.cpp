// SPDX-License-Identifier: MIT
// The Delete Range dialog: what it shows, its spin bounds and its answers.
#include <gtest/gtest.h>

#include "dialog_test_support.h"
#include "dialogs/delete_range_dlg.h"
#include "dialogs/dialog_ids.h"
#include "platform/framework/afx_data_exchange.h"
#include "support/case_name.h"

namespace {

// These tests open the Delete Range dialog by itself, with the range count given to its
// constructor. Steps queued beforehand type, click the spin arrows or note the edit box's text
// while the dialog is open. After DoModal returns, the tests read rangeNumber, which takes the
// box's value on OK and otherwise stays at 1.
class DeleteRangeDialog : public DialogTest {
protected:
    // A step that notes the edit box's text.
    void ReadEdit(std::string* text) {
        user.Do([text](CDialog& dialog) {
            *text = dialog.GetDlgItem(RangeEditId)->GetWindowText().str();
        });
    }
};

TEST_F(DeleteRangeDialog, OpensShowingOneWithTheSpinFromOneToTheRangeCount) {
    CDeleteRangeDlg dialog(5);
    std::string shown;
    DWORD packed = 0;
    ReadEdit(&shown);
    // Read in a step, because the spin control has a window to ask only while the dialog is open.
    user.Do([&](CDialog& /*dialog*/) { packed = dialog.rangeSpin.GetRangePacked(); });
    user.Click(IDCANCEL);

    EXPECT_EQ(dialog.DoModal(), IDCANCEL);

    EXPECT_EQ(user.Lines("dialog: "), std::vector<std::string>{"Delete Range"});
    EXPECT_EQ(shown, "1");
    // The range message's form: the upper end in the low word, the lower in the high.
    EXPECT_EQ(packed, (DWORD{1} << 16) | 5u);
}

struct ArrowCase {
    int rangeCount;
    bool up;
    int clicks;
    const char* shown;
};

void PrintTo(const ArrowCase& c, std::ostream* out) {
    *out << c.clicks << (c.up ? " up" : " down") << " of " << c.rangeCount;
}

class SpinArrows : public DeleteRangeDialog, public testing::WithParamInterface<ArrowCase> {};

TEST_P(SpinArrows, StayWithinOneAndTheRangeCount) {
    const ArrowCase& c = GetParam();
    CDeleteRangeDlg dialog(c.rangeCount);
    std::string shown;
    // Counting starts at 1, the number shown on opening. With five ranges, two clicks up give 3
    // and nine stop at 5; a click down stays at 1, so the spin does not wrap round.
    for (int i = 0; i < c.clicks; ++i) {
        user.SpinArrow(RangeSpinId, c.up);
    }
    // Has to come before OK, which closes the dialog and takes the edit box with it.
    ReadEdit(&shown);
    user.Click(IDOK);

    EXPECT_EQ(dialog.DoModal(), IDOK);

    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(dialog.rangeNumber, std::stoi(c.shown));
}

INSTANTIATE_TEST_SUITE_P(Clicks, SpinArrows,
                         testing::Values(ArrowCase{5, false, 1, "1"}, ArrowCase{5, false, 3, "1"},
                                         ArrowCase{5, true, 2, "3"}, ArrowCase{5, true, 9, "5"},
                                         ArrowCase{2, true, 4, "2"}, ArrowCase{10, true, 12, "10"}),
                         [](const auto& info) {
                             const auto& c = info.param;
                             return CaseName(c.rangeCount, c.up ? "Up" : "Down", c.clicks);
                         });

TEST_F(DeleteRangeDialog, OkWithAnEmptiedBoxAsksForAnIntegerAndStaysOpen) {
    CDeleteRangeDlg dialog(5);
    bool open = false;
    user.TypeInto(RangeEditId, "").Click(IDOK);
    // Checked between OK and Cancel, as this is the only moment that shows OK did not close the
    // dialog.
    user.Do([&](CDialog& d) { open = !d.HasEnded(); });
    user.Click(IDCANCEL);

    EXPECT_EQ(dialog.DoModal(), IDCANCEL);

    EXPECT_TRUE(open);
    EXPECT_EQ(user.Messages(), std::vector<std::string>{AfxIntegerExpectedMessage});
    // The failed conversion leaves the member at its starting value.
    EXPECT_EQ(dialog.rangeNumber, 1);
}

TEST_F(DeleteRangeDialog, ATypedNumberIsTakenAsItIsBeyondTheRangeCount) {
    CDeleteRangeDlg dialog(5);
    user.TypeInto(RangeEditId, "7").Click(IDOK);

    EXPECT_EQ(dialog.DoModal(), IDOK);

    // The spin bounds limit the arrows but not typing. The caller therefore has to cope with a
    // number that matches no range, as the criteria dialog does by deleting nothing.
    EXPECT_EQ(dialog.rangeNumber, 7);
    EXPECT_TRUE(user.Messages().empty());
}

TEST_F(DeleteRangeDialog, TheBoxTakesDigitsOnly) {
    CDeleteRangeDlg dialog(5);
    // The first entry is refused because of its minus sign and adds one line to the log. Enter
    // then presses OK, the dialog's default button.
    user.TypeInto(RangeEditId, "-2").TypeInto(RangeEditId, "2").Enter();

    EXPECT_EQ(dialog.DoModal(), IDOK);

    EXPECT_EQ(user.Lines("refused: ").size(), 1u);
    EXPECT_EQ(dialog.rangeNumber, 2);
}

TEST_F(DeleteRangeDialog, CancelAndEscapeEndWithCancel) {
    for (const bool escape : {false, true}) {
        // A new dialog for each way of closing, so the second pass does not start from what the
        // first one typed.
        CDeleteRangeDlg dialog(5);
        user.TypeInto(RangeEditId, "3");
        if (escape) {
            user.Escape();
        } else {
            user.Click(IDCANCEL);
        }
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        // The typed 3 is dropped in both cases, since only OK copies the box into the member.
        EXPECT_EQ(dialog.rangeNumber, 1) << "escape " << escape;
    }
}

} // namespace
