// SPDX-License-Identifier: MIT
// Loading criteria from the object store: stored ranges with their origins, blanks, the
// locale's form, and the object-not-obtained message.
#include <gtest/gtest.h>

#include "criteria/criteria_binding.h"
#include "criteria_test_support.h"
#include "dialogs/save_refusal.h"
#include "host/text/kv_inter_util.h"
#include "support/temp_store.h"

namespace {

// Fills a temporary store, loads a binding from it and reads back the table's texts and cell
// origins. StoreRange writes the four cells of one range as texts under their attribute names, and
// Binding prepares the kind, object name and units. A successful load returns 1; a failed one
// returns 0 and reports through its outcome, which ShowOutcome then turns into a message that the
// recorder keeps.
class LoadCriteria : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(KvInterUtil_SetLocale("en_US", nullptr)); }

    CriteriaBinding Binding(CriteriaKind kind, const char* name, UnitsSystem units = English) {
        CriteriaBinding binding(kind);
        binding.objectRef.userInstance = 1;
        binding.objectRef.objectName = name;
        binding.unitsSystem = units;
        return binding;
    }

    void StoreRange(const char* object, CriteriaKind kind, int range, const RangeTexts& texts) {
        // The order must follow the numeric values of RangeColumn, which index this array below.
        // The pointers stay good for the whole call because texts outlives it.
        const char* values[] = {texts.lower.c_str(), texts.upper.c_str(), texts.a.c_str(),
                                texts.b.c_str()};
        for (RangeColumn column : AllRangeColumns) {
            store.SetText(object, RangeAttributeName(kind, column, range),
                          values[static_cast<int>(column)]);
        }
    }

    TempStore store;
    // Installs itself as the window system for as long as the fixture lives, so each test starts
    // with an empty list of messages.
    MessageRecorder recorder;
};

TEST_F(LoadCriteria, OwnValuesAreMarkedOwnAndInheritedOnesInherited) {
    store.AddObject("Plant");
    store.AddObject("V-1", DefaultScope, "Plant");
    // V-1 gets no count of its own, so the load works from the one inherited from Plant.
    store.SetNumber("Plant", "Number of Design Pressure Ranges", 5);
    for (int range = 1; range <= 5; ++range) {
        // A different value in each column makes swapped columns show.
        StoreRange("Plant", CriteriaKind::Pressure, range, {"1", "2", "3", "4"});
    }
    StoreRange("V-1", CriteriaKind::Pressure, 2, {"15", "115", "10", "0"});

    CriteriaBinding binding = Binding(CriteriaKind::Pressure, "V-1");
    // A fatal check, since the lines below index rows that a failed load would not have made.
    ASSERT_EQ(binding.LoadCriteria(), 1);

    ASSERT_EQ(binding.table.rangeCount, 5u);
    const std::vector<RangeTexts> texts = TextsOf(binding.table);
    ASSERT_EQ(texts.size(), 5u);
    EXPECT_EQ(texts[0], (RangeTexts{"1.000000", "2.000000", "3.000000", "4.000000"}));
    EXPECT_EQ(texts[1], (RangeTexts{"15.000000", "115.000000", "10.000000", "0.000000"}));
    for (RangeColumn column : AllRangeColumns) {
        const std::vector<CellOrigin> origins = OriginsOf(binding.table, column);
        // Ranges 1 and 5 have cells only on Plant. Range 2 has them on both objects, and there the
        // object's own value wins.
        EXPECT_EQ(origins[0], CellOrigin::Inherited);
        EXPECT_EQ(origins[1], CellOrigin::Own);
        EXPECT_EQ(origins[4], CellOrigin::Inherited);
    }
    EXPECT_FALSE(binding.tableFromDefaults);
    EXPECT_TRUE(recorder.messages.empty());
}

TEST_F(LoadCriteria, CountWithoutRangesGivesFiveBlankRangesWithOriginNone) {
    store.AddObject("V-1");
    // A count of 7 shows that its presence matters here and not its size, as five rows come out.
    store.SetNumber("V-1", "Number of Design Pressure Ranges", 7);
    CriteriaBinding binding = Binding(CriteriaKind::Pressure, "V-1");
    ASSERT_EQ(binding.LoadCriteria(), 1);
    EXPECT_EQ(binding.table.rangeCount, 5u);
    EXPECT_EQ(TextsOf(binding.table), std::vector<RangeTexts>(5, RangeTexts{}));
    for (RangeColumn column : AllRangeColumns) {
        EXPECT_EQ(OriginsOf(binding.table, column), std::vector<CellOrigin>(5, CellOrigin::None));
    }
}

