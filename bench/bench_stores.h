// SPDX-License-Identifier: MIT
// The stores the benchmarks measure: made by "tolvex-host store generate" (bench/run does
// it) into one folder, one per size and depth, and the objects measured in them.
#pragma once

#include <string>

// The folder of the stores: TOLVEX_BENCH_STORES, else "bench-stores".
std::string BenchStoreFolder();
// The store of `objects` objects in chains `depth` deep: FOLDER/objects-N-depth-D.db.
std::string BenchStorePath(unsigned long long objects, unsigned depth);
// The bottom object of a chain: "chain" C "-" D, as store generate names it. Chains 1 to 3
// are whole in every store measured.
std::string BottomOfChain(unsigned chain, unsigned depth);
// The scope of the generated objects.
inline constexpr const char* BenchScope = "Design Criteria";

// Makes the store at `path` the process's store, unless it already is; false with the
// reason when it cannot be opened.
bool UseBenchStore(const std::string& path, std::string* error);
