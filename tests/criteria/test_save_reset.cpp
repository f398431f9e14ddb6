// SPDX-License-Identifier: MIT
// Saving criteria on OK and resetting the object's own ranges.
#include <gtest/gtest.h>

#include <map>

#include "criteria/criteria_binding.h"
#include "criteria_test_support.h"
#include "dialogs/save_refusal.h"
#include "host/text/kv_inter_util.h"
#include "support/case_name.h"
#include "support/temp_store.h"

namespace {

// The text ShowOutcome is expected to record when the object of a save or a reset is not in the
// store.
constexpr const char* ObjectMessage = "Error obtaining object name. Please contact KORVEN.";

// Each lower limit repeats the upper limit before it. The blanks matter: B of range 2 and A of
// range 4 are blank parameters, which a full save replaces with a zero text, while the blank upper
// limit of range 5 is stored as it is.
const std::vector<RangeTexts> FiveRanges = {
    {"0", "15", "-100", "15"}, {"15", "115", "10", ""}, {"115", "215", "10", "0"},
    {"215", "315", "", "0"},   {"315", "", "10", "0"},
};

// V-1 is a child of Plant, so a value stored on Plant is seen on V-1 as inherited until V-1 has
// its own. The tests fill a binding's table, save or reset, and then compare what the store holds
// for the object itself.
class SaveCriteria : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(KvInterUtil_SetLocale("en_US", nullptr));
        store.AddObject("Plant");
        store.AddObject("V-1", DefaultScope, "Plant");
    }
    // One test switches the locale to de_DE. Restoring it here works even when a failed ASSERT
    // leaves the test body early, so later tests still read numbers in US form.
    void TearDown() override { KvInterUtil_SetLocale("en_US", nullptr); }

    // Each call gives a new binding with nothing loaded, so a second binding for the same object
    // shows what was stored and not what the first one still holds.
    CriteriaBinding Binding(CriteriaKind kind, const char* name = "V-1",
                            UnitsSystem units = English) {
        CriteriaBinding binding(kind);
        binding.objectRef.userInstance = 1;
        binding.objectRef.objectName = name;
        binding.unitsSystem = units;
        return binding;
    }

    // The attributes of the object itself, as name → stored text.
    std::map<std::string, std::string> OwnAttributes(const char* name = "V-1") {
        std::map<std::string, std::string> own;
        // SeenAll also lists what the object inherits. Without the filter below, values saved on
        // Plant would count as attributes of V-1.
        for (const KvSeenAttribute& seen : store.SeenAll(name)) {
            if (!seen.inherited) {
                own[seen.name] = seen.text;
            }
        }
        return own;
    }

    TempStore store;
    MessageRecorder recorder;
};

TEST_F(SaveCriteria, WithoutAnEditOnlyTheCountIsWritten) {
    // The three passes share one store. An attribute wrongly written in one pass would remain and
    // fail the comparisons of the later passes as well; the count is simply stored again as 5.
    for (CellOrigin origin : {CellOrigin::Local, CellOrigin::Inherited, CellOrigin::None}) {
        CriteriaBinding binding = Binding(CriteriaKind::Pressure);
        FillTable(binding.table, FiveRanges, origin);
        EXPECT_EQ(binding.SaveCriteria(), 1);
        EXPECT_EQ(OwnAttributes(),
                  (std::map<std::string, std::string>{{"Number of Design Pressure Ranges", "5"}}));
    }
}

struct FullSaveCase {
    CriteriaKind kind;
    UnitsSystem units;
    const char* baseUnits;
    // The text stored for a blank A or B cell: "0" for pressure and "0.0" for temperature.
    const char* blankParameter;
};

class FullSave : public SaveCriteria, public testing::WithParamInterface<FullSaveCase> {};

