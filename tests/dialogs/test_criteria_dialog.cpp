// SPDX-License-Identifier: MIT
// The criteria dialogs: what they open with, Reset's button, the units service, OK,
// Cancel and Reset against the store, the emptied-cell save, an object without a name
// and a host without a window system.
#include <gtest/gtest.h>

#include "dialog_test_support.h"
#include "dialogs/design_criteria_dlg.h"
#include "dialogs/dialog_ids.h"
#include "host/units/unit32.h"
#include "support/case_name.h"

namespace {

using Attributes = std::map<std::string, std::string>;

// A dialog of either kind, as the tests drive it.
template <CriteriaKind Kind>
int RunDialog(const char* object, UnitsSystem units = English, int resetHidden = 0) {
    CDesignCriteriaDlg<Kind> dialog(CkvString(object), 1, units, CkvString(), nullptr);
    // Set before DoModal, so that the steps run in the loop find the button in the state asked
    // for.
    dialog.SetResetHidden(resetHidden);
    return dialog.DoModal();
}

// The kind is a template argument of the dialog, so a kind known only at run time has to pick one
// of the two instantiations here.
int RunDialog(CriteriaKind kind, const char* object, UnitsSystem units = English,
              int resetHidden = 0) {
    return kind == CriteriaKind::Pressure
               ? RunDialog<CriteriaKind::Pressure>(object, units, resetHidden)
               : RunDialog<CriteriaKind::Temperature>(object, units, resetHidden);
}

const char* KindName(CriteriaKind kind) {
    return kind == CriteriaKind::Pressure ? "Pressure" : "Temperature";
}

// A vessel V-1 below a plant, and steps that read what the dialog shows.
class CriteriaDialogTest : public DialogTest {
protected:
    CriteriaDialogTest() {
        // Plant must exist before V-1 names it as its parent. Ranges stored on Plant then reach
        // V-1 by inheritance, while OwnAttributes("V-1") does not list them.
        store.AddObject("Plant");
        store.AddObject("V-1", DefaultScope, "Plant");
    }
    CriteriaKind Kind() const { return kind; }
    const KindTraits& Traits() const { return KindTable(Kind()); }
    std::string RangeName(RangeColumn column, int range) const {
        return RangeAttributeName(Kind(), column, range);
    }
    // A step that reads the Reset button's state.
    void ReadResetButton(bool* visible, bool* enabled) {
        // The step is only queued here and runs inside DoModal, so both targets must outlive
        // RunDialog. A failed ASSERT leaves just the lambda, with the targets unchanged.
        user.Do([visible, enabled](CDialog& dialog) {
            const CWnd* reset = dialog.GetDlgItem(ResetButtonId);
            ASSERT_NE(reset, nullptr);
            *visible = reset->IsWindowVisible();
            *enabled = reset->IsWindowEnabled();
        });
    }
    // A step that reads the grid's rows.
    void ReadRows(GridRows* rows) {
        // Copies the texts while the dialog is open; RunDialog's dialog, and its grid with it, is
        // gone by the time a test looks at the rows.
        user.Do([rows](CDialog& dialog) {
            const CGXGridCore* grid = DialogGrid(dialog);
            ASSERT_NE(grid, nullptr);
            *rows = RowsOf(*grid);
        });
    }
    // A step that notes whether the dialog is still open.
    void ReadOpen(bool* open) {
        // Queued after a click on OK, this tells whether OK ended the dialog. Callers start the
        // target at false, so a step that never runs cannot pass for an open dialog.
        user.Do([open](CDialog& dialog) { *open = !dialog.HasEnded(); });
    }

