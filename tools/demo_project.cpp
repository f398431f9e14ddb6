// SPDX-License-Identifier: MIT
// The demo project: objects, their inheritance and their criteria.
#include "demo_project.h"

#include <array>
#include <cstdio>

#include <tolvex/host/store/kv_object.h>
#include <tolvex/host/store/kv_store.h>

namespace {

constexpr const char* CriteriaScope = "Design Criteria";
constexpr const char* PlantScope = "Global";

// One range as the criteria dialogs save it: texts in US form, the open upper limit of
// the last range empty.
struct DemoRange {
    const char* lower;
    const char* upper;
    const char* paramA;
    const char* paramB;
};

// The attribute names of one criteria kind.
struct KindNames {
    const char* count;
    const char* baseUnits;
    std::array<const char*, 4> prefixes; // lower, upper, A, B; followed by the range number
};

constexpr KindNames PressureNames{
    "Number of Design Pressure Ranges",
    "Design Pressure Base Units",
    {"DESIGN PRESSURE LOWER LIMIT RANGE ", "DESIGN PRESSURE UPPER LIMIT RANGE ",
     "DESIGN PRESSURE PARAMETER A RANGE ", "DESIGN PRESSURE PARAMETER B RANGE "}};

constexpr KindNames TemperatureNames{
    "Number of Design Temperature Ranges",
    "Design Temperature Base Units",
    {"DESIGN TEMPERATURE LOWER LIMIT RANGE ", "DESIGN TEMPERATURE UPPER LIMIT RANGE ",
     "DESIGN TEMPERATURE PARAMETER A RANGE ", "DESIGN TEMPERATURE PARAMETER B RANGE "}};

// The plant's pressure criteria in PSIA: below 50 the design pressure is 55; above, the
// operating pressure plus 10 %, and plus 5 % and 12.5 from 250 on (continuous at 250).
constexpr std::array<DemoRange, 5> PlantPressure{{
    {"0.000000", "50.000000", "-100.000000", "55.000000"},
    {"50.000000", "150.000000", "10.000000", "0.000000"},
    {"150.000000", "250.000000", "10.000000", "0.000000"},
    {"250.000000", "400.000000", "5.000000", "12.500000"},
    {"400.000000", "", "5.000000", "12.500000"},
}};

// The plant's temperature criteria in DEG F: the operating temperature plus a margin
// that shrinks as it rises.
constexpr std::array<DemoRange, 5> PlantTemperature{{
    {"-20.000000", "150.000000", "0.000000", "50.000000"},
    {"150.000000", "400.000000", "0.000000", "50.000000"},
    {"400.000000", "650.000000", "0.000000", "40.000000"},
    {"650.000000", "900.000000", "0.000000", "30.000000"},
    {"900.000000", "", "0.000000", "25.000000"},
}};

// V-101's own pressure ranges 1 and 2; its range 2 ends where the plant's range 3
// begins, so that the inherited ranges 3 to 5 follow on.
constexpr std::array<DemoRange, 2> VesselPressure{{
    {"0.000000", "75.000000", "-100.000000", "80.000000"},
    {"75.000000", "150.000000", "8.000000", "0.000000"},
}};

template <std::size_t N>
void SetRanges(CkvGenericObject& object, const KindNames& names,
               const std::array<DemoRange, N>& ranges) {
    for (std::size_t index = 0; index < N; ++index) {
        const DemoRange& range = ranges[index];
        const std::array<const char*, 4> values{range.lower, range.upper, range.paramA,
                                                range.paramB};
        for (std::size_t column = 0; column < values.size(); ++column) {
            char name[128];
            std::snprintf(name, sizeof name, "%s%d", names.prefixes[column],
                          static_cast<int>(index + 1));
            object.SetValue(name, values[column], 0);
        }
    }
}

template <std::size_t N>
void SetCriteria(CkvGenericObject& object, const KindNames& names, const char* baseUnits,
                 const std::array<DemoRange, N>& ranges) {
    object.SetValue(names.count, static_cast<double>(N), "", 0);
    object.SetValue(names.baseUnits, baseUnits, 0);
    SetRanges(object, names, ranges);
}

struct DemoObject {
    const char* name;
    const char* scope;
    const char* parentName; // null: no parent
    const char* parentScope;
};

constexpr std::array<DemoObject, 6> Objects{{
    {"Plant", PlantScope, nullptr, nullptr},
    {"Area 100", CriteriaScope, "Plant", PlantScope},
    {"V-101", CriteriaScope, "Area 100", CriteriaScope},
    {"V-102", CriteriaScope, "Area 100", CriteriaScope},
    {"Design Criteria", CriteriaScope, "Plant", PlantScope},
    {"P-201", CriteriaScope, nullptr, nullptr},
}};

constexpr unsigned long DemoUser = 1;

} // namespace

bool FillDemoProject(std::string* error) {
    for (const DemoObject& object : Objects) {
        if (!KvStore_AddObject(DemoUser, object.name, object.scope, object.parentName,
                               object.parentScope, error)) {
            return false;
        }
    }
    error->clear();
    {
        CkvGenericObject plant(DemoUser, "Plant", PlantScope, 0, nullptr, 0);
        SetCriteria(plant, PressureNames, "PSIA", PlantPressure);
        SetCriteria(plant, TemperatureNames, "DEG F", PlantTemperature);
        if (!plant.Commit()) {
            return false;
        }
    }
    {
        CkvGenericObject vessel(DemoUser, "V-101", CriteriaScope, 0, nullptr, 0);
        SetRanges(vessel, PressureNames, VesselPressure);
        if (!vessel.Commit()) {
            return false;
        }
    }
    {
        CkvGenericObject pump(DemoUser, "P-201", CriteriaScope, 0, nullptr, 0);
        pump.SetValue("Design Pressure - Multiplier", 1.25, "", 0);
        pump.SetValue("Minimum Design Pressure", 50.0, "PSIG", 0);
        if (!pump.Commit()) {
            return false;
        }
    }
    return KvStore_SetCurrentProjectScenario("Demo", "Base", error);
}