TEST_P(FullSave, OneEditedCellWritesCountBaseUnitsAndAllTwentyRangeAttributes) {
    const FullSaveCase& c = GetParam();
    CriteriaBinding binding = Binding(c.kind, "V-1", c.units);
    FillTable(binding.table, FiveRanges, CellOrigin::Local);
    // FillTable gives all cells the same origin, so the column is emptied and built again to mark
    // a single cell. Index 2 makes the upper limit of range 3 the only Edited cell among 20; the
    // other 19 stay Local.
    binding.table.upperLimits.RemoveAll();
    for (int i = 0; i < 5; ++i) {
        binding.table.upperLimits.AppendText(
            FiveRanges[i].upper.c_str(),
            static_cast<std::uint64_t>(i == 2 ? CellOrigin::Edited : CellOrigin::Local));
    }
    ASSERT_EQ(binding.SaveCriteria(), 1);

    const KindTraits& traits = KindTable(c.kind);
    // The map ends with 2 + 5 * 4 = 22 entries. Comparing whole maps catches an attribute too many
    // as well as a missing or wrong one.
    std::map<std::string, std::string> expected = {{traits.countAttribute, "5"},
                                                   {traits.baseUnitsAttribute, c.baseUnits}};
    for (int range = 1; range <= 5; ++range) {
        const RangeTexts& texts = FiveRanges[range - 1];
        expected[RangeAttributeName(c.kind, RangeColumn::Lower, range)] = texts.lower;
        expected[RangeAttributeName(c.kind, RangeColumn::Upper, range)] = texts.upper;
        // Only the parameters have a replacement for blank. A of range 4 becomes "0" or "0.0",
        // whereas the upper limit of range 5 is expected as "", which keeps that range open.
        expected[RangeAttributeName(c.kind, RangeColumn::ParamA, range)] =
            texts.a.empty() ? c.blankParameter : texts.a;
        expected[RangeAttributeName(c.kind, RangeColumn::ParamB, range)] =
            texts.b.empty() ? c.blankParameter : texts.b;
    }
    EXPECT_EQ(OwnAttributes(), expected);
}

// Units code 2 is expected to store KPA, so a code other than English and Metric is covered too.
INSTANTIATE_TEST_SUITE_P(
    KindsAndUnits, FullSave,
    testing::Values(FullSaveCase{CriteriaKind::Pressure, English, "PSIA", "0"},
                    FullSaveCase{CriteriaKind::Pressure, 2, "KPA", "0"},
                    FullSaveCase{CriteriaKind::Temperature, English, "DEG F", "0.0"},
                    FullSaveCase{CriteriaKind::Temperature, Metric, "DEG C", "0.0"}),
    [](const auto& info) {
        // The names must differ within the suite, which kind and units together ensure for these
        // four cases.
        const auto& c = info.param;
        return CaseName(c.kind, c.units);
    });

TEST_F(SaveCriteria, OwnValuesCountAsEdited) {
    CriteriaBinding binding = Binding(CriteriaKind::Pressure);
    FillTable(binding.table, FiveRanges, CellOrigin::Inherited);
    binding.table.paramB.RemoveAll();
    for (int i = 0; i < 5; ++i) {
        // Only B of range 5 is Own, the last cell of the last stored range; the other 19 are
        // Inherited. That one cell is enough to have all 22 attributes written.
        binding.table.paramB.AppendText(
            "1", static_cast<std::uint64_t>(i == 4 ? CellOrigin::Own : CellOrigin::Inherited));
    }
    binding.SaveCriteria();
    EXPECT_EQ(OwnAttributes().size(), 22u);
}

TEST_F(SaveCriteria, CellsAreStoredInUsForm) {
    ASSERT_TRUE(KvInterUtil_SetLocale("de_DE", nullptr));
    CriteriaBinding binding = Binding(CriteriaKind::Pressure);
    std::vector<RangeTexts> ranges = FiveRanges;
    // In de_DE the point groups thousands and the comma marks decimals, so "1.234,5" must be
    // stored as "1234.5" and "10,25" as "10.25". Stored text therefore does not depend on the
    // locale of the user who saved it.
    ranges[1] = {"15", "1.234,5", "10,25", "0"};
    ranges[2].lower = "1.234,5";
    FillTable(binding.table, ranges, CellOrigin::Edited);
    binding.SaveCriteria();
    EXPECT_EQ(OwnAttributes()["DESIGN PRESSURE UPPER LIMIT RANGE 2"], "1234.5");
    EXPECT_EQ(OwnAttributes()["DESIGN PRESSURE PARAMETER A RANGE 2"], "10.25");
}

TEST_F(SaveCriteria, DefaultRangesAreStoredAsShownAndLoadBackTheSame) {
    CriteriaBinding binding = Binding(CriteriaKind::Pressure);
    ASSERT_EQ(binding.LoadCriteria(), 1);
    // The object has no ranges at this point, so the load fills the table with defaults. Saving
    // them writes all 22 attributes although no cell was changed by the test.
    ASSERT_TRUE(binding.tableFromDefaults);
    const std::vector<RangeTexts> shown = TextsOf(binding.table);
    ASSERT_EQ(binding.SaveCriteria(), 1);
    EXPECT_EQ(OwnAttributes().size(), 22u);

    CriteriaBinding again = Binding(CriteriaKind::Pressure);
    ASSERT_EQ(again.LoadCriteria(), 1);
    // The ranges now come from the store, so the flag must be off. Both tables were filled by a
    // load, which lets their texts be compared directly.
    EXPECT_FALSE(again.tableFromDefaults);
    const std::vector<RangeTexts> loaded = TextsOf(again.table);
    ASSERT_EQ(loaded.size(), 5u);
    EXPECT_EQ(loaded[0].upper, shown[0].upper);
    EXPECT_EQ(loaded[2].lower, shown[2].lower);
    EXPECT_EQ(loaded[4].upper, "");
    EXPECT_EQ(loaded[0].a, "-100.000000");
}

