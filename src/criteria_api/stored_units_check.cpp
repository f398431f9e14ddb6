// SPDX-License-Identifier: MIT
// The check of an object's stored base units before a tool reads or stores its criteria.
#include "criteria_api/stored_units_check.h"

#include <cstring>

#include "criteria/criteria_kind.h"
#include "criteria/stored_units.h"
#include "criteria_api/criteria_table.h"
#include "host/store/kv_object.h"
#include "host/text/kv_string.h"

namespace tolvex {

bool StoredUnitsConvert(const ObjectId& object, Kind kind, int unitsSystem, std::string* error) {
    const KindTraits& traits = KindTable(ToCriteriaKind(kind));
    const std::string scope = ScopeOf(object);
    CkvGenericObject stored(object.user, object.name.c_str(), scope.c_str(), 0, nullptr, 0);
    if (stored.IsValid() == 0) {
        return true; // the load that follows says that the object cannot be read
    }
    CkvSlot count(nullptr, 0);
    if (stored.GetValueWithInheritance(traits.countAttribute, count, nullptr) == 0) {
        return true; // default ranges, made in the shown units
    }
    char units[128];
    std::memset(units, 0, sizeof units);
    if (stored.GetValueWithInheritance(traits.baseUnitsAttribute, units, nullptr) == 0 ||
        CkvString(units).IsBlank() != 0) {
        return true;
    }
    const std::string shown = UnitsText(kind, unitsSystem);
    if (StoredUnitsChange(units, shown.c_str()).Known()) {
        return true;
    }
    *error = "the criteria of '" + object.name + "' are stored in \"" + std::string(units) +
             "\", units the units service cannot convert into " + shown +
             "; no value is shown, computed or stored in units it is not in: set \"" +
             traits.baseUnitsAttribute + "\" to units it knows, such as " + shown;
    return false;
}

} // namespace tolvex
