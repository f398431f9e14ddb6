// SPDX-License-Identifier: MIT
// Whether a tool may show or change the stored criteria of an object in the units it asks
// for: the stored base units must be ones the units service converts into them.
#pragma once

#include <string>

#include "criteria_api/tolvex_criteria.h"

namespace tolvex {

// True when the object holds no stored ranges, holds them without base units (taken to be
// in the shown units), or in base units the units service converts into the units of
// `kind` in `unitsSystem`. Otherwise false, with `error` naming the stored units: the
// dialog would show such values unconverted, under a header that names other units, so a
// tool refuses to show, compute with or change them.
bool StoredUnitsConvert(const ObjectId& object, Kind kind, int unitsSystem, std::string* error);

} // namespace tolvex