TEST_F(SaveCriteria, ChangesTheOriginsDoNotMarkAreStoredWhenTheUserMadeThem) {
    CriteriaBinding binding = Binding(CriteriaKind::Pressure);
    FillTable(binding.table, FiveRanges, CellOrigin::Local);
    // With Local cells alone the save would write just the count, as
    // WithoutAnEditOnlyTheCountIsWritten shows. This flag makes it write everything without any
    // cell marked as edited.
    binding.rangesChangedByUser = true;
    binding.SaveCriteria();
    EXPECT_EQ(OwnAttributes().size(), 22u);
}

TEST_F(SaveCriteria, RangesTheTableDoesNotHaveAreStoredBlank) {
    CriteriaBinding binding = Binding(CriteriaKind::Temperature);
    // Two ranges are in the table, but all five slots are written: blank limits and "0.0"
    // parameters for ranges 3 to 5. Values from an earlier, longer table thus cannot remain behind
    // a count of 2.
    FillTable(binding.table, {{"-460", "50", "-100", "50"}, {"50", "", "0", "50"}},
              CellOrigin::Edited);
    ASSERT_EQ(binding.SaveCriteria(), 1);
    std::map<std::string, std::string> own = OwnAttributes();
    EXPECT_EQ(own["Number of Design Temperature Ranges"], "2");
    EXPECT_EQ(own["DESIGN TEMPERATURE LOWER LIMIT RANGE 3"], "");
    EXPECT_EQ(own["DESIGN TEMPERATURE UPPER LIMIT RANGE 5"], "");
    EXPECT_EQ(own["DESIGN TEMPERATURE PARAMETER A RANGE 4"], "0.0");
    EXPECT_EQ(own["DESIGN TEMPERATURE PARAMETER B RANGE 5"], "0.0");
    EXPECT_EQ(own.size(), 22u);
}

TEST_F(SaveCriteria, MoreRangesThanFiveStoreTheFirstFiveAndTheCount) {
    CriteriaBinding binding = Binding(CriteriaKind::Pressure);
    std::vector<RangeTexts> six = FiveRanges;
    // Range 5 is open in FiveRanges, so it is closed at 316, where the sixth range starts. The
    // stored count is 6, while range 6 itself gets no attributes.
    six[4].upper = "316";
    six.push_back({"316", "", "10", "0"});
    FillTable(binding.table, six, CellOrigin::Edited);
    binding.SaveCriteria();
    std::map<std::string, std::string> own = OwnAttributes();
    EXPECT_EQ(own["Number of Design Pressure Ranges"], "6");
    EXPECT_EQ(own["DESIGN PRESSURE UPPER LIMIT RANGE 5"], "316");
    EXPECT_EQ(own.count("DESIGN PRESSURE LOWER LIMIT RANGE 6"), 0u);
}

TEST_F(SaveCriteria, AnObjectThatIsNotStoredShowsTheMessageAndWritesNothing) {
    // SetUp adds no object of this name, so the save has nothing to write to and returns 0.
    CriteriaBinding binding = Binding(CriteriaKind::Pressure, "Gone");
    FillTable(binding.table, FiveRanges, CellOrigin::Edited);
    CriteriaOutcome outcome;
    EXPECT_EQ(binding.SaveCriteria(&outcome), 0);
    // The save shows nothing; the dialog's step shows what its outcome calls for.
    EXPECT_TRUE(recorder.messages.empty());
    EXPECT_EQ(outcome.kind, CriteriaOutcome::Kind::ObjectNotObtained);
    ShowOutcome(outcome);
    EXPECT_EQ(recorder.messages, std::vector<std::string>{ObjectMessage});
}

// The same set-up under a suite name of its own.
class ResetCriteria : public SaveCriteria {};

TEST_F(ResetCriteria, RemovesTheRangeAttributesWithTheirBaseUnitsAndKeepsTheCount) {
    CriteriaBinding binding = Binding(CriteriaKind::Temperature);
    FillTable(binding.table, FiveRanges, CellOrigin::Edited);
    binding.SaveCriteria();
    // An attribute of the same kind that belongs to no range. It makes 23 with the 22 of the save;
    // the reset removes 20 range attributes and the base units, and 2 remain.
    store.SetNumber("V-1", "Design Temperature - Increase", 20);
    ASSERT_EQ(OwnAttributes().size(), 23u);

    binding.ResetCriteria();
    EXPECT_EQ(OwnAttributes(),
              (std::map<std::string, std::string>{{"Number of Design Temperature Ranges", "5"},
                                                  {"Design Temperature - Increase", "20"}}));
    EXPECT_TRUE(recorder.messages.empty());
}

