// SPDX-License-Identifier: MIT
// The change records on a server: a record as the commit statement's parameters, and the
// rows of a history read as each object's records, oldest first.
#pragma once

#include <vector>

#include "host/store/kv_store_engine.h"
#include "host/store/pg/kv_store_pg_conn.h"

namespace kvstore::pg {

// Each record of the objects chosen with each attribute it changed, the object's row
// alone for one without a record.
#define TOLVEX_PG_HISTORY_SQL(WHERE, ORDER)                                                        \
    "SELECT o.id, o.user_instance, o.name, o.scope, o.history_head, c.id, c.revision, c.kind,"     \
    " c.what, c.time_ms, c.who, c.program, c.version, c.previous_hash, c.hash, a.name,"            \
    " a.before_kind, a.before_number, a.before_units, a.before_text, a.after_kind,"                \
    " a.after_number, a.after_units, a.after_text"                                                 \
    " FROM tolvex.objects o LEFT JOIN tolvex.changes c ON c.object_id = o.id"                      \
    " LEFT JOIN tolvex.change_attributes a ON a.change_id = c.id WHERE " WHERE " ORDER BY " ORDER  \
    ", a.name COLLATE \"C\""
// The object's history ($1 user instance, $2 name, $3 scope).
inline constexpr const char* ObjectHistorySql = TOLVEX_PG_HISTORY_SQL(
    "o.user_instance = $1::bigint AND o.name = $2 AND o.scope = $3", "c.revision");
// The history of every object that has one (a record, or a head), by object.
inline constexpr const char* AllHistorySql =
    TOLVEX_PG_HISTORY_SQL("(c.id IS NOT NULL OR o.history_head <> '')", "o.id, c.revision");
// The objects of a store from before the history, read as it is: the object's row, no
// record.
inline constexpr const char* ObjectWithoutHistorySql =
    "SELECT o.id, o.user_instance, o.name, o.scope, '' FROM tolvex.objects o"
    " WHERE o.user_instance = $1::bigint AND o.name = $2 AND o.scope = $3";

// Adds the commit statement's parameters of the record ($13 to $31 of CommitSql) to
// `parameters`; when the record is null, none is kept (every field empty).
void AddRecordParameters(const ChangeRecord* record, Parameters* parameters);

// The histories of the rows of ObjectHistorySql or AllHistorySql, each object's records
// oldest first.
std::vector<ObjectHistory> HistoriesOf(const PGresult* rows);

} // namespace kvstore::pg
