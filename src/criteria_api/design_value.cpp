// SPDX-License-Identifier: MIT
// The design value of an operating value, from the table as the dialog loads it: the
// range that holds the value, and design = operating * (1 + A/100) + B.
#include <cmath>
#include <cstdio>

#include "criteria_api/criteria_table.h"

namespace tolvex {

namespace {

// Six significant digits, for messages only: 1234567 reads as 1.23457e+06, while the result handed
// back keeps the full doubles.
std::string NumberText(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return buffer;
}

} // namespace

bool FindDesignValue(const ObjectId& object, Kind kind, int unitsSystem, double operating,
                     DesignValue* value, std::string* error) {
    // NaN and positive infinity would both pass the range test of an open last range, so they are
    // turned away before the store is read.
    if (!std::isfinite(operating)) {
        *error = "the operating value must be a finite number";
        return false;
    }
    Criteria criteria;
    if (!ReadCriteria(object, kind, unitsSystem, &criteria, error)) {
        return false;
    }
    // Only an error stops the calculation; warnings are dropped here and do not reach the caller.
    const Findings findings = CheckCriteria(criteria);
    if (findings.error) {
        *error = "the criteria of '" + object.name + "' do not validate: " + *findings.error;
        return false;
    }
    for (std::size_t index = 0; index < criteria.ranges.size(); ++index) {
        const Range& range = criteria.ranges[index];
        const double lower = range.lower.number.value_or(0.0);
        const bool last = index + 1 == criteria.ranges.size();
        // Only the last range may lack an upper limit. Earlier ones are dereferenced below without
        // a test, so they must have one by this point.
        const bool open = last && !range.upper.number;
        // The lower limit belongs to the range and the upper does not: with ranges 0 to 100 and
        // 100 to 200, an operating value of 100 falls in the second, and 200 in neither.
        if (operating < lower || (!open && !(operating < *range.upper.number))) {
            continue;
        }
        // A blank parameter counts as 0, as the dialog's OK stores it.
        const double a = range.paramA.number.value_or(0.0);
        const double b = range.paramB.number.value_or(0.0);
        // With operating 200, A 10 and B 5 this gives 200 * 1.1 + 5 = 225.
        const double design = operating * (1.0 + a / 100.0) + b;
        // Finite inputs can still overflow: 1e308 with A 100 doubles to infinity.
        if (!std::isfinite(design)) {
            *error = "the design value of " + NumberText(operating) + " " + criteria.units +
                     " in range " + std::to_string(index + 1) + " (A " + NumberText(a) + ", B " +
                     NumberText(b) +
                     ") is beyond the largest number; correct the range's "
                     "parameters";
            return false;
        }
        *value = DesignValue{
            static_cast<int>(index) + 1, lower, range.upper.number, a, b, operating, design};
        return true;
    }
    // Reached when no range took the value. An empty table counts as starting at 0, so a negative
    // value is reported as below it and any other as above.
    const double first =
        criteria.ranges.empty() ? 0.0 : criteria.ranges.front().lower.number.value_or(0.0);
    if (operating < first) {
        *error = "the operating value " + NumberText(operating) + " " + criteria.units +
                 " is below the first range, which starts at " + NumberText(first);
    } else {
        *error = "the operating value " + NumberText(operating) + " " + criteria.units +
                 " is above the last range";
    }
    return false;
}

} // namespace tolvex