TEST_F(ResetCriteria, AfterResetTheAncestorsValuesShowAsInherited) {
    CriteriaBinding plant = Binding(CriteriaKind::Pressure, "Plant");
    FillTable(plant.table, FiveRanges, CellOrigin::Edited);
    plant.SaveCriteria();
    CriteriaBinding vessel = Binding(CriteriaKind::Pressure);
    // These values differ from those of Plant, so the result tells whose are shown: the upper
    // limit of range 2 is 3 on the vessel and 115 on Plant.
    FillTable(vessel.table,
              {{"1", "2", "3", "4"},
               {"2", "3", "4", "5"},
               {"3", "4", "5", "6"},
               {"4", "5", "6", "7"},
               {"5", "", "7", "8"}},
              CellOrigin::Edited);
    vessel.SaveCriteria();

    vessel.ResetCriteria();
    ASSERT_EQ(vessel.LoadCriteria(), 1);
    EXPECT_EQ(TextsOf(vessel.table)[1].upper, "115.000000");
    for (RangeColumn column : AllRangeColumns) {
        for (CellOrigin origin : OriginsOf(vessel.table, column)) {
            EXPECT_TRUE(origin == CellOrigin::Inherited || origin == CellOrigin::None);
        }
    }
    // The loop above would also accept a table whose cells all have the origin None, so one cell
    // is required to be Inherited.
    EXPECT_EQ(OriginsOf(vessel.table, RangeColumn::Lower)[0], CellOrigin::Inherited);
}

TEST_F(ResetCriteria, AnObjectThatIsNotStoredShowsTheMessageAndDeletesNothing) {
    CriteriaBinding binding = Binding(CriteriaKind::Pressure, "Gone");
    CriteriaOutcome outcome;
    binding.ResetCriteria(&outcome);
    EXPECT_TRUE(recorder.messages.empty());
    EXPECT_EQ(outcome.kind, CriteriaOutcome::Kind::ObjectNotObtained);
    ShowOutcome(outcome);
    EXPECT_EQ(recorder.messages, std::vector<std::string>{ObjectMessage});
}

// Only Edited and Own cells of ranges 1 to 5 count as edited.
struct EditedCase {
    int range; // 1-based
    RangeColumn column;
    CellOrigin origin;
    // The expected result of HasEditedCells, 1 or 0.
    int edited;
};

class HasEditedCells : public testing::TestWithParam<EditedCase> {};

TEST_P(HasEditedCells, FindsEditedOrOwnCellsInTheStoredSlots) {
    const EditedCase& c = GetParam();
    CriteriaBinding binding(CriteriaKind::Pressure);
    // Seven ranges are two more than can be stored, which allows cases with a marked cell in range
    // 6 or 7.
    std::vector<RangeTexts> ranges(7, RangeTexts{"1", "2", "3", "4"});
    FillTable(binding.table, ranges, CellOrigin::Local);
    // A reference into the binding's own table, so refilling the list changes what HasEditedCells
    // looks at.
    CStrList& list = binding.table.Column(c.column);
    CStrList replaced;
    for (int i = 0; i < 7; ++i) {
        replaced.AppendText(
            "1", static_cast<std::uint64_t>(i == c.range - 1 ? c.origin : CellOrigin::Local));
    }
    list.RemoveAll();
    for (int i = 0; i < 7; ++i) {
        std::uint64_t data = 0;
        // The origin travels as the number beside the text; GetTextAt returns the text and puts
        // that number into data, and both must be copied for the mark to survive.
        const char* text = replaced.GetTextAt(i, &data);
        list.AppendText(text, data);
    }
    EXPECT_EQ(binding.HasEditedCells(), c.edited);
}

// Ranges 5 and 6 test the border: an Own cell in range 5 counts, while an Edited cell in range 6
// does not.
INSTANTIATE_TEST_SUITE_P(Origins, HasEditedCells,
                         testing::Values(EditedCase{1, RangeColumn::Lower, CellOrigin::Edited, 1},
                                         EditedCase{5, RangeColumn::ParamB, CellOrigin::Own, 1},
                                         EditedCase{3, RangeColumn::Upper, CellOrigin::Inherited,
                                                    0},
                                         EditedCase{3, RangeColumn::ParamA, CellOrigin::None, 0},
                                         EditedCase{6, RangeColumn::Lower, CellOrigin::Edited, 0},
                                         EditedCase{7, RangeColumn::ParamA, CellOrigin::Own, 0}),
                         [](const auto& info) {
                             const auto& c = info.param;
                             return CaseName(c.range, c.column, c.origin);
                         });

} // namespace
