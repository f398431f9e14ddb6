// SPDX-License-Identifier: MIT
// What "store generate" puts into a store: the names of the objects of its chains and
// the criteria that every chain's root holds.
#pragma once

#include <string>
#include <vector>

#include <tolvex/host/store/kv_store.h>

// The objects are named "chain" C "-" L: C the chain (from 1), L the place in it (1 the
// root, the depth the bottom).
inline constexpr const char* GeneratedNamePrefix = "chain";
std::string GeneratedObjectName(unsigned long long chain, unsigned long long level);

// The pressure and temperature criteria of a root, as the criteria dialogs save them:
// per kind the count (5, a number), the base units ("PSIA", "DEG F") and the twenty
// per-range texts in US form, the open upper limit of range 5 empty.
std::vector<KvGeneratedAttribute> GeneratedRootCriteria();
