// SPDX-License-Identifier: MIT
// The default ranges proposed when no object of the inheritance holds criteria.
#include <gtest/gtest.h>

#include "criteria/criteria_binding.h"
#include "criteria_test_support.h"
#include "host/text/kv_inter_util.h"
#include "support/case_name.h"
#include "support/temp_store.h"

namespace {

// Loads criteria for an object with no stored range count and compares the proposed ranges as
// texts. A test may first store a multiplier, increase or minimum on V-1 or on Plant above it,
// then calls Load, which builds a binding, checks what the default tables share and returns the
// rows. The locale must be set before Load, because the texts are written in its form. A second
// fixture reuses the first to run a table of minimums through the rounding.
class DefaultRanges : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(KvInterUtil_SetLocale("en_US", nullptr));
        store.AddObject("Plant");
        store.AddObject("V-1", DefaultScope, "Plant");
    }
    // The locale outlives a test, and TextsFollowTheLocale changes it, so it is put back even when
    // that test ends early.
    void TearDown() override { KvInterUtil_SetLocale("en_US", nullptr); }

    std::vector<RangeTexts> Load(CriteriaKind kind, UnitsSystem units = English,
                                 const char* name = "V-1") {
        CriteriaBinding binding(kind);
        binding.objectRef.userInstance = 1;
        binding.objectRef.objectName = name;
        binding.unitsSystem = units;
        // These are EXPECT checks because gtest's ASSERT macros return without a value, which a
        // function that returns the rows cannot do.
        EXPECT_EQ(binding.LoadCriteria(), 1);
        EXPECT_TRUE(binding.tableFromDefaults);
        EXPECT_EQ(binding.table.rangeCount, 5u);
        for (RangeColumn column : AllRangeColumns) {
            EXPECT_EQ(OriginsOf(binding.table, column),
                      std::vector<CellOrigin>(5, CellOrigin::None));
        }
        return TextsOf(binding.table);
    }

    TempStore store;
    MessageRecorder recorder;
};

TEST_F(DefaultRanges, PressureWithoutSourcesStartsAtFifteenPsigInPsia) {
    // 15 PSIG is 29.696 PSIA, which rounds to 30.
    const std::vector<RangeTexts> expected = {
        {"0.0", "30.000000", "-100", "30.000000"},
        {"30.000000", "130.000000", "10.000000", "0.0"},
        {"130.000000", "230.000000", "10.000000", "0.0"},
        {"230.000000", "330.000000", "10.000000", "0.0"},
        {"330.000000", "", "10.000000", "0.0"},
    };
    // Each range starts where the one before ends, the boundaries lie 100 apart, and the last
    // upper limit is blank. The comparison is of texts, so 0.0 and -100 must keep their shorter
    // forms.
    EXPECT_EQ(Load(CriteriaKind::Pressure), expected);
}

TEST_F(DefaultRanges, TemperatureWithoutSourcesStartsAtFiftyDegreesF) {
    const std::vector<RangeTexts> expected = {
        {"-460.000000", "50.000000", "-100.0", "50.000000"},
        {"50.000000", "150.000000", "0.0", "50.000000"},
        {"150.000000", "250.000000", "0.0", "50.000000"},
        {"250.000000", "350.000000", "0.0", "50.000000"},
        {"350.000000", "", "0.0", "50.000000"},
    };
    EXPECT_EQ(Load(CriteriaKind::Temperature), expected);
}

TEST_F(DefaultRanges, MetricTemperatureStartsAtAbsoluteZeroAndTheConvertedMinimum) {
    // 50 DEG F is 10 DEG C.
    const std::vector<RangeTexts> texts = Load(CriteriaKind::Temperature, Metric);
    EXPECT_EQ(texts[0], (RangeTexts{"-273.150000", "10.000000", "-100.0", "10.000000"}));
    // This is the increase, which stays 50 in metric units, while the minimum of 50 becomes 10.
    EXPECT_EQ(texts[1].b, "50.000000");
    // The fifth range starts three steps of 100 above the first boundary: 10 + 300 = 310.
    EXPECT_EQ(texts[4].lower, "310.000000");
}

