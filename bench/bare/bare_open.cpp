// The bare program the cold start of tolvex-host is measured against: it opens the same
// store with SQLite alone (as the store sets itself up: write-ahead log, full sync), makes
// the reads of a load of the design pressure dialog of one object (a walk by key in one
// read transaction) and prints what it found; with --ok it also writes what the dialog's
// save writes, in one transaction. It links SQLite and nothing of Tolvex.
// Usage: tolvex_bench_bare STORE OBJECT [--ok]
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "store_floor.h"

namespace {

constexpr const char* CountName = "Number of Design Pressure Ranges";
constexpr const char* BaseUnitsName = "Design Pressure Base Units";
constexpr const char* RangePrefixes[] = {
    "DESIGN PRESSURE LOWER LIMIT RANGE ", "DESIGN PRESSURE UPPER LIMIT RANGE ",
    "DESIGN PRESSURE PARAMETER A RANGE ", "DESIGN PRESSURE PARAMETER B RANGE "};

std::vector<std::string> RangeNames() {
    std::vector<std::string> names;
    for (int range = 1; range <= 5; ++range) {
        for (const char* prefix : RangePrefixes) {
            names.push_back(prefix + std::to_string(range));
        }
    }
    return names;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4 || (argc == 4 && std::strcmp(argv[3], "--ok") != 0)) {
        std::fprintf(stderr, "usage: tolvex_bench_bare STORE OBJECT [--ok]\n");
        return 2;
    }
    const std::vector<std::string> ranges = RangeNames();
    std::vector<std::string> loaded{CountName};
    loaded.insert(loaded.end(), ranges.begin(), ranges.end());
    StoreFloor floor(argv[1], loaded, ranges);
    if (!floor.Error().empty()) {
        std::fprintf(stderr, "tolvex_bench_bare: %s\n", floor.Error().c_str());
        return 1;
    }
    const int found = floor.ReadNearest(argv[2]);
    std::printf("found %d of %zu\n", found, loaded.size());
    if (argc == 4) {
        StoreFloor::Values values{{CountName, "5"}, {BaseUnitsName, "PSIA"}};
        for (const std::string& name : ranges) {
            values.emplace_back(name, "10.000000");
        }
        if (!floor.Save(StoreFloor::Write::EachValue, argv[2], values)) {
            std::fprintf(stderr, "tolvex_bench_bare: the save was refused\n");
            return 1;
        }
    }
    return 0;
}
