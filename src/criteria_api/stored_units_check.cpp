// SPDX-License-Identifier: MIT
// The refusal of a tool's read or store of criteria held in units it cannot convert.
#include "criteria_api/stored_units_check.h"

#include "criteria/criteria_kind.h"
#include "criteria_api/criteria_table.h"

namespace tolvex {

std::string UnknownStoredUnitsError(const ObjectId& object, Kind kind, int unitsSystem,
                                    const std::string& storedUnits) {
    const KindTraits& traits = KindTable(ToCriteriaKind(kind));
    const std::string shown = UnitsText(kind, unitsSystem);
    return "the criteria of '" + object.name + "' are stored in \"" + storedUnits +
           "\", units the units service cannot convert into " + shown +
           "; no value is shown, computed or stored in units it is not in: set \"" +
           traits.baseUnitsAttribute + "\" to units it knows, such as " + shown;
}

} // namespace tolvex
