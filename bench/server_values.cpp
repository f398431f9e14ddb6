// SPDX-License-Identifier: MIT
// The names and values the server's benchmarks and their floors read and write.
#include "server_values.h"

std::vector<std::string> LoadedNames() {
    std::vector<std::string> names{KindTable(ServerBenchKind).countAttribute};
    for (int range = 1; range <= 5; ++range) {
        for (const RangeColumn column : AllRangeColumns) {
            names.push_back(RangeAttributeName(ServerBenchKind, column, range));
        }
    }
    return names;
}

namespace {

// The ranges store generate puts on every root (texts as the dialogs save them).
constexpr const char* RootRanges[5][4] = {{"0.000000", "30.000000", "-100.000000", "30.000000"},
                                          {"30.000000", "130.000000", "10.000000", "0.000000"},
                                          {"130.000000", "230.000000", "10.000000", "0.000000"},
                                          {"230.000000", "330.000000", "10.000000", "0.000000"},
                                          {"330.000000", "", "10.000000", "0.000000"}};

} // namespace

ServerFloor::Values SavedValues(const std::string& edited) {
    // The count goes in as the number the dialog stores: as a text, the dialog's next save
    // would find it changed and record it, work a floor that stored it as the dialog does
    // would never cause.
    ServerFloor::Values values{{KindTable(ServerBenchKind).countAttribute, "5", true},
                               {KindTable(ServerBenchKind).baseUnitsAttribute, "PSIA"}};
    for (int range = 1; range <= 5; ++range) {
        for (const RangeColumn column : AllRangeColumns) {
            const bool isEdited = (range == 2 && column == RangeColumn::Lower) ||
                                  (range == 1 && column == RangeColumn::Upper);
            values.push_back({RangeAttributeName(ServerBenchKind, column, range),
                              isEdited ? edited : RootRanges[range - 1][static_cast<int>(column)]});
        }
    }
    return values;
}