TEST_F(LoadCriteria, CountOfTwoStillReadsRangesOneToFive) {
    store.AddObject("V-1");
    store.SetText("V-1", "Number of Design Pressure Ranges", "2");
    store.SetText("V-1", "DESIGN PRESSURE LOWER LIMIT RANGE 5", "400");
    CriteriaBinding binding = Binding(CriteriaKind::Pressure, "V-1");
    ASSERT_EQ(binding.LoadCriteria(), 1);
    EXPECT_EQ(TextsOf(binding.table)[4].lower, "400.000000");
}

TEST_F(LoadCriteria, ValuesThatAreNotNumbersLoadAsBlanks) {
    store.AddObject("V-1");
    store.SetNumber("V-1", "Number of Design Pressure Ranges", 5);
    store.SetText("V-1", "DESIGN PRESSURE LOWER LIMIT RANGE 1", "abc");
    store.SetText("V-1", "DESIGN PRESSURE UPPER LIMIT RANGE 1", "");
    store.SetText("V-1", "DESIGN PRESSURE PARAMETER A RANGE 1", "-100");
    CriteriaBinding binding = Binding(CriteriaKind::Pressure, "V-1");
    ASSERT_EQ(binding.LoadCriteria(), 1);
    // A text that is no number, an empty one and a missing one all give a blank. The abc is stored
    // on V-1 itself, yet its origin is None, while the -100 beside it is marked Own.
    EXPECT_EQ(TextsOf(binding.table)[0], (RangeTexts{"", "", "-100.000000", ""}));
    EXPECT_EQ(OriginsOf(binding.table, RangeColumn::Lower)[0], CellOrigin::None);
    EXPECT_EQ(OriginsOf(binding.table, RangeColumn::ParamA)[0], CellOrigin::Own);
}

TEST_F(LoadCriteria, LoadedTextsFollowTheLocale) {
    ASSERT_TRUE(KvInterUtil_SetLocale("de_DE", nullptr));
    store.AddObject("V-1");
    store.SetNumber("V-1", "Number of Design Pressure Ranges", 5);
    // Stored with a point although de_DE is in force: the number is still read as 12.5, and only
    // the loaded text takes the comma.
    store.SetText("V-1", "DESIGN PRESSURE LOWER LIMIT RANGE 2", "12.5");
    CriteriaBinding binding = Binding(CriteriaKind::Pressure, "V-1");
    ASSERT_EQ(binding.LoadCriteria(), 1);
    EXPECT_EQ(TextsOf(binding.table)[1].lower, "12,500000");
    KvInterUtil_SetLocale("en_US", nullptr);
}

TEST_F(LoadCriteria, ObjectNotObtainedShowsTheMessageAndLeavesTheTable) {
    CriteriaBinding binding = Binding(CriteriaKind::Pressure, "");
    // This one cell would be lost if the failed load cleared or refilled the table.
    binding.table.lowerLimits.AppendText("kept", 0);
    CriteriaOutcome outcome;
    EXPECT_EQ(binding.LoadCriteria(&outcome), 0);
    // The load shows nothing; the dialog's step shows what its outcome calls for.
    EXPECT_TRUE(recorder.messages.empty());
    EXPECT_EQ(outcome.kind, CriteriaOutcome::Kind::ObjectNotObtained);
    ShowOutcome(outcome);
    EXPECT_EQ(recorder.messages,
              std::vector<std::string>{"Error obtaining object name. Please contact KORVEN."});
    EXPECT_EQ(binding.table.lowerLimits.GetLength(), 1u);
}

TEST_F(LoadCriteria, WithoutAStoreTheObjectIsNotObtained) {
    // Closes the fixture's store. V-1 was not added, but with a store open an unknown name still
    // loads default ranges, so the 0 comes from the closed store.
    KvStore_Close();
    CriteriaBinding binding = Binding(CriteriaKind::Temperature, "V-1");
    CriteriaOutcome outcome;
    EXPECT_EQ(binding.LoadCriteria(&outcome), 0);
    EXPECT_EQ(outcome.kind, CriteriaOutcome::Kind::ObjectNotObtained);
    ShowOutcome(outcome);
    EXPECT_EQ(recorder.messages.size(), 1u);
}

TEST_F(LoadCriteria, ABlankScopeReadsTheDesignCriteriaScope) {
    store.AddObject("V-1", "Design Criteria");
    store.SetNumber("V-1", "Number of Design Pressure Ranges", 5);
    store.SetText("V-1", "DESIGN PRESSURE LOWER LIMIT RANGE 1", "3");
    CriteriaBinding binding = Binding(CriteriaKind::Pressure, "V-1");
    // Three blanks, not an empty text: they must stand for the Design Criteria scope for the
    // stored 3 to be found.
    binding.objectRef.objectScope = "   ";
    ASSERT_EQ(binding.LoadCriteria(), 1);
    EXPECT_EQ(TextsOf(binding.table)[0].lower, "3.000000");
}

} // namespace
