// SPDX-License-Identifier: MIT
// The benchmarks of the criteria dialog: open, OK and Reset on the bottom object of a
// chain, each beside its floor, for every store size and depth measured.
#pragma once

#include <array>

// The store sizes and depths measured.
inline constexpr std::array<unsigned long long, 3> BenchObjectCounts{1000, 100000, 1000000};
inline constexpr std::array<unsigned, 3> BenchDepths{1, 4, 16};

// Registers "OPERATION/OBJECTS/DEPTH" for each operation (open, ok, reset), size and depth,
// in the order of the stores, so that each store is opened once.
void RegisterCriteriaBenchmarks();