    // Replaced in SetUp by fixtures that take a kind as parameter; the others keep Pressure or
    // name the kind in each call.
    CriteriaKind kind = CriteriaKind::Pressure;
};

class CriteriaDialog : public CriteriaDialogTest, public testing::WithParamInterface<CriteriaKind> {
protected:
    // SetUp runs after the constructors and before the test body, so Kind() and Traits() give the
    // parameter's kind throughout the body.
    void SetUp() override { kind = GetParam(); }
};

TEST_P(CriteriaDialog, OpensWithItsCaptionAndTheObjectsRangesShownInTheGrid) {
    StoreCriteria("Plant", Kind(), StoredFiveRanges());
    GridRows rows;
    ReadRows(&rows);
    user.Click(IDCANCEL);

    EXPECT_EQ(RunDialog(Kind(), "V-1"), IDCANCEL);

    EXPECT_EQ(user.Lines("dialog: "), std::vector<std::string>{Traits().caption});
    ASSERT_EQ(rows.size(), 5u);
    // Index 2 is range 3. The stored numbers come back with six decimals: 115 is shown as
    // 115.000000.
    EXPECT_EQ(rows[2],
              (std::vector<std::string>{"115.000000", "215.000000", "10.000000", "1.000000"}));
    // Range 5 has no stored upper limit, and its cell is empty rather than zero.
    EXPECT_EQ(rows[4][1], "");
    EXPECT_TRUE(user.Messages().empty());
}

struct ResetCase {
    int resetHidden;
    bool visible;
    bool enabled;
};

// A suite name of its own; gtest does not pass on the base suite's parameters, so it has its own
// instantiation at the end.
class ResetButton : public CriteriaDialog {};

TEST_P(ResetButton, IsHiddenWhenAskedAndOtherwiseOffered) {
    // Both 1 and 5 hide the button: any nonzero value counts, not just 1.
    const ResetCase cases[] = {{1, false, false}, {0, true, true}, {5, false, false}};
    for (const ResetCase& c : cases) {
        // Starting from the opposite of what is expected makes the test fail if the reading step
        // never runs.
        bool visible = !c.visible;
        bool enabled = !c.enabled;
        ReadResetButton(&visible, &enabled);
        user.Click(IDCANCEL);
        RunDialog(Kind(), "V-1", English, c.resetHidden);
        EXPECT_EQ(visible, c.visible) << "resetHidden " << c.resetHidden;
        EXPECT_EQ(enabled, c.enabled) << "resetHidden " << c.resetHidden;
    }
}

struct UnitsCase {
    UnitsSystem units;
    bool metric;
};

class UnitsOfTheGrid : public CriteriaDialog {};

TEST_P(UnitsOfTheGrid, AnyNonzeroUnitsCodeGivesTheMetricTextsAndLowestValue) {
    for (const UnitsCase c :
         {UnitsCase{0, false}, UnitsCase{1, true}, UnitsCase{2, true}, UnitsCase{-1, true}}) {
        // Neither dialog is opened: the grid and its units must be ready as soon as the
        // constructor returns.
        CDesignCriteriaDlg<CriteriaKind::Pressure> pressure(CkvString("V-1"), 1, c.units,
                                                            CkvString(), nullptr);
        CDesignCriteriaDlg<CriteriaKind::Temperature> temperature(CkvString("V-1"), 1, c.units,
                                                                  CkvString(), nullptr);
        CDesignGrid* grid =
            Kind() == CriteriaKind::Pressure ? pressure.GetGrid() : temperature.GetGrid();
        ASSERT_NE(grid, nullptr);
        EXPECT_STREQ(grid->unitsText.Text(),
                     c.metric ? Traits().unitsMetric : Traits().unitsEnglish)
            << "units " << c.units;
        EXPECT_DOUBLE_EQ(grid->minimumValue,
                         c.metric ? Traits().lowestMetric : Traits().lowestEnglish);
        // Nothing is stored in this test, so the five ranges are the defaults.
        EXPECT_EQ(grid->rangeCount, 5u);
    }
}

struct UnitsServiceCase {
    bool openBefore;
    bool openWhileShown;
    bool openAfter;
};

void PrintTo(const UnitsServiceCase& c, std::ostream* out) {
    *out << (c.openBefore ? "open before" : "closed before");
}

class UnitsService : public CriteriaDialogTest,
                     public testing::WithParamInterface<UnitsServiceCase> {
protected:
    // The service's state outlives a test, and the case that opens it beforehand expects it to be
    // still open at the end of the body.
    ~UnitsService() override {
        if (units_is_open()) {
            units_close();
        }
    }
};

TEST_P(UnitsService, IsClosedOnlyByTheDialogThatOpenedIt) {
    const UnitsServiceCase& c = GetParam();
    // Closes what an earlier test may have left open, so that openBefore alone decides the
    // starting state.
    if (units_is_open()) {
        units_close();
    }
    if (c.openBefore) {
        units_open();
    }
    {
        // The inner block ends the dialog's life before the last check, since the service is
        // released by the dialog's destruction.
        CDesignPresDlg dialog(CkvString("V-1"), 1, English, CkvString(), nullptr);
        EXPECT_EQ(units_is_open() != 0, c.openWhileShown);
        EXPECT_EQ(dialog.OpenedUnitsService(), !c.openBefore);
        user.Click(IDCANCEL);
        dialog.DoModal();
        // Ending the modal loop must not close the service; the dialog object still exists here.
        EXPECT_EQ(units_is_open() != 0, c.openWhileShown);
    }
    EXPECT_EQ(units_is_open() != 0, c.openAfter);
}

INSTANTIATE_TEST_SUITE_P(OpenOrNot, UnitsService,
                         testing::Values(UnitsServiceCase{true, true, true},
                                         UnitsServiceCase{false, true, false}),
                         [](const auto& info) {
                             const auto& c = info.param;
                             return CaseName(c.openBefore ? "OpenBefore" : "ClosedBefore",
                                             c.openAfter ? "OpenAfter" : "ClosedAfter");
                         });

TEST_P(CriteriaDialog, OkWithARefusedCellDoesNothingAndStoresNothing) {
    StoreCriteria("Plant", Kind(), StoredFiveRanges());
    bool open = false;
    // Type leaves the cell in edit without committing, so the click on OK is what first meets the
    // text "abc".
    user.Type(3, 3, "abc").Click(IDOK);
    ReadOpen(&open);
    user.Escape().Click(IDCANCEL);

    EXPECT_EQ(RunDialog(Kind(), "V-1"), IDCANCEL);

    EXPECT_TRUE(open);
    EXPECT_EQ(user.Lines("warning: ").size(), 1u);
    EXPECT_EQ(OwnAttributes("V-1"), Attributes{});
}

TEST_P(CriteriaDialog, AValidationErrorKeepsTheDialogOpenAndWritesNothing) {
    StoreCriteria("Plant", Kind(), StoredFiveRanges());
    bool open = false;
    // Range 2 runs from 15 to 115; an upper limit of 10 falls below its lower limit. The cell
    // accepts the number, and the check comes at OK.
    user.Edit(2, 2, "10").Click(IDOK);
    ReadOpen(&open);
    user.Click(IDCANCEL);

    EXPECT_EQ(RunDialog(Kind(), "V-1"), IDCANCEL);

    EXPECT_TRUE(open);
    EXPECT_EQ(user.Messages(),
              std::vector<std::string>{
                  "ERROR! Range 2 Lower Limit is Greater than the Upper Limit. Please correct."});
    EXPECT_EQ(OwnAttributes("V-1"), Attributes{});
}

TEST_P(CriteriaDialog, AValidationErrorCorrectedLetsOkStore) {
    StoreCriteria("Plant", Kind(), StoredFiveRanges());
    // The first OK is refused and the dialog stays open, so the second edit corrects the same
    // table: 100 lies above range 2's lower limit of 15.
    user.Edit(2, 2, "10").Click(IDOK).Edit(2, 2, "100").Click(IDOK);

    EXPECT_EQ(RunDialog(Kind(), "V-1"), IDOK);

    EXPECT_EQ(Own("V-1", RangeName(RangeColumn::Upper, 2)), "100");
    // Range 3 begins where range 2 ends, so its lower limit moved from 115 to 100 without being
    // edited.
    EXPECT_EQ(Own("V-1", RangeName(RangeColumn::Lower, 3)), "100");
}

TEST_P(CriteriaDialog, CancelStoresNothing) {
    StoreCriteria("Plant", Kind(), StoredFiveRanges());
    // Edit commits the value to the grid, so this shows that a committed cell still does not reach
    // the store without OK.
    user.Edit(3, 1, "150").Click(IDCANCEL);

    EXPECT_EQ(RunDialog(Kind(), "V-1"), IDCANCEL);

    EXPECT_EQ(OwnAttributes("V-1"), Attributes{});
}

TEST_P(CriteriaDialog, EscapeEndsLikeCancel) {
    // The edit is already committed, so Escape goes to the dialog and not to a cell being edited.
    user.Edit(3, 1, "150").Escape();

    EXPECT_EQ(RunDialog(Kind(), "V-1"), IDCANCEL);

    EXPECT_EQ(OwnAttributes("V-1"), Attributes{});
}

TEST_P(CriteriaDialog, AnEditedLimitStoresCountBaseUnitsAndAllTwentyRangeAttributes) {
    StoreCriteria("Plant", Kind(), StoredFiveRanges());
    user.Edit(3, 1, "150").Click(IDOK);

    EXPECT_EQ(RunDialog(Kind(), "V-1"), IDOK);

    const Attributes own = OwnAttributes("V-1");
    // Five ranges of four columns make 20, plus the count and the base units.
    EXPECT_EQ(own.size(), 22u);
    EXPECT_EQ(own.at(Traits().countAttribute), "5");
    EXPECT_EQ(own.at(Traits().baseUnitsAttribute), Traits().unitsEnglish);
    EXPECT_EQ(own.at(RangeName(RangeColumn::Lower, 3)), "150");
    // The neighbour follows the edit: range 2's upper limit goes from 115 to 150 along with range
    // 3's lower limit.
    EXPECT_EQ(own.at(RangeName(RangeColumn::Upper, 2)), "150");
    // An untouched cell is stored with the six decimals it is shown with, an edited one as the
    // user typed it.
    EXPECT_EQ(own.at(RangeName(RangeColumn::Upper, 3)), "215.000000");
    // The open upper limit is stored as an attribute with an empty text; at() would throw if it
    // were missing.
    EXPECT_EQ(own.at(RangeName(RangeColumn::Upper, 5)), "");
    EXPECT_TRUE(user.Messages().empty());
}

TEST_P(CriteriaDialog, OkWithoutAnyChangeStoresOnlyTheCountOverInheritedRanges) {
    StoreCriteria("Plant", Kind(), StoredFiveRanges());
    user.Click(IDOK);

    EXPECT_EQ(RunDialog(Kind(), "V-1"), IDOK);

    // The ranges stay inherited: V-1 gets no copies that would hide later changes on Plant.
    EXPECT_EQ(OwnAttributes("V-1"), (Attributes{{Traits().countAttribute, "5"}}));
}

// An emptied parameter is marked Local, not Edited: OK must still store what the user
// confirmed, the blank parameter as the kind's zero.
struct EmptiedParameterCase {
    const char* rangesOn; // the object that holds the stored ranges
    ROWCOL col;
    const char* warning;
};

void PrintTo(const EmptiedParameterCase& c, std::ostream* out) {
    *out << "ranges on " << c.rangesOn << ", column " << c.col;
}

class EmptiedParameter : public CriteriaDialogTest,
                         public testing::WithParamInterface<EmptiedParameterCase> {};

TEST_P(EmptiedParameter, IsStoredAsZeroAfterTheWarning) {
    const EmptiedParameterCase& c = GetParam();
    // Both kinds run on the same V-1, each under its own attribute names, so the first round does
    // not disturb the second.
    for (const CriteriaKind kind : {CriteriaKind::Pressure, CriteriaKind::Temperature}) {
        SCOPED_TRACE(KindName(kind));
        StoreCriteria(c.rangesOn, kind, StoredFiveRanges());
        // The driver's log grows over both rounds; only the messages after this point belong to
        // the current one.
        const std::size_t shownBefore = user.Messages().size();
        user.Edit(2, c.col, "").Click(IDOK);

        EXPECT_EQ(RunDialog(kind, "V-1"), IDOK);

        const std::vector<std::string> messages = user.Messages();
        EXPECT_EQ(std::vector<std::string>(messages.begin() + shownBefore, messages.end()),
                  std::vector<std::string>{c.warning});
        // Columns 3 and 4 of the grid hold parameters A and B.
        const RangeColumn column = c.col == 3 ? RangeColumn::ParamA : RangeColumn::ParamB;
        EXPECT_EQ(Own("V-1", RangeAttributeName(kind, column, 2)),
                  KindTable(kind).blankParameterText);
        // OK without changes over inherited ranges leaves this attribute out, so its presence
        // shows that the whole table was stored, not just the count.
        EXPECT_EQ(Own("V-1", KindTable(kind).baseUnitsAttribute), KindTable(kind).unitsEnglish);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, EmptiedParameter,
    testing::Values(EmptiedParameterCase{"Plant", 3,
                                         "WARNING! Parameter A for Range 2 is blank and will be "
                                         "set to 0."},
                    EmptiedParameterCase{"Plant", 4,
                                         "WARNING! Parameter B for Range 2 is blank and will be "
                                         "set to 0."},
                    EmptiedParameterCase{"V-1", 3,
                                         "WARNING! Parameter A for Range 2 is blank and will be "
                                         "set to 0."}),
    [](const auto& info) {
        const auto& c = info.param;
        return CaseName(c.rangesOn, c.col);
    });

TEST_P(CriteriaDialog, ResetRemovesTheOwnRangesAtOnceAndShowsTheInheritedOnes) {
    std::vector<StoredRange> inherited = StoredFiveRanges();
    std::vector<StoredRange> own = StoredFiveRanges();
    // Differs from Plant's 10, so that the grid tells own ranges from inherited ones.
    own[1].paramA = "25";
    StoreCriteria("Plant", Kind(), inherited);
    StoreCriteria("V-1", Kind(), own);
    GridRows before;
    GridRows after;
    Attributes ownAfterReset;
    ReadRows(&before);
    user.Click(ResetButtonId);
    ReadRows(&after);
    // Reads the store while the dialog is still open, which shows that Reset removes the
    // attributes without waiting for OK.
    user.Do([&](CDialog& /*dialog*/) { ownAfterReset = OwnAttributes("V-1"); });
    user.Click(IDCANCEL);

    EXPECT_EQ(RunDialog(Kind(), "V-1"), IDCANCEL);

    // Indices count from zero: row 1, column 2 is parameter A of range 2.
    EXPECT_EQ(before.at(1).at(2), "25.000000");
    EXPECT_EQ(after.at(1).at(2), "10.000000");
    EXPECT_EQ(ownAfterReset, (Attributes{{Traits().countAttribute, "5"}}));
    // Cancel after Reset: the removed attributes stay removed.
    EXPECT_EQ(OwnAttributes("V-1"), (Attributes{{Traits().countAttribute, "5"}}));
}

TEST_P(CriteriaDialog, ResetAfterAnAddedRangeShowsTheFiveStoredRangesAgain) {
    StoreCriteria("Plant", Kind(), StoredFiveRanges());
    GridRows after;
    user.Do([this](CDialog& dialog) {
        // The step receives a plain CDialog, so the cast must match the kind that RunDialog
        // opened.
        if (Kind() == CriteriaKind::Pressure) {
            static_cast<CDesignPresDlg&>(dialog).OnAdd();
        } else {
            static_cast<CDesignTempDlg&>(dialog).OnAdd();
        }
    });
    // Reset brings back the stored table, so the OK that follows stores a count of 5 and not 6.
    user.Click(ResetButtonId);
    ReadRows(&after);
    user.Click(IDOK);

    EXPECT_EQ(RunDialog(Kind(), "V-1"), IDOK);

    EXPECT_EQ(after.size(), 5u);
    EXPECT_EQ(Own("V-1", Traits().countAttribute), "5");
}

TEST_P(CriteriaDialog, DefaultRangesAreStoredByOkAsTheyAreShown) {
    GridRows shown;
    ReadRows(&shown);
    user.Click(IDOK);

    EXPECT_EQ(RunDialog(Kind(), "V-1"), IDOK);

    ASSERT_EQ(shown.size(), 5u);
    // With nothing to inherit, OK stores the full table even though no cell was edited, unlike the
    // case of inherited ranges, where only the count is written.
    EXPECT_EQ(OwnAttributes("V-1").size(), 22u);
    EXPECT_EQ(Own("V-1", RangeName(RangeColumn::Upper, 1)), shown[0][1]);
}

TEST_P(CriteriaDialog, AMissingObjectIsReportedAndTheDialogStillOpens) {
    user.Click(IDCANCEL);

    EXPECT_EQ(RunDialog(Kind(), "No such vessel"), IDCANCEL);

    // The caption line is logged only if the dialog opened, although the store has no such object.
    EXPECT_EQ(user.Lines("dialog: "), std::vector<std::string>{Traits().caption});
}

TEST_P(CriteriaDialog, WithoutAnObjectNameThereIsNoGridAndNothingIsStored) {
    // Starts with the service closed, so that the check in the loop shows whether this dialog
    // opened it.
    if (units_is_open()) {
        units_close();
    }
    // Without a name there is nothing to validate or store, so OK must end the dialog just as
    // Cancel does.
    for (const int ending : {IDOK, IDCANCEL}) {
        bool hasGrid = true;
        bool resetVisible = false;
        bool resetEnabled = true;
        user.Do([&](CDialog& dialog) { hasGrid = DialogGrid(dialog) != nullptr; });
        ReadResetButton(&resetVisible, &resetEnabled);
        // Reset and Print are both tried before the ending; the checks after the loop expect no
        // notice and no message from either.
        user.Click(ResetButtonId).Click(PrintButtonId).Click(ending);

        EXPECT_EQ(RunDialog(Kind(), ""), ending);

        EXPECT_FALSE(hasGrid);
        EXPECT_TRUE(resetVisible);
        EXPECT_FALSE(resetEnabled);
        EXPECT_FALSE(units_is_open());
    }
    EXPECT_TRUE(user.Lines("notice: ").empty());
    EXPECT_TRUE(user.Messages().empty());
    EXPECT_EQ(OwnAttributes("V-1"), Attributes{});
}

TEST_P(CriteriaDialog, WithoutAWindowSystemDoModalGivesMinusOneAndStoresNothing) {
    StoreCriteria("Plant", Kind(), StoredFiveRanges());
    // Takes away the driver that the fixture installed, so DoModal has nothing to run its loop.
    AfxSetWindowSystem(nullptr);
    const int result = RunDialog(Kind(), "V-1");
    // Put back before the checks, so that the driver is the window system again when the fixture
    // is destroyed.
    AfxSetWindowSystem(&user);

    EXPECT_EQ(result, -1);
    EXPECT_EQ(OwnAttributes("V-1"), Attributes{});
}

TEST_P(CriteriaDialog, ADialogNeverOpenedReleasesItsGrid) {
    // Run under the sanitizers: a grid released twice, or never, is reported there.
    CDesignPresDlg pressure(CkvString("V-1"), 1, English, CkvString(), nullptr);
    // Both dialogs are destroyed at the end of the body without DoModal, so the release of the
    // grids rests on their destructors alone.
    CDesignTempDlg temperature(CkvString("V-1"), 1, Metric, CkvString(), nullptr);
    EXPECT_NE(pressure.GetGrid(), nullptr);
    EXPECT_NE(temperature.GetGrid(), nullptr);
}

const auto BothKinds = testing::Values(CriteriaKind::Pressure, CriteriaKind::Temperature);
// The returned text becomes the last part of the test's name, where gtest accepts only letters,
// digits and underscores.
const auto KindNamer = [](const testing::TestParamInfo<CriteriaKind>& info) {
    return std::string(KindName(info.param));
};

INSTANTIATE_TEST_SUITE_P(Kinds, CriteriaDialog, BothKinds, KindNamer);
INSTANTIATE_TEST_SUITE_P(Kinds, ResetButton, BothKinds, KindNamer);
INSTANTIATE_TEST_SUITE_P(Kinds, UnitsOfTheGrid, BothKinds, KindNamer);

} // namespace

namespace {

// Built on DialogTest directly, so the store starts without Plant and V-1 and the test adds its
// own object.
class WideUserInstance : public DialogTest {};

// A host's unsigned long user instance is kept whole: one above 32 bits must not name
// the object of the user whose number it would be cut down to.
TEST_F(WideUserInstance, NamesNoOtherUsersObject) {
    store.AddObject("V-1");
    StoreCriteria("V-1", CriteriaKind::Pressure, StoredFiveRanges());
    // Cut down to 32 bits, 2^32 + 1 would be 1, the user instance the other tests open V-1 with.
    // The shift needs an unsigned long of more than 32 bits.
    const unsigned long wide = (1ul << 32) + 1;
    CDesignPresDlg dialog(CkvString("V-1"), wide, English, CkvString());
    EXPECT_EQ(dialog.GetBinding().objectRef.userInstance, wide);
    // V-1's stored ranges were not found for this user instance, so the table holds the defaults.
    EXPECT_TRUE(dialog.GetBinding().tableFromDefaults);
}

} // namespace
