// SPDX-License-Identifier: MIT
// The benchmarks' stores and objects.
#include "bench_stores.h"

#include <cstdlib>

#include <tolvex/host/store/kv_store.h>

// Turns a size and a depth into a store's path and a chain into an object's name; an empty
// variable counts as unset.
std::string BenchStoreFolder() {
    const char* folder = std::getenv("TOLVEX_BENCH_STORES");
    return folder != nullptr && *folder != '\0' ? folder : "bench-stores";
}

// Sizes 1000 and 16 give objects-1000-depth-16.db.
std::string BenchStorePath(unsigned long long objects, unsigned depth) {
    return BenchStoreFolder() + "/objects-" + std::to_string(objects) + "-depth-" +
           std::to_string(depth) + ".db";
}

std::string BottomOfChain(unsigned chain, unsigned depth) {
    return "chain" + std::to_string(chain) + "-" + std::to_string(depth);
}

bool UseBenchStore(const std::string& path, std::string* error) {
    // Paths are compared as text, so another spelling of the path opens again.
    if (KvStore_IsOpen() && KvStore_Path() == path) {
        return true;
    }
    return KvStore_Open(path.c_str(), error);
}
