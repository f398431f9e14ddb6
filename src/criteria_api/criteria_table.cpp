// SPDX-License-Identifier: MIT
// The criteria of a host tool and the library's range table: names, numbers, the load.
#include "criteria_api/criteria_table.h"
#include "criteria_api/stored_units_check.h"

#include <charconv>
#include <utility>

#include "criteria/number_text.h"
#include "host/text/util32.h"
#include <tolvex/host/store/kv_store.h>

namespace tolvex {

CriteriaKind ToCriteriaKind(Kind kind) {
    return kind == Kind::Temperature ? CriteriaKind::Temperature : CriteriaKind::Pressure;
}

std::string ScopeOf(const ObjectId& object) {
    return CkvString(object.scope.c_str()).IsBlank() != 0 ? std::string("Design Criteria")
                                                          : object.scope;
}

Value& ColumnValue(Range& range, RangeColumn column) {
    return const_cast<Value&>(ColumnValue(std::as_const(range), column));
}

const Value& ColumnValue(const Range& range, RangeColumn column) {
    switch (column) {
    case RangeColumn::Lower:
        return range.lower;
    case RangeColumn::Upper:
        return range.upper;
    case RangeColumn::ParamA:
        return range.paramA;
    case RangeColumn::ParamB:
        break;
    }
    return range.paramB;
}

std::string UnitsText(Kind kind, int unitsSystem) {
    return ::UnitsText(ToCriteriaKind(kind), unitsSystem);
}

std::optional<double> CellNumberOf(const char* text) {
    if (text == nullptr || *text == '\0') {
        return std::nullopt;
    }
    const CString usText = ToUSForm(text);
    double number = 0.0;
    if (convert_to_double(usText.GetString(), &number) != 0) {
        return std::nullopt;
    }
    return number;
}

CString CellTextOf(const std::optional<double>& number) {
    if (!number) {
        return CString("");
    }
    // The shortest fixed text that reads back as the same number: 120 stays "120".
    char buffer[400];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, *number, std::chars_format::fixed);
    if (result.ec != std::errc()) {
        return FormatFixed(*number);
    }
    return Localized(std::string(buffer, result.ptr).c_str());
}

std::unique_ptr<CriteriaBinding> LoadBinding(const ObjectId& object, Kind kind, int unitsSystem,
                                             std::string* error) {
    if (!KvStore_IsOpen()) {
        *error = "no store is open";
        return nullptr;
    }
    auto binding = std::make_unique<CriteriaBinding>(ToCriteriaKind(kind));
    binding->objectRef.userInstance = object.user;
    binding->objectRef.objectName = object.name.c_str();
    binding->objectRef.objectScope = object.scope.c_str();
    binding->unitsSystem = unitsSystem;
    // The object must be stored: the load itself makes the default ranges for a name the
    // store does not know, and its outcome says which it found.
    CriteriaOutcome loaded;
    binding->LoadCriteria(&loaded);
    if (loaded.kind == CriteriaOutcome::Kind::ObjectNotObtained) {
        // The store refused the read, and has said why on standard error.
        *error = "cannot read the object '" + object.name + "' from the store";
        return nullptr;
    }
    if (!loaded.objectStored) {
        *error = "no object '" + object.name + "' in the scope '" + ScopeOf(object) + "' of user " +
                 std::to_string(object.user) + " in the store";
        return nullptr;
    }
    if (loaded.kind == CriteriaOutcome::Kind::StoredRangesUnconverted) {
        *error = UnknownStoredUnitsError(object, kind, unitsSystem, loaded.storedUnits);
        return nullptr;
    }
    return binding;
}

} // namespace tolvex
