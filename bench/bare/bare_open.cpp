// SPDX-License-Identifier: MIT
// The bare program the cold start of tolvex-host is measured against: it opens the same
// store with SQLite alone (as the store sets itself up: write-ahead log, full sync), makes
// the reads of a load of the design pressure dialog of one object (a walk by key in one
// read transaction) and prints what it found; with --ok LIMIT it also writes, in one
// transaction, what the dialog's save writes after the lower limit of range 2 was edited
// to LIMIT. It links SQLite and, of Tolvex, only the table of the criteria kinds' names.
// Usage: tolvex_bench_bare STORE OBJECT [--ok LIMIT]
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "pressure_save.h"
#include "store_floor.h"

int main(int argc, char** argv) {
    if ((argc != 3 && argc != 5) || (argc == 5 && std::strcmp(argv[3], "--ok") != 0)) {
        std::fprintf(stderr, "usage: tolvex_bench_bare STORE OBJECT [--ok LIMIT]\n");
        return 2;
    }
    const std::vector<std::string> loaded = PressureLoadedNames();
    StoreFloor floor(argv[1], loaded, PressureRangeNames());
    if (!floor.Error().empty()) {
        std::fprintf(stderr, "tolvex_bench_bare: %s\n", floor.Error().c_str());
        return 1;
    }
    const int found = floor.ReadNearest(argv[2]);
    std::printf("found %d of %zu\n", found, loaded.size());
    if (argc == 5) {
        // The cells as the dialog shows them: every name read but the count.
        std::vector<std::string> shown;
        for (std::size_t index = 1; index < loaded.size(); ++index) {
            shown.push_back(floor.ShownText(index));
        }
        if (!floor.Save(StoreFloor::Write::EachValue, argv[2],
                        PressureSavedAfterEdit(shown, argv[4]))) {
            std::fprintf(stderr, "tolvex_bench_bare: the save was refused\n");
            return 1;
        }
        std::printf("saved\n");
    }
    return 0;
}
