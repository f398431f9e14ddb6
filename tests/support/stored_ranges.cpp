// SPDX-License-Identifier: MIT
// A table of five own ranges stored for an object (see stored_ranges.h).
#include "support/stored_ranges.h"

// Writes the range count, then the limits and two parameters of each range, through
// TempStore::SetNumber, so the object must already exist in that scope.
void StoreFiveRanges(TempStore& store, const std::string& object, const std::string& scope,
                     CriteriaKind kind) {
    const auto set = [&](const std::string& attribute, double number) {
        store.SetNumber(object, attribute, number, "", scope);
    };
    set(KindTable(kind).countAttribute, 5);
    // Each limit ends one range and starts the next: range 2 runs from 15 to 115, while range 5
    // starts at 315 and gets no Upper.
    const double limits[] = {0, 15, 115, 215, 315};
    for (int range = 1; range <= 5; ++range) {
        set(RangeAttributeName(kind, RangeColumn::Lower, range), limits[range - 1]);
        if (range < 5) {
            set(RangeAttributeName(kind, RangeColumn::Upper, range), limits[range]);
        }
        set(RangeAttributeName(kind, RangeColumn::ParamA, range), 10);
        set(RangeAttributeName(kind, RangeColumn::ParamB, range), 1);
    }
}
