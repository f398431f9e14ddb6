// SPDX-License-Identifier: MIT
// Stored values in the units the dialog shows: limits converted as absolute values,
// parameter B so that the design value stays the same, A never; unknown units shown as
// stored with a message; and an OK in one units system read back in the other.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "criteria/criteria_binding.h"
#include "criteria_test_support.h"
#include "dialogs/save_refusal.h"
#include "host/text/kv_inter_util.h"
#include "support/temp_store.h"

namespace {

// The ranges stored in every case: parameter A -100 (B the design value), 0 (B a
// margin), 10, blank (counts as 0) and 5; range 5 is open upwards.
const std::vector<RangeTexts> StoredRanges = {
    {"-40", "75", "-100", "80"}, {"75", "150", "0", "25"}, {"150", "250", "10", "12.5"},
    {"250", "400", "", "20"},    {"400", "", "5", "0"},
};

// A change of units x' = scale * x + offset, as the physics of the units has it.
struct Change {
    double scale = 1.0;
    double offset = 0.0;
    double Apply(double x) const { return scale * x + offset; }
    double Undo(double x) const { return (x - offset) / scale; }
};

constexpr double PsiPerKpa = 14.696 / 101.325;
constexpr Change Same{};
constexpr Change KpaToPsia{PsiPerKpa, 0.0};
constexpr Change PsiaToKpa{1.0 / PsiPerKpa, 0.0};
constexpr Change PsigToPsia{1.0, 14.696};
constexpr Change PsigToKpa{1.0 / PsiPerKpa, 101.325};
constexpr Change DegFToDegC{5.0 / 9.0, -160.0 / 9.0};
constexpr Change DegCToDegF{1.8, 32.0};

double Number(const std::string& text) {
    return std::stod(text);
}

class StoredUnits : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(KvInterUtil_SetLocale("en_US", nullptr));
        store.AddObject("V-1");
    }

    void Store(CriteriaKind kind, const char* baseUnits,
               const std::vector<RangeTexts>& ranges = StoredRanges) {
        const KindTraits& traits = KindTable(kind);
        store.SetNumber("V-1", traits.countAttribute, 5);
        if (baseUnits != nullptr) {
            store.SetText("V-1", traits.baseUnitsAttribute, baseUnits);
        }
        for (int range = 1; range <= 5; ++range) {
            const RangeTexts& texts = ranges[range - 1];
            const std::string* values[] = {&texts.lower, &texts.upper, &texts.a, &texts.b};
            for (RangeColumn column : AllRangeColumns) {
                store.SetText("V-1", RangeAttributeName(kind, column, range),
                              *values[static_cast<int>(column)]);
            }
        }
    }

    CriteriaBinding Loaded(CriteriaKind kind, UnitsSystem units) {
        CriteriaBinding binding(kind);
        binding.objectRef.userInstance = 1;
        binding.objectRef.objectName = "V-1";
        binding.unitsSystem = units;
        CriteriaOutcome outcome;
        EXPECT_EQ(binding.LoadCriteria(&outcome), 1);
        // The load shows nothing itself; what the dialog shows for its outcome is recorded.
        EXPECT_TRUE(recorder.messages.empty());
        ShowOutcome(outcome);
        return binding;
    }

    TempStore store;
    MessageRecorder recorder;
};

struct UnitsCase {
    const char* label;
    CriteriaKind kind;
    const char* baseUnits; // null: no base-units attribute
    UnitsSystem units;
    Change change;
    const char* message = nullptr; // none
};

class ShownUnits : public StoredUnits, public testing::WithParamInterface<UnitsCase> {};

