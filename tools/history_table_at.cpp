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

bool OwnValuesAt(const tolvex::ObjectId& object, long long revision,
                 std::vector<KvOwnValue>* values, std::string* error) {
    return KvStore_OwnValuesAt(object.user, object.name.c_str(), object.scope.c_str(), revision,
                               values, error);
}

} // namespace

std::optional<int> UnitsSystemAt(const tolvex::ObjectId& object, tolvex::Kind kind,
                                 long long revision, std::string* error) {
    std::vector<KvOwnValue> values;
    if (!OwnValuesAt(object, revision, &values, error)) {
        return std::nullopt;
    }
    const std::string metric = tolvex::UnitsText(kind, 1);
    for (const KvOwnValue& value : values) {
        if (value.name == BaseUnitsAttribute(kind)) {
            return !value.isNumber && value.text == metric ? 1 : 0;
        }
    }
    return 0;
}

bool ReadCriteriaAt(const tolvex::ObjectId& object, tolvex::Kind kind, int unitsSystem,
                    long long revision, tolvex::Criteria* criteria, std::string* error) {
    std::vector<KvOwnValue> values;
    if (!OwnValuesAt(object, revision, &values, error)) {
        return false;
    }
    const KvReadAsOf asOf(object.user, object.name, object.scope, std::move(values));
    return tolvex::ReadCriteria(object, kind, unitsSystem, criteria, error);
}
