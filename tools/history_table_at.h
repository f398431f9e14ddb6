// SPDX-License-Identifier: MIT
// The criteria table of an object as it stood after an earlier change: its own values of
// then (kv_history.h), read through the library's own load as `criteria show` reads
// today's. Shared by `history --revision` and `criteria revert`.
#pragma once

#include <optional>
#include <string>

#include "criteria_api/tolvex_criteria.h"

// The units system a table was stored in after the change of `revision`: metric when the
// base units stored with its ranges then were the kind's metric units, else English.
// Nothing, with `error`, when the values of then cannot be read.
std::optional<int> UnitsSystemAt(const tolvex::ObjectId& object, tolvex::Kind kind,
                                 long long revision, std::string* error);

// The table as the dialog would have loaded it, in `unitsSystem`, after the change of
// `revision`: the object's own values of then, its ancestors' as they are now. False with
// `error` saying why.
bool ReadCriteriaAt(const tolvex::ObjectId& object, tolvex::Kind kind, int unitsSystem,
                    long long revision, tolvex::Criteria* criteria, std::string* error);
