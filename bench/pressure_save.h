// SPDX-License-Identifier: MIT
// The design pressure criteria that the benchmarks read and write: the names a load of the
// dialog reads, and what the dialog's save writes after the benchmarks' one edit, shared
// by the in-process benchmarks and the bare program of the cold start.
#pragma once

#include <string>
#include <vector>

#include "store_floor.h"

// The twenty per-range attributes, range by range, each range's columns in order.
std::vector<std::string> PressureRangeNames();
// What a load reads: the count of ranges, then the twenty per-range attributes.
std::vector<std::string> PressureLoadedNames();

// The benchmarks' edit moves the lower limit of range 2 (the upper limit of range 1
// follows it): what the dialog's OK then writes, the count, the base units and the twenty
// cells, given the cells as the dialog showed them (in the order of PressureRangeNames)
// and the text typed.
StoreFloor::Values PressureSavedAfterEdit(const std::vector<std::string>& shown,
                                          const std::string& edited);