TEST_F(DefaultRanges, TheObjectsOwnMultiplierAndMinimumAreUsed) {
    // 50 PSIG is 64.696 PSIA, which rounds to 65; a multiplier of 1.25 gives A = 25.
    store.SetNumber("V-1", "Design Pressure - Multiplier", 1.25);
    store.SetNumber("V-1", "Minimum Design Pressure", 50, "PSIG");
    const std::vector<RangeTexts> texts = Load(CriteriaKind::Pressure);
    EXPECT_EQ(texts[0], (RangeTexts{"0.0", "65.000000", "-100", "65.000000"}));
    // A is what the multiplier adds, in percent: 1.25 - 1 = 0.25, times 100 is 25.
    EXPECT_EQ(texts[1], (RangeTexts{"65.000000", "165.000000", "25.000000", "0.0"}));
    EXPECT_EQ(texts[4], (RangeTexts{"365.000000", "", "25.000000", "0.0"}));
}

TEST_F(DefaultRanges, SourcesAreReadFromTheObjectOnlyNotInherited) {
    store.SetNumber("Plant", "Design Pressure - Multiplier", 2.0);
    store.SetNumber("Plant", "Minimum Design Pressure", 100, "PSIA");
    const std::vector<RangeTexts> texts = Load(CriteriaKind::Pressure);
    // Inheriting Plant's minimum of 100 PSIA would make this 100.000000.
    EXPECT_EQ(texts[0].upper, "30.000000");
    EXPECT_EQ(texts[1].a, "10.000000");
}

TEST_F(DefaultRanges, AMinimumWithoutUnitsIsInTheKindsDefaultUnits) {
    // A stored zero counts as a value: with no minimum stored, the limit would be 30.
    store.SetNumber("V-1", "Minimum Design Pressure", 0);
    // 0 PSIG is 14.696 PSIA, which rounds to 15.
    EXPECT_EQ(Load(CriteriaKind::Pressure)[0].upper, "15.000000");
}

TEST_F(DefaultRanges, SourcesThatAreNotNumbersGiveTheDefaults) {
    store.SetText("V-1", "Design Temperature - Increase", "lots");
    store.SetText("V-1", "Minimum Design Temperature", "cold");
    const std::vector<RangeTexts> texts = Load(CriteriaKind::Temperature);
    EXPECT_EQ(texts[0].upper, "50.000000");
    EXPECT_EQ(texts[1].b, "50.000000");
}

TEST_F(DefaultRanges, MetricPressureMinimumIsInKpa) {
    // 15 PSIG is 204.746 KPA (absolute), which rounds to 205.
    const std::vector<RangeTexts> texts = Load(CriteriaKind::Pressure, Metric);
    EXPECT_EQ(texts[0].upper, "205.000000");
}

TEST_F(DefaultRanges, TextsFollowTheLocale) {
    ASSERT_TRUE(KvInterUtil_SetLocale("de_DE", nullptr));
    const std::vector<RangeTexts> texts = Load(CriteriaKind::Pressure);
    // Only the texts with a decimal symbol change; -100 has none and reads the same in both
    // locales.
    EXPECT_EQ(texts[0], (RangeTexts{"0,0", "30,000000", "-100", "30,000000"}));
}

// The converted minimum keeps its integral part and gains 1 only for a fraction above 0.5.
struct RoundingCase {
    double minimum;
    const char* units;
    const char* text;
};

// DefaultRanges already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class MinimumRounding : public DefaultRanges, public testing::WithParamInterface<RoundingCase> {};

TEST_P(MinimumRounding, FractionAboveOneHalfRoundsUp) {
    const RoundingCase& c = GetParam();
    store.SetNumber("V-1", "Minimum Design Temperature", c.minimum, c.units);
    EXPECT_EQ(Load(CriteriaKind::Temperature)[0].upper, c.text);
}

// 29.5 is not above one half and stays 29. For -17.8 the integral part is -17 and the fraction
// -0.8, so the result is -17, not -18. 0 DEG C is converted first, to 32.
INSTANTIATE_TEST_SUITE_P(Fractions, MinimumRounding,
                         testing::Values(RoundingCase{29.5, "DEG F", "29.000000"},
                                         RoundingCase{29.500001, "DEG F", "30.000000"},
                                         RoundingCase{29.0, "DEG F", "29.000000"},
                                         RoundingCase{-17.8, "DEG F", "-17.000000"},
                                         RoundingCase{-17.2, "DEG F", "-17.000000"},
                                         RoundingCase{0.0, "DEG C", "32.000000"}),
                         [](const auto& info) {
                             const auto& c = info.param;
                             return CaseName(c.minimum, c.units);
                         });

} // namespace
