// SPDX-License-Identifier: MIT
// Why a tool may not show or change the stored criteria of an object in the units it asks
// for: the stored base units are not ones the units service converts into them.
#pragma once

#include <string>

#include <tolvex/criteria_api/tolvex_criteria.h>

namespace tolvex {

// The one-line refusal for an object whose ranges are stored in `storedUnits`, which the
// units service cannot convert into the units of `kind` in `unitsSystem`: the dialog would
// show such values unconverted, under a header that names other units, so a tool refuses
// to show, compute with or change them.
std::string UnknownStoredUnitsError(const ObjectId& object, Kind kind, int unitsSystem,
                                    const std::string& storedUnits);

} // namespace tolvex
