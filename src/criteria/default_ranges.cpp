// SPDX-License-Identifier: MIT
// The default ranges, proposed when no object of the inheritance holds criteria: a
// first range that gives the minimum as design value below it, and further ranges 100
// wide that apply the object's multiplier (pressure) or increase (temperature).
#include <cmath>

#include "criteria/criteria_binding.h"
#include "criteria/number_text.h"
#include "host/units/unit32.h"

namespace {

// The integral part, plus 1 when the fraction is greater than 0.5; both parts carry
// the value's sign, so 0.5 rounds down and a negative value is cut towards zero.
double RoundMinimum(double value) {
    double integral = 0.0;
    const double fraction = std::modf(value, &integral);
    return fraction > 0.5 ? integral + 1.0 : integral;
}

} // namespace

void CriteriaBinding::GenerateDefaultRanges(CkvGenericObject& object, CkvSlot& slot) {
    const KindTraits& traits = KindTable(kind);

    slot.Clear();
    double slope = traits.slopeWhenAbsent;
    if (object.GetValue(traits.slopeAttribute, slot) && slot.IsNumber()) {
        slope = slot.Number();
    }

    slot.Clear();
    double minimum = traits.minimumWhenAbsent;
    CkvString minimumUnits(traits.minimumUnitsWhenAbsent);
    if (object.GetValue(traits.minimumAttribute, slot) && slot.IsNumber()) {
        minimum = slot.Number();
        if (slot.HasUnits()) {
            minimumUnits = slot.Units();
        }
    }

    double converted = minimum;
    char scratch[256] = {};
    units_adjust(minimumUnits.Text(), UnitsText(kind, unitsSystem), &minimum, &converted, scratch,
                 "", "b");
    minimum = RoundMinimum(converted);
    const double bottom = unitsSystem != 0 ? traits.bottomMetric : traits.bottomEnglish;

    const CString minimumText = FormatFixed(minimum);
    const CString slopeText = FormatFixed(traits.slopeIsMultiplier ? (slope - 1.0) * 100.0 : slope);
    // The parameters of the ranges above the first: the slope goes into A for pressure
    // and into B for temperature.
    const CString rangeA = traits.slopeIsMultiplier ? slopeText : CString("0.0");
    const CString rangeB = traits.slopeIsMultiplier ? CString("0.0") : slopeText;

    table.rangeCount = StoredRangeSlots;
    for (RangeColumn column : AllRangeColumns) {
        table.Column(column).RemoveAll();
    }
    const auto append = [this](RangeColumn column, const CString& usText) {
        table.Column(column).AppendText(Localized(usText),
                                        static_cast<std::uint64_t>(CellOrigin::None));
    };

    append(RangeColumn::Lower, traits.firstLowerFixed != nullptr ? CString(traits.firstLowerFixed)
                                                                 : FormatFixed(bottom));
    append(RangeColumn::Upper, minimumText);
    append(RangeColumn::ParamA, CString(traits.firstParamA));
    append(RangeColumn::ParamB, minimumText);

    double lo = minimum;
    double hi = minimum + 100.0;
    for (unsigned range = 2; range <= table.rangeCount; ++range) {
        const bool last = range == table.rangeCount;
        append(RangeColumn::Lower, FormatFixed(lo));
        append(RangeColumn::Upper, last ? CString("") : FormatFixed(hi));
        append(RangeColumn::ParamA, rangeA);
        append(RangeColumn::ParamB, rangeB);
        lo = hi;
        hi += 100.0;
    }
}
