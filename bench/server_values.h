// SPDX-License-Identifier: MIT
// What the criteria dialog reads and writes of an object on a server, as the floors
// under it do the same work: the pressure kind's names, and the values of a save.
#pragma once

#include <string>
#include <vector>

#include "criteria/criteria_kind.h"
#include "server_floor.h"

// The kind the server's benchmarks measure.
inline constexpr CriteriaKind ServerBenchKind = CriteriaKind::Pressure;

// The attributes the dialog's load reads: the count and the five ranges.
std::vector<std::string> LoadedNames();

// What the dialog's save writes after its edit of range 2's lower limit: the count, the
// base units and the twenty values, the edited limit also as range 1's upper limit.
ServerFloor::Values SavedValues(const std::string& edited);
