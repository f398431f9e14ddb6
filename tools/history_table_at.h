// SPDX-License-Identifier: MIT
// The criteria table of an object as it stood after an earlier change: its own values of
// then (kv_history.h), read through the library's own load as `criteria show` reads
// today's. Shared by `history --revision` and `criteria revert`.
#pragma once

#include <optional>
#include <string>

#include <tolvex/criteria_api/tolvex_criteria.h>

// The table as the dialog would have loaded it after the change of `revision`: the
// object's own values of then, its ancestors' as they are now; in `unitsSystem`, or when
// none is given in the units it was stored in then (metric when the base units stored
// with its ranges were the kind's metric units, else English), so that storing it again
// converts nothing. False with `error` saying why.
bool ReadCriteriaAt(const tolvex::ObjectId& object, tolvex::Kind kind,
                    std::optional<int> unitsSystem, long long revision, tolvex::Criteria* criteria,
                    std::string* error);
