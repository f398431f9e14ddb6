// SPDX-License-Identifier: MIT
// The two criteria kinds, design pressure and design temperature, and the table of
// kinds: every constant that differs between them, in one place, so that the logic
// that loads, saves, validates and shows criteria exists once for both.
#pragma once

#include <array>
#include <string>

enum class CriteriaKind { Pressure, Temperature };

// The host's units code: 0 English, 1 metric. Every choice of units tests for nonzero, so
// any nonzero code shows, converts to and stores the metric units.
using UnitsSystem = int;
inline constexpr UnitsSystem English = 0;
inline constexpr UnitsSystem Metric = 1;

// The four columns of a range, in the order in which they are loaded, saved and shown.
enum class RangeColumn { Lower = 0, Upper = 1, ParamA = 2, ParamB = 3 };
inline constexpr std::array<RangeColumn, 4> AllRangeColumns = {
    RangeColumn::Lower, RangeColumn::Upper, RangeColumn::ParamA, RangeColumn::ParamB};

struct KindTraits {
    CriteriaKind kind;

    // The dialog of the kind.
    int dialogResource;
    const char* caption;
    int formulaControl;
    int formulaBitmap;
    int designLegendControl;
    const char* designLegend;
    int operatingLegendControl;
    const char* operatingLegend;

    // Units and the lowest value of the limit columns.
    const char* unitsEnglish;
    const char* unitsMetric;
    double lowestEnglish;
    double lowestMetric;

    // Stored attributes.
    const char* countAttribute;
    const char* baseUnitsAttribute;
    std::array<const char*, 4> rangePrefixes; // by RangeColumn; each ends in one blank
    const char* blankParameterText;           // stored for a blank parameter A or B

    // Sources of the default ranges.
    const char* slopeAttribute;
    double slopeWhenAbsent;
    const char* minimumAttribute;
    double minimumWhenAbsent;
    const char* minimumUnitsWhenAbsent;
    bool slopeIsMultiplier;      // pressure: parameter A is (multiplier - 1) * 100
    const char* firstLowerFixed; // the first lower limit's text; null: the bottom value
    double bottomEnglish;        // the first lower limit when it is not fixed
    double bottomMetric;
    const char* firstParamA; // parameter A of the first default range

    // Validation.
    double blankValue;               // the cell value of an empty or unreadable text
    double noNeighbourValue;         // the value of a missing neighbour limit
    bool limitsCheckedAgainstLowest; // missing limits judged against the lowest value
};

const KindTraits& KindTable(CriteriaKind kind);

// "PSIA"/"KPA" or "DEG F"/"DEG C"; any nonzero units code selects the metric text.
const char* UnitsText(CriteriaKind kind, UnitsSystem units);
// The lowest value handed to the grid: 0.0 for pressure, −459.67 or −273.15.
double LowestValue(CriteriaKind kind, UnitsSystem units);
// A per-range attribute name: the column's prefix followed by the range number ("%d").
std::string RangeAttributeName(CriteriaKind kind, RangeColumn column, int rangeNumber);
// The same written into `name`, whose buffer a caller naming many attributes keeps.
void AssignRangeAttributeName(std::string& name, CriteriaKind kind, RangeColumn column,
                              int rangeNumber);
