// SPDX-License-Identifier: MIT
// The table of kinds, and the names and texts derived from it.
#include "criteria/criteria_kind.h"

#include <charconv>

namespace {

// Keeps one constant row of settings per criteria kind and the lookups that read them. The lookups
// reach a row through KindTable, so callers pass a kind and never choose between the rows
// themselves. The initializers must follow the order in which KindTraits declares its fields, and
// a field left out would silently become zero or null.
constexpr KindTraits PressureTraits{
    .kind = CriteriaKind::Pressure,
    .dialogResource = 129,
    .caption = "Design Pressure Specifications",
    .formulaControl = 1001,
    .formulaBitmap = 131,
    .designLegendControl = 1005,
    .designLegend = "DP = Design Pressure",
    .operatingLegendControl = 1006,
    .operatingLegend = "OP = Operating Pressure",
    .unitsEnglish = "PSIA",
    .unitsMetric = "KPA",
    .lowestEnglish = 0.0,
    .lowestMetric = 0.0,
    .countAttribute = "Number of Design Pressure Ranges",
    .baseUnitsAttribute = "Design Pressure Base Units",
    .rangePrefixes = {"DESIGN PRESSURE LOWER LIMIT RANGE ", "DESIGN PRESSURE UPPER LIMIT RANGE ",
                      "DESIGN PRESSURE PARAMETER A RANGE ", "DESIGN PRESSURE PARAMETER B RANGE "},
    .blankParameterText = "0",
    .slopeAttribute = "Design Pressure - Multiplier",
    .slopeWhenAbsent = 1.1,
    .minimumAttribute = "Minimum Design Pressure",
    .minimumWhenAbsent = 15.0,
    .minimumUnitsWhenAbsent = "PSIG",
    .slopeIsMultiplier = true,
    .firstLowerFixed = "0.0",
    .bottomEnglish = 0.0,
    .bottomMetric = 0.0,
    .firstParamA = "-100",
    .blankValue = -100000000.0,
    .noNeighbourValue = -1.0,
    .limitsCheckedAgainstLowest = false,
};

// The slope here is an increase that the default ranges put into parameter B as it stands, 50.0,
// whereas pressure's 1.1 becomes parameter A as (1.1 - 1) * 100 = 10. With firstLowerFixed null,
// the first default lower limit comes from bottomEnglish or bottomMetric.
constexpr KindTraits TemperatureTraits{
    .kind = CriteriaKind::Temperature,
    .dialogResource = 134,
    .caption = "Design Temperature Specifications",
    .formulaControl = 1009,
    .formulaBitmap = 135,
    .designLegendControl = 1007,
    .designLegend = "DT = Design Temperature",
    .operatingLegendControl = 1008,
    .operatingLegend = "OT = Operating Temperature",
    .unitsEnglish = "DEG F",
    .unitsMetric = "DEG C",
    .lowestEnglish = -459.67,
    .lowestMetric = -273.15,
    .countAttribute = "Number of Design Temperature Ranges",
    .baseUnitsAttribute = "Design Temperature Base Units",
    .rangePrefixes = {"DESIGN TEMPERATURE LOWER LIMIT RANGE ",
                      "DESIGN TEMPERATURE UPPER LIMIT RANGE ",
                      "DESIGN TEMPERATURE PARAMETER A RANGE ",
                      "DESIGN TEMPERATURE PARAMETER B RANGE "},
    .blankParameterText = "0.0",
    .slopeAttribute = "Design Temperature - Increase",
    .slopeWhenAbsent = 50.0,
    .minimumAttribute = "Minimum Design Temperature",
    .minimumWhenAbsent = 50.0,
    .minimumUnitsWhenAbsent = "DEG F",
    .slopeIsMultiplier = false,
    .firstLowerFixed = nullptr,
    .bottomEnglish = -460.0,
    .bottomMetric = -273.15,
    .firstParamA = "-100.0",
    .blankValue = -500000000.0,
    .noNeighbourValue = -1000.0,
    .limitsCheckedAgainstLowest = true,
};

} // namespace

const KindTraits& KindTable(CriteriaKind kind) {
    // Every kind other than Pressure gets the temperature row, so a third kind would need its own
    // case here. The rows live as long as the program, so callers may keep the reference.
    return kind == CriteriaKind::Pressure ? PressureTraits : TemperatureTraits;
}

const char* UnitsText(CriteriaKind kind, UnitsSystem units) {
    const KindTraits& traits = KindTable(kind);
    return units != 0 ? traits.unitsMetric : traits.unitsEnglish;
}

double LowestValue(CriteriaKind kind, UnitsSystem units) {
    const KindTraits& traits = KindTable(kind);
    return units != 0 ? traits.lowestMetric : traits.lowestEnglish;
}

// Pressure, Upper and 2 give "DESIGN PRESSURE UPPER LIMIT RANGE 2". Loading and saving must build
// the same names, so both forms share one routine.
std::string RangeAttributeName(CriteriaKind kind, RangeColumn column, int rangeNumber) {
    std::string name;
    AssignRangeAttributeName(name, kind, column, rangeNumber);
    return name;
}

void AssignRangeAttributeName(std::string& name, CriteriaKind kind, RangeColumn column,
                              int rangeNumber) {
    // Sixteen characters hold any 32-bit int with its sign, so the conversion's error code needs
    // no check. No terminating null is written, which is why the end pointer is kept.
    char number[16];
    char* const numberEnd = std::to_chars(number, number + sizeof number, rangeNumber).ptr;
    // Replaces whatever name held before. The column's enum value is the index, so rangePrefixes
    // must stay in RangeColumn order.
    name.assign(KindTable(kind).rangePrefixes[static_cast<int>(column)]);
    name.append(number, numberEnd);
}
