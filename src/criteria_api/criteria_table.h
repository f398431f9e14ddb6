// SPDX-License-Identifier: MIT
// Between the library's range table and the criteria of a host tool: the kind's names,
// the numbers of cells, and the load that the dialog does.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "criteria/criteria_binding.h"
#include "platform/framework/afx_string.h"
#include <tolvex/criteria_api/tolvex_criteria.h>

namespace tolvex {

CriteriaKind ToCriteriaKind(Kind kind);
// The object's scope as the dialog uses it: "Design Criteria" for an empty or blank one.
std::string ScopeOf(const ObjectId& object);
// The value of one column of a range.
Value& ColumnValue(Range& range, RangeColumn column);
const Value& ColumnValue(const Range& range, RangeColumn column);

// The number of a cell's text (a blank or unreadable text: none).
std::optional<double> CellNumberOf(const char* text);
// The text a number enters the table with when a host tool gives it: its shortest exact
// fixed form, in the locale's form (as a user would type it).
CString CellTextOf(const std::optional<double>& number);

// The binding of the object, loaded as the dialog loads it. Null, with `error` saying
// why, when no store is open or the object is not stored.
std::unique_ptr<CriteriaBinding> LoadBinding(const ObjectId& object, Kind kind, int unitsSystem,
                                             std::string* error);

// Validation of a range table of `kind` shown in `unitsSystem`, with the dialog's rules.
Findings CheckTable(CriteriaKind kind, int unitsSystem, const RangeTable& table);

} // namespace tolvex
