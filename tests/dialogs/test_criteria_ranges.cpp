// SPDX-License-Identifier: MIT
// Adding and deleting ranges from a criteria dialog: the states of Add and Delete, the
// Delete Range dialog's answer, and what OK stores afterwards.
#include <gtest/gtest.h>

#include "dialog_test_support.h"
#include "dialogs/delete_range_dlg.h"
#include "dialogs/design_criteria_dlg.h"
#include "dialogs/dialog_ids.h"
#include "support/case_name.h"

namespace {

// These tests queue steps that call the dialog's Add and Delete handlers, then open the pressure
// dialog on V-1, which inherits five ranges from Plant. Delete opens a second modal dialog from
// inside its step, so the steps queued next go to that dialog until it closes, and later ones
// return to the criteria dialog. ReadButtons records the live state before the closing step. After
// OK the tests look at the attributes V-1 itself owns, where "(none)" means nothing was stored.
class CriteriaRanges : public DialogTest {
protected:
    CriteriaRanges() {
        store.AddObject("Plant");
        store.AddObject("V-1", DefaultScope, "Plant");
        StoreCriteria("Plant", CriteriaKind::Pressure, StoredFiveRanges());
    }

    // Steps that press the handlers of the hidden buttons, as the dialog's own code may.
    void Add() {
        // The cast is unchecked, so this step must run while the criteria dialog is the active one
        // and not while Delete Range is open.
        user.Do([](CDialog& dialog) { static_cast<CDesignPresDlg&>(dialog).OnAdd(); });
    }
    void Delete() {
        user.Do([](CDialog& dialog) { static_cast<CDesignPresDlg&>(dialog).OnDelete(); });
    }
    // Answers the Delete Range dialog: types the number and presses OK.
    void DeleteRange(const std::string& number) {
        // Queued first, because the two steps below are meant for the dialog it opens.
        Delete();
        user.TypeInto(RangeEditId, number).Click(IDOK);
    }

    struct Buttons {
        // The visible flags start as true and the counts as 0, contrary to what the tests expect,
        // so a reading that did not take place makes them fail.
        bool addVisible = true, addEnabled = false, deleteVisible = true, deleteEnabled = false;
        unsigned rangeCount = 0;
        unsigned gridRows = 0;
    };
    void ReadButtons(Buttons* buttons) {
        user.Do([buttons](CDialog& dialog) {
            const CWnd* add = dialog.GetDlgItem(AddButtonId);
            const CWnd* remove = dialog.GetDlgItem(DeleteButtonId);
            // Leaves only the lambda on failure; the starting values then make the test's own
            // checks fail too.
            ASSERT_NE(add, nullptr);
            ASSERT_NE(remove, nullptr);
            buttons->addVisible = add->IsWindowVisible();
            buttons->addEnabled = add->IsWindowEnabled();
            buttons->deleteVisible = remove->IsWindowVisible();
            buttons->deleteEnabled = remove->IsWindowEnabled();
            const auto& criteria = static_cast<CDesignPresDlg&>(dialog);
            // The count comes from the bound table and the row count from the grid, so a test can
            // tell when the two have drifted apart.
            buttons->rangeCount = criteria.GetBinding().table.rangeCount;
            buttons->gridRows = criteria.GetGrid()->GetRowCount();
        });
    }

