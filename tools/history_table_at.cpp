// SPDX-License-Identifier: MIT
// The criteria table of an object after an earlier change, read through the library's load.
#include "history_table_at.h"

#include <vector>

#include "host/store/kv_history.h"

namespace {

// The attribute the dialog stores its ranges' base units in, per kind; the criteria
// library's own name for it.
const char* BaseUnitsAttribute(tolvex::Kind kind) {
    return kind == tolvex::Kind::Temperature ? "Design Temperature Base Units"
                                             : "Design Pressure Base Units";
}

} // namespace

bool ReadCriteriaAt(const tolvex::ObjectId& object, tolvex::Kind kind,
                    std::optional<int> unitsSystem, long long revision, tolvex::Criteria* criteria,
                    std::string* error) {
    std::vector<KvOwnValue> values;
    if (!KvStore_OwnValuesAt(object.user, object.name.c_str(), object.scope.c_str(), revision,
                             &values, error)) {
        return false;
    }
    if (!unitsSystem) {
        const std::string metric = tolvex::UnitsText(kind, 1);
        unitsSystem = 0;
        for (const KvOwnValue& value : values) {
            if (value.name == BaseUnitsAttribute(kind) && !value.isNumber && value.text == metric) {
                unitsSystem = 1;
            }
        }
    }
    const KvReadAsOf asOf(object.user, object.name, object.scope, std::move(values));
    return tolvex::ReadCriteria(object, kind, *unitsSystem, criteria, error);
}
