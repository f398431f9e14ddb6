// SPDX-License-Identifier: MIT
// How each load, save and reset of criteria ends: the outcome it names, what it returns,
// and that it shows nothing itself (the dialog shows what the outcome calls for).
#include <gtest/gtest.h>

#include <string>

#include "criteria/criteria_binding.h"
#include "criteria_test_support.h"
#include "host/text/kv_inter_util.h"
#include "support/temp_store.h"
#include <tolvex/host/store/kv_store.h>

namespace {

using Kind = CriteriaOutcome::Kind;

enum class Operation { Load, Save, Reset };

const std::vector<RangeTexts> FiveRanges = {
    {"0", "15", "-100", "15"}, {"15", "115", "10", "1"}, {"115", "215", "10", "1"},
    {"215", "315", "10", "1"}, {"315", "", "10", "1"},
};

// Five pressure ranges with their base units on an object.
void StoreRanges(TempStore& store, const char* object, const char* baseUnits) {
    store.SetNumber(object, "Number of Design Pressure Ranges", 5);
    store.SetText(object, "Design Pressure Base Units", baseUnits);
    for (int range = 1; range <= 5; ++range) {
        const RangeTexts& texts = FiveRanges[static_cast<std::size_t>(range - 1)];
        const std::string* values[] = {&texts.lower, &texts.upper, &texts.a, &texts.b};
        for (RangeColumn column : AllRangeColumns) {
            store.SetText(object, RangeAttributeName(CriteriaKind::Pressure, column, range),
                          *values[static_cast<int>(column)]);
        }
    }
}

// What a case does to the store of every case (Plant above V-1, neither holding
// criteria) before the load, or between the load and the save or reset.
void Nothing(TempStore&) {}
void OwnRanges(TempStore& store) {
    StoreRanges(store, "V-1", "PSIA");
}
void InheritedRanges(TempStore& store) {
    StoreRanges(store, "Plant", "PSIA");
}
void RangesInUnknownUnits(TempStore& store) {
    StoreRanges(store, "V-1", "FURLONG");
}
void NoStore(TempStore&) {
    KvStore_Close();
}
void ReadOnlyStore(TempStore& store) {
    KvStore_Close();
    std::string error;
    ASSERT_TRUE(KvStore_OpenReadOnly(store.path().c_str(), &error)) << error;
}
void AnotherSave(TempStore& store) {
    store.SetText("V-1", "DESIGN PRESSURE UPPER LIMIT RANGE 3", "999");
}

struct OutcomeCase {
    const char* label;
    void (*before)(TempStore&);  // the store as the load finds it
    const char* object;          // the object the binding names
    Operation operation;         // what ends: the load itself, or a save or reset after it
    void (*between)(TempStore&); // after the load, before the save or reset
    Kind kind;
    bool objectStored;
    const char* reason = "";      // the store's reason given with the outcome
    const char* storedUnits = ""; // the unknown units given with the outcome
};

void PrintTo(const OutcomeCase& c, std::ostream* out) {
    *out << c.label;
}

class Outcomes : public testing::TestWithParam<OutcomeCase> {
protected:
    void SetUp() override {
        ASSERT_TRUE(KvInterUtil_SetLocale("en_US", nullptr));
        store.AddObject("Plant");
        store.AddObject("V-1", DefaultScope, "Plant");
    }

    TempStore store;
    MessageRecorder recorder;
};

TEST_P(Outcomes, EachEndIsNamedAndNothingIsShown) {
    const OutcomeCase& c = GetParam();
    c.before(store);
    CriteriaBinding binding(CriteriaKind::Pressure);
    binding.objectRef.userInstance = 1;
    binding.objectRef.objectName = c.object;

    CriteriaOutcome outcome;
    int result = binding.LoadCriteria(&outcome);
    if (c.operation != Operation::Load) {
        c.between(store);
        binding.table = RangeTable{};
        FillTable(binding.table, FiveRanges, CellOrigin::Edited);
        outcome = CriteriaOutcome{};
        if (c.operation == Operation::Save) {
            result = binding.SaveCriteria(&outcome);
        } else {
            binding.ResetCriteria(&outcome);
            result = outcome.Succeeded() ? 1 : 0;
        }
    }

    EXPECT_EQ(outcome.kind, c.kind);
    EXPECT_EQ(result, outcome.Succeeded() ? 1 : 0);
    EXPECT_EQ(outcome.objectStored, c.objectStored);
    EXPECT_EQ(outcome.reason, c.reason);
    EXPECT_EQ(outcome.storedUnits, c.storedUnits);
    EXPECT_TRUE(recorder.messages.empty()) << recorder.messages.front();
}

INSTANTIATE_TEST_SUITE_P(
    Ends, Outcomes,
    testing::Values(
        OutcomeCase{"loadOwnRanges", OwnRanges, "V-1", Operation::Load, nullptr,
                    Kind::StoredRangesRead, true},
        OutcomeCase{"loadInheritedRanges", InheritedRanges, "V-1", Operation::Load, nullptr,
                    Kind::StoredRangesRead, true},
        OutcomeCase{"loadRangesInUnknownUnits", RangesInUnknownUnits, "V-1", Operation::Load,
                    nullptr, Kind::StoredRangesUnconverted, true, "", "FURLONG"},
        OutcomeCase{"loadWithoutCount", Nothing, "V-1", Operation::Load, nullptr,
                    Kind::DefaultRangesMade, true},
        // The load does not refuse a name the store lacks; its outcome tells.
        OutcomeCase{"loadUnknownName", Nothing, "Nowhere", Operation::Load, nullptr,
                    Kind::DefaultRangesMade, false},
        OutcomeCase{"loadEmptyName", Nothing, "", Operation::Load, nullptr, Kind::ObjectNotObtained,
                    false},
        OutcomeCase{"loadWithoutStore", NoStore, "V-1", Operation::Load, nullptr,
                    Kind::ObjectNotObtained, false},
        OutcomeCase{"saveStored", OwnRanges, "V-1", Operation::Save, Nothing, Kind::Stored, true},
        OutcomeCase{"saveOverDefaults", Nothing, "V-1", Operation::Save, Nothing, Kind::Stored,
                    true},
        OutcomeCase{"saveUnknownName", Nothing, "Nowhere", Operation::Save, Nothing,
                    Kind::ObjectNotObtained, false},
        OutcomeCase{"saveStoreClosedSinceTheLoad", OwnRanges, "V-1", Operation::Save, NoStore,
                    Kind::ObjectNotObtained, false},
        OutcomeCase{"saveReadOnlyStore", OwnRanges, "V-1", Operation::Save, ReadOnlyStore,
                    Kind::StoreRefused, true, "the store may only be read here"},
        OutcomeCase{"saveChangedElsewhere", OwnRanges, "V-1", Operation::Save, AnotherSave,
                    Kind::ChangedElsewhere, true},
        OutcomeCase{"resetOwnRanges", OwnRanges, "V-1", Operation::Reset, Nothing,
                    Kind::OwnRangesRemoved, true},
        OutcomeCase{"resetUnknownName", Nothing, "Nowhere", Operation::Reset, Nothing,
                    Kind::ObjectNotObtained, false},
        OutcomeCase{"resetWithoutStore", OwnRanges, "V-1", Operation::Reset, NoStore,
                    Kind::ObjectNotObtained, false}),
    [](const testing::TestParamInfo<OutcomeCase>& info) { return info.param.label; });

} // namespace
