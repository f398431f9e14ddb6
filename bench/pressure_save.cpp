// SPDX-License-Identifier: MIT
// The names come from the table of criteria kinds, so that they are the dialog's own.
#include "pressure_save.h"

#include "criteria/criteria_kind.h"

namespace {

constexpr CriteriaKind Kind = CriteriaKind::Pressure;

} // namespace

// Ranges count from 1 and columns vary fastest, so column c of range r sits at index (r - 1) *
// columns + c, which PressureSavedAfterEdit relies on.
std::vector<std::string> PressureRangeNames() {
    std::vector<std::string> names;
    for (int range = 1; range <= 5; ++range) {
        for (const RangeColumn column : AllRangeColumns) {
            names.push_back(RangeAttributeName(Kind, column, range));
        }
    }
    return names;
}

std::vector<std::string> PressureLoadedNames() {
    std::vector<std::string> names{KindTable(Kind).countAttribute};
    const std::vector<std::string> ranges = PressureRangeNames();
    names.insert(names.end(), ranges.begin(), ranges.end());
    return names;
}

// The cells in shown start at index 0, without the count that PressureLoadedNames puts first; left
// in, it would shift each cell by one.
StoreFloor::Values PressureSavedAfterEdit(const std::vector<std::string>& shown,
                                          const std::string& edited) {
    StoreFloor::Values values{{KindTable(Kind).countAttribute, "5"},
                              {KindTable(Kind).baseUnitsAttribute, "PSIA"}};
    const std::vector<std::string> names = PressureRangeNames();
    const std::size_t columns = AllRangeColumns.size();
    // The enum's values serve as positions in AllRangeColumns, so the two must keep the same
    // order; with four columns, range 2 starts at index 4.
    const std::size_t upperOfRange1 = static_cast<std::size_t>(RangeColumn::Upper);
    const std::size_t lowerOfRange2 = columns + static_cast<std::size_t>(RangeColumn::Lower);
    for (std::size_t index = 0; index < names.size(); ++index) {
        const bool moved = index == upperOfRange1 || index == lowerOfRange2;
        // The two moved cells take the typed text even when shown is too short; other cells past
        // its end become empty text.
        values.emplace_back(names[index], moved                  ? edited
                                          : index < shown.size() ? shown[index]
                                                                 : std::string());
    }
    return values;
}