    int Run() {
        CDesignPresDlg dialog(CkvString("V-1"), 1, English, CkvString(), nullptr);
        return dialog.DoModal();
    }
};

TEST_F(CriteriaRanges, AddAndDeleteAreHiddenAndCannotBeClicked) {
    user.Click(AddButtonId).Click(DeleteButtonId).Click(IDCANCEL);

    EXPECT_EQ(Run(), IDCANCEL);

    const std::vector<std::string> refused = user.Lines("refused: ");
    // One refusal for each of the two clicks, which shows that neither handler ran.
    ASSERT_EQ(refused.size(), 2u);
    EXPECT_EQ(user.Lines("dialog: ").size(), 1u) << "no Delete Range dialog opened";
}

struct CountCase {
    int adds;
    int deletes;
    unsigned rangeCount;
    bool addEnabled;
    bool deleteEnabled;
};

void PrintTo(const CountCase& c, std::ostream* out) {
    *out << c.adds << " adds, " << c.deletes << " deletes";
}

class RangeButtons : public CriteriaRanges, public testing::WithParamInterface<CountCase> {};

TEST_P(RangeButtons, FollowTheRangeCountAndStayHidden) {
    const CountCase& c = GetParam();
    for (int i = 0; i < c.adds; ++i) {
        Add();
    }
    for (int i = 0; i < c.deletes; ++i) {
        // Range 1 exists at whatever count is left, so the same answer works for repeated deletes.
        DeleteRange("1");
    }
    Buttons buttons;
    ReadButtons(&buttons);
    user.Click(IDCANCEL);

    EXPECT_EQ(Run(), IDCANCEL);

    EXPECT_EQ(buttons.rangeCount, c.rangeCount);
    // Equal to the range count, so GetRowCount does not include a header row.
    EXPECT_EQ(buttons.gridRows, c.rangeCount);
    EXPECT_EQ(buttons.addEnabled, c.addEnabled);
    EXPECT_EQ(buttons.deleteEnabled, c.deleteEnabled);
    EXPECT_FALSE(buttons.addVisible);
    EXPECT_FALSE(buttons.deleteVisible);
}

// The table starts at five ranges. Three deletes leave 2, where Delete is disabled; five adds make
// 10, where Add is disabled. The sixth add calls the handler although its button is disabled, so
// the handler itself has to hold the limit.
INSTANTIATE_TEST_SUITE_P(Counts, RangeButtons,
                         testing::Values(CountCase{0, 0, 5, true, true},
                                         CountCase{0, 2, 3, true, true},
                                         CountCase{0, 3, 2, true, false},
                                         CountCase{4, 0, 9, true, true},
                                         CountCase{5, 0, 10, false, true},
                                         // An add at ten ranges changes nothing.
                                         CountCase{6, 0, 10, false, true}),
                         [](const auto& info) {
                             const auto& c = info.param;
                             return CaseName("Adds", c.adds, "Deletes", c.deletes);
                         });

TEST_F(CriteriaRanges, DeleteRangeDialogOffersOneToTheRangeCount) {
    // Raises the count to six before the dialog opens, so an upper bound of 6 shows that it
    // follows the table on screen and not the five stored ranges.
    Add();
    Delete();
    int lower = 0;
    int upper = 0;
    std::string shown;
    user.Do([&](CDialog& dialog) {
        // This step runs inside the nested dialog that Delete has opened, which is what makes the
        // cast valid.
        auto& deleteRange = static_cast<CDeleteRangeDlg&>(dialog);
        deleteRange.rangeSpin.GetRange(lower, upper);
        shown = deleteRange.rangeEdit.GetWindowText().str();
    });
    // The first Cancel closes Delete Range, the second the criteria dialog.
    user.Click(IDCANCEL).Click(IDCANCEL);

    EXPECT_EQ(Run(), IDCANCEL);

    EXPECT_EQ(user.Lines("dialog: "),
              (std::vector<std::string>{"Design Pressure Specifications", "Delete Range"}));
    EXPECT_EQ(lower, 1);
    EXPECT_EQ(upper, 6);
    EXPECT_EQ(shown, "1");
}

struct DeleteCase {
    const char* name;
    std::string typed; // empty: the Delete Range dialog is cancelled
    unsigned rangeCount;
    // "(none)" means V-1 has no such attribute of its own; an empty string means it was stored
    // blank.
    std::vector<std::string> upperLimits; // stored after OK
};

void PrintTo(const DeleteCase& c, std::ostream* out) {
    *out << c.name;
}

class DeleteAnswer : public CriteriaRanges, public testing::WithParamInterface<DeleteCase> {};

TEST_P(DeleteAnswer, RemovesTheChosenRangeOrNothing) {
    const DeleteCase& c = GetParam();
    if (c.typed.empty()) {
        Delete();
        user.Click(IDCANCEL);
    } else {
        DeleteRange(c.typed);
    }
    Buttons buttons;
    ReadButtons(&buttons);
    user.Click(IDOK);

    EXPECT_EQ(Run(), IDOK);

    EXPECT_EQ(buttons.rangeCount, c.rangeCount);
    // The count is stored on OK even when nothing was deleted, while the limits then stay
    // inherited.
    EXPECT_EQ(Own("V-1", "Number of Design Pressure Ranges"), std::to_string(c.rangeCount));
    std::vector<std::string> uppers;
    // Reads all five slots even when four ranges are left, to see that the freed slot was blanked.
    for (int range = 1; range <= 5; ++range) {
        uppers.push_back(
            Own("V-1", RangeAttributeName(CriteriaKind::Pressure, RangeColumn::Upper, range)));
    }
    EXPECT_EQ(uppers, c.upperLimits);
}

// The upper limits start as 15, 115, 215, 315 and a blank for the last range. Deleting range 3
// drops 215 and moves 315 into its slot. Deleting range 5 makes range 4 the last, so its 315
// becomes blank. The numbers 7 and 0 are accepted by the small dialog but match no range, so the
// table stays as it was.
INSTANTIATE_TEST_SUITE_P(
    Answers, DeleteAnswer,
    testing::Values(
        DeleteCase{"Cancelled", "", 5, {"(none)", "(none)", "(none)", "(none)", "(none)"}},
        DeleteCase{"OutsideTheTable", "7", 5, {"(none)", "(none)", "(none)", "(none)", "(none)"}},
        DeleteCase{"Zero", "0", 5, {"(none)", "(none)", "(none)", "(none)", "(none)"}},
        DeleteCase{"Middle", "3", 4, {"15.000000", "115.000000", "315.000000", "", ""}},
        DeleteCase{"Last", "5", 4, {"15.000000", "115.000000", "215.000000", "", ""}}),
    [](const testing::TestParamInfo<DeleteCase>& info) { return std::string(info.param.name); });

TEST_F(CriteriaRanges, AnAddedRangeIsStoredWithinTheFiveSlots) {
    Add();
    user.Click(IDOK);

    EXPECT_EQ(Run(), IDOK);

    EXPECT_EQ(Own("V-1", "Number of Design Pressure Ranges"), "6");
    EXPECT_EQ(Own("V-1", "DESIGN PRESSURE LOWER LIMIT RANGE 5"), "315.000000");
    // The range that used to be last gets an upper limit one above its lower limit of 315.
    EXPECT_EQ(Own("V-1", "DESIGN PRESSURE UPPER LIMIT RANGE 5"), "316.000000");
    // The stored count is 6 but no sixth slot is written, so the count can exceed the number of
    // stored ranges.
    EXPECT_EQ(Own("V-1", "DESIGN PRESSURE LOWER LIMIT RANGE 6"), "(none)");
}

} // namespace
