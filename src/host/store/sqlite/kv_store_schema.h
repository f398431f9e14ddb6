// SPDX-License-Identifier: MIT
// What a store holds, as data: its tables, their columns, keys and references. Every
// engine makes a new store from this description and, when it opens one, refuses a store
// whose schema differs from it in anything (another table, a trigger, a view, an index, a
// column more, less or changed), so that a store file passed around cannot act when it is
// used. Nothing outside src/host and its tests includes this.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include <tolvex/host/store/kv_store.h>

struct sqlite3;

namespace kvstore {

// A column that refers to a column of another table.
struct SchemaReference {
    const char* table = nullptr; // null: the column refers to nothing
    const char* column = nullptr;
    const char* onDelete = nullptr; // "CASCADE", "SET NULL"
};

struct SchemaColumn {
    const char* name;
    const char* type; // INTEGER, TEXT or REAL
    bool notNull;
    const char* defaultValue; // an SQL literal; null for none
    int primaryKeyPosition;   // its place in the primary key from 1; 0 when not in it
    SchemaReference reference;
    const char* check; // an SQL condition on the column; null for none
};

struct SchemaTable {
    const char* name;
    std::span<const SchemaColumn> columns;
    // The columns of the one unique key besides the primary key; empty for none.
    std::span<const char* const> uniqueKey;
    // The primary key is a single INTEGER column that numbers the rows itself.
    bool autoIncrement;
    // The rows are kept in the order of the primary key, with no row number of their own.
    bool withoutRowid;
};

// The version that gave objects their revision; a store of an older version reads its
// objects as revision 0, and gains the column when it is opened for writing.
inline constexpr int RevisionsSinceVersion = 2;
// The version that records every change (the changes and change_attributes tables, and
// each object's history head); an older store gains them when it is opened for writing,
// and its history starts at its first change after.
inline constexpr int HistorySinceVersion = 3;

// The tables of a store of `version` (1 to KvStore_SchemaVersion), in the order in which
// they are made.
std::span<const SchemaTable> StoreTables(int version = KvStore_SchemaVersion);

// The SQLite statements that make the tables of StoreTables(version).
std::string SqliteSchemaStatements(int version = KvStore_SchemaVersion);

// The SQLite statements that make the tables a store gains with the history.
std::string SqliteHistoryStatements();

// A row of SQLite's sqlite_schema table; `sql` is absent for the indexes SQLite makes for
// a table's keys.
struct SqliteSchemaRow {
    std::string type;
    std::string name;
    std::string tableName;
    std::optional<std::string> sql;

    auto operator<=>(const SqliteSchemaRow&) const = default;
};

// The rows of sqlite_schema in a file where SqliteSchemaStatements(version) was run, in
// the order of their type and name.
std::vector<SqliteSchemaRow> SqliteSchemaRows(int version = KvStore_SchemaVersion);

// Compares the schema of an open SQLite store file of `version` with StoreTables(version),
// adding to `found` a short description of each thing that differs: "a trigger 't1' on
// 'attributes'", "no column attributes.units". False when SQLite would not read the
// schema.
bool SqliteSchemaDifferences(sqlite3* handle, int version, std::vector<std::string>* found);

} // namespace kvstore