// Limits are the stored ones in the shown units; A is as stored; B gives, for every
// operating value, the design value the stored range gives, in the shown units.
TEST_P(ShownUnits, EveryValueReadsInTheUnitsShown) {
    const UnitsCase& c = GetParam();
    Store(c.kind, c.baseUnits);
    const CriteriaBinding binding = Loaded(c.kind, c.units);
    const std::vector<RangeTexts> shown = TextsOf(binding.table);
    ASSERT_EQ(shown.size(), 5u);

    for (std::size_t i = 0; i < shown.size(); ++i) {
        SCOPED_TRACE("range " + std::to_string(i + 1));
        const RangeTexts& stored = StoredRanges[i];
        EXPECT_NEAR(Number(shown[i].lower), c.change.Apply(Number(stored.lower)), 1e-6);
        if (stored.upper.empty()) {
            EXPECT_EQ(shown[i].upper, "");
        } else {
            EXPECT_NEAR(Number(shown[i].upper), c.change.Apply(Number(stored.upper)), 1e-6);
        }
        if (stored.a.empty()) {
            EXPECT_EQ(shown[i].a, "");
        } else {
            EXPECT_EQ(Number(shown[i].a), Number(stored.a));
        }

        const double a = stored.a.empty() ? 0.0 : Number(stored.a);
        for (double operating : {-300.0, 0.0, 14.696, 100.0, 1000.0}) {
            const double storedOperating = c.change.Undo(operating);
            const double storedDesign = storedOperating * (1.0 + a / 100.0) + Number(stored.b);
            const double shownDesign = operating * (1.0 + a / 100.0) + Number(shown[i].b);
            EXPECT_NEAR(shownDesign, c.change.Apply(storedDesign), 1e-5) << "OP " << operating;
        }
    }
    if (c.message != nullptr) {
        EXPECT_EQ(recorder.messages, std::vector<std::string>{c.message});
    } else {
        EXPECT_TRUE(recorder.messages.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    BaseUnits, ShownUnits,
    testing::Values(
        UnitsCase{"pressureKpaInEnglish", CriteriaKind::Pressure, "KPA", English, KpaToPsia},
        UnitsCase{"pressureKpaInMetric", CriteriaKind::Pressure, "KPA", Metric, Same},
        UnitsCase{"pressurePsiaInMetric", CriteriaKind::Pressure, "PSIA", Metric, PsiaToKpa},
        UnitsCase{"pressurePsigInEnglish", CriteriaKind::Pressure, "PSIG", English, PsigToPsia},
        UnitsCase{"pressurePsigInMetric", CriteriaKind::Pressure, "PSIG", Metric, PsigToKpa},
        UnitsCase{"pressurePsiaInCode2", CriteriaKind::Pressure, "PSIA", 2, PsiaToKpa},
        UnitsCase{"temperatureDegFInMetric", CriteriaKind::Temperature, "DEG F", Metric,
                  DegFToDegC},
        UnitsCase{"temperatureLowerCaseDegFInMetric", CriteriaKind::Temperature, "deg f", Metric,
                  DegFToDegC},
        UnitsCase{"temperatureDegCInEnglish", CriteriaKind::Temperature, "DEG C", English,
                  DegCToDegF},
        UnitsCase{"temperatureDegFInCode2", CriteriaKind::Temperature, "DEG F", 2, DegFToDegC},
        UnitsCase{"temperatureDegCInMetric", CriteriaKind::Temperature, "DEG C", Metric, Same},
        // Without base units the values are taken to be in the units shown.
        UnitsCase{"temperatureMissingInMetric", CriteriaKind::Temperature, nullptr, Metric, Same},
        UnitsCase{"pressureMissingInEnglish", CriteriaKind::Pressure, nullptr, English, Same},
        UnitsCase{"pressureBlankInMetric", CriteriaKind::Pressure, "  ", Metric, Same},
        UnitsCase{"pressureUnknown", CriteriaKind::Pressure, "FURLONG", English, Same,
                  "The stored units \"FURLONG\" are unknown; the values are shown unconverted."},
        // Temperature units are no units of a pressure table.
        UnitsCase{"pressureInTemperatureUnits", CriteriaKind::Pressure, "DEG C", Metric, Same,
                  "The stored units \"DEG C\" are unknown; the values are shown unconverted."}),
    [](const testing::TestParamInfo<UnitsCase>& info) { return info.param.label; });

TEST_F(StoredUnits, UnknownUnitsWithoutValuesSayNothing) {
    Store(CriteriaKind::Pressure, "FURLONG", std::vector<RangeTexts>(5, RangeTexts{}));
    Loaded(CriteriaKind::Pressure, English);
    EXPECT_TRUE(recorder.messages.empty());
}

struct RoundTripCase {
    const char* label;
    CriteriaKind kind;
    const char* baseUnits;
    UnitsSystem storedIn;  // the units the first dialog stores in
    Change toOther;        // from the stored units to those of the first dialog
    const char* afterSave; // the base units the first OK stores
};

class RoundTrip : public StoredUnits, public testing::WithParamInterface<RoundTripCase> {};

// Open in the other units, change one cell, OK; open in the first units again: every
// value is back within the precision of its text, the changed one in these units.
TEST_P(RoundTrip, AnOkInTheOtherUnitsKeepsEveryValue) {
    const RoundTripCase& c = GetParam();
    Store(c.kind, c.baseUnits);
    const UnitsSystem other = c.storedIn == English ? Metric : English;

    CriteriaBinding first = Loaded(c.kind, other);
    // The user types 500 into the open end of range 5.
    std::vector<RangeTexts> edited = TextsOf(first.table);
    edited[4].upper = "500";
    FillTable(first.table, edited, CellOrigin::Own);
    ASSERT_EQ(first.SaveCriteria(), 1);
    EXPECT_EQ(store.Seen("V-1", KindTable(c.kind).baseUnitsAttribute)->text, c.afterSave);

    const CriteriaBinding second = Loaded(c.kind, c.storedIn);
    const std::vector<RangeTexts> back = TextsOf(second.table);
    // Half a unit of the sixth decimal in the other units, and again in these.
    const double precision = 0.5e-6 / std::abs(c.toOther.scale) + 0.5e-6 + 1e-9;
    for (std::size_t i = 0; i < back.size(); ++i) {
        SCOPED_TRACE("range " + std::to_string(i + 1));
        const RangeTexts& stored = StoredRanges[i];
        EXPECT_NEAR(Number(back[i].lower), Number(stored.lower), precision);
        if (!stored.upper.empty()) {
            EXPECT_NEAR(Number(back[i].upper), Number(stored.upper), precision);
        }
        const double a = stored.a.empty() ? 0.0 : Number(stored.a);
        EXPECT_EQ(Number(back[i].a), a);
        EXPECT_NEAR(Number(back[i].b), Number(stored.b), precision);
    }
    EXPECT_NEAR(Number(back[4].upper), c.toOther.Undo(500.0), precision);
    EXPECT_TRUE(recorder.messages.empty());
}

INSTANTIATE_TEST_SUITE_P(
    UnitsSystems, RoundTrip,
    testing::Values(RoundTripCase{"pressureFromEnglish", CriteriaKind::Pressure, "PSIA", English,
                                  PsiaToKpa, "KPA"},
                    RoundTripCase{"pressureFromMetric", CriteriaKind::Pressure, "KPA", Metric,
                                  KpaToPsia, "PSIA"},
                    RoundTripCase{"temperatureFromEnglish", CriteriaKind::Temperature, "DEG F",
                                  English, DegFToDegC, "DEG C"},
                    RoundTripCase{"temperatureFromMetric", CriteriaKind::Temperature, "DEG C",
                                  Metric, DegCToDegF, "DEG F"}),
    [](const testing::TestParamInfo<RoundTripCase>& info) { return info.param.label; });

// After a Reset the inherited values show again, in the units stored with them.
TEST_F(StoredUnits, AfterResetInheritedValuesReadInTheirOwnUnits) {
    store.AddObject("Plant");
    store.AddObject("V-2", DefaultScope, "Plant");
    store.SetNumber("Plant", "Number of Design Pressure Ranges", 5);
    store.SetText("Plant", "Design Pressure Base Units", "KPA");
    store.SetText("Plant", "DESIGN PRESSURE LOWER LIMIT RANGE 2", "101.325");

    CriteriaBinding vessel(CriteriaKind::Pressure);
    vessel.objectRef.userInstance = 1;
    vessel.objectRef.objectName = "V-2";
    vessel.unitsSystem = English;
    FillTable(vessel.table, StoredRanges, CellOrigin::Edited);
    ASSERT_EQ(vessel.SaveCriteria(), 1);
    ASSERT_EQ(store.Seen("V-2", "Design Pressure Base Units")->text, "PSIA");

    vessel.ResetCriteria();
    EXPECT_EQ(store.Seen("V-2", "Design Pressure Base Units")->inherited, true);
    ASSERT_EQ(vessel.LoadCriteria(), 1);
    EXPECT_EQ(TextsOf(vessel.table)[1].lower, "14.696000");
}

} // namespace
