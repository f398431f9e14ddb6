// SPDX-License-Identifier: MIT
// The tables of a store as data, and the SQLite statements made from them.
#include "host/store/sqlite/kv_store_schema.h"

#include <algorithm>
#include <array>

namespace kvstore {
namespace {

constexpr SchemaColumn ObjectColumns[] = {
    {"id", "INTEGER", false, nullptr, 1, {}, nullptr},
    {"user_instance", "INTEGER", true, nullptr, 0, {}, nullptr},
    {"name", "TEXT", true, nullptr, 0, {}, nullptr},
    {"scope", "TEXT", true, nullptr, 0, {}, nullptr},
    {"parent_id", "INTEGER", false, nullptr, 0, {"objects", "id", "SET NULL"}, nullptr},
    // Advanced by every commit that changes the object; since version 2.
    {"revision", "INTEGER", true, "0", 0, {}, nullptr},
    // The hash of the object's newest change record; since version 3.
    {"history_head", "TEXT", true, "''", 0, {}, nullptr},
};
// The objects of version 1: without the revision; of version 2: without the head.
constexpr std::size_t ObjectColumnsBeforeRevisions = 5;
constexpr std::size_t ObjectColumnsBeforeHistory = 6;
constexpr const char* ObjectKey[] = {"user_instance", "name", "scope"};

constexpr SchemaColumn AttributeColumns[] = {
    {"object_id", "INTEGER", true, nullptr, 1, {"objects", "id", "CASCADE"}, nullptr},
    {"name", "TEXT", true, nullptr, 2, {}, nullptr},
    {"kind", "TEXT", true, nullptr, 0, {}, "kind IN ('number', 'text')"},
    {"number", "REAL", false, nullptr, 0, {}, nullptr},
    {"units", "TEXT", true, "''", 0, {}, nullptr},
    {"text", "TEXT", false, nullptr, 0, {}, nullptr},
};

constexpr SchemaColumn MetaColumns[] = {
    {"key", "TEXT", false, nullptr, 1, {}, nullptr},
    {"value", "TEXT", true, nullptr, 0, {}, nullptr},
};

// One row per stored change of an object (kv_change_record.h tells its content).
constexpr SchemaColumn ChangeColumns[] = {
    {"id", "INTEGER", false, nullptr, 1, {}, nullptr},
    {"object_id", "INTEGER", true, nullptr, 0, {"objects", "id", "CASCADE"}, nullptr},
    {"revision", "INTEGER", true, nullptr, 0, {}, nullptr},
    {"kind", "TEXT", true, nullptr, 0, {}, nullptr},
    {"what", "TEXT", true, nullptr, 0, {}, nullptr},
    {"time_ms", "INTEGER", true, nullptr, 0, {}, nullptr},
    {"who", "TEXT", true, nullptr, 0, {}, nullptr},
    {"program", "TEXT", true, nullptr, 0, {}, nullptr},
    {"version", "TEXT", true, nullptr, 0, {}, nullptr},
    {"previous_hash", "TEXT", true, nullptr, 0, {}, nullptr},
    {"hash", "TEXT", true, nullptr, 0, {}, nullptr},
};
constexpr const char* ChangeKey[] = {"object_id", "revision"};

// One row per attribute a change changed: its value before and after, each as the
// attributes table keeps one, or 'none'.
constexpr SchemaColumn ChangeAttributeColumns[] = {
    {"change_id", "INTEGER", true, nullptr, 1, {"changes", "id", "CASCADE"}, nullptr},
    {"name", "TEXT", true, nullptr, 2, {}, nullptr},
    {"before_kind", "TEXT", true, nullptr, 0, {}, "before_kind IN ('none', 'number', 'text')"},
    {"before_number", "REAL", false, nullptr, 0, {}, nullptr},
    {"before_units", "TEXT", true, "''", 0, {}, nullptr},
    {"before_text", "TEXT", false, nullptr, 0, {}, nullptr},
    {"after_kind", "TEXT", true, nullptr, 0, {}, "after_kind IN ('none', 'number', 'text')"},
    {"after_number", "REAL", false, nullptr, 0, {}, nullptr},
    {"after_units", "TEXT", true, "''", 0, {}, nullptr},
    {"after_text", "TEXT", false, nullptr, 0, {}, nullptr},
};

constexpr SchemaTable Tables[] = {
    {"objects", ObjectColumns, ObjectKey, true, false},
    {"attributes", AttributeColumns, {}, false, true},
    {"meta", MetaColumns, {}, false, true},
    {"changes", ChangeColumns, ChangeKey, true, false},
    {"change_attributes", ChangeAttributeColumns, {}, false, true},
};
constexpr SchemaTable TablesBeforeHistory[] = {
    {"objects", std::span<const SchemaColumn>(ObjectColumns, ObjectColumnsBeforeHistory), ObjectKey,
     true, false},
    {"attributes", AttributeColumns, {}, false, true},
    {"meta", MetaColumns, {}, false, true},
};
constexpr SchemaTable TablesBeforeRevisions[] = {
    {"objects", std::span<const SchemaColumn>(ObjectColumns, ObjectColumnsBeforeRevisions),
     ObjectKey, true, false},
    {"attributes", AttributeColumns, {}, false, true},
    {"meta", MetaColumns, {}, false, true},
};

std::string ColumnDefinition(const SchemaTable& table, const SchemaColumn& column,
                             bool singlePrimaryKey) {
    std::string sql = std::string(column.name) + " " + column.type;
    if (singlePrimaryKey && column.primaryKeyPosition == 1) {
        sql += table.autoIncrement ? " PRIMARY KEY AUTOINCREMENT" : " PRIMARY KEY";
    }
    if (column.notNull) {
        sql += " NOT NULL";
    }
    if (column.defaultValue != nullptr) {
        sql += std::string(" DEFAULT ") + column.defaultValue;
    }
    if (column.check != nullptr) {
        sql += std::string(" CHECK (") + column.check + ")";
    }
    if (column.reference.table != nullptr) {
        sql += std::string(" REFERENCES ") + column.reference.table + " (" +
               column.reference.column + ") ON DELETE " + column.reference.onDelete;
    }
    return sql;
}

// The number of columns of the table's primary key.
int PrimaryKeyLength(const SchemaTable& table) {
    return static_cast<int>(
        std::count_if(table.columns.begin(), table.columns.end(),
                      [](const SchemaColumn& column) { return column.primaryKeyPosition != 0; }));
}

// The statement that makes the table, as SQLite keeps it in sqlite_schema: without the
// closing semicolon.
std::string TableDefinition(const SchemaTable& table) {
    const int keyLength = PrimaryKeyLength(table);
    const bool singlePrimaryKey = keyLength == 1;
    std::string sql = std::string("CREATE TABLE ") + table.name + " (";
    const char* separator = "\n    ";
    for (const SchemaColumn& column : table.columns) {
        sql += separator + ColumnDefinition(table, column, singlePrimaryKey);
        separator = ",\n    ";
    }
    if (!singlePrimaryKey) {
        std::array<const char*, 8> key{};
        for (const SchemaColumn& column : table.columns) {
            if (column.primaryKeyPosition > 0 &&
                static_cast<std::size_t>(column.primaryKeyPosition) <= key.size()) {
                key[static_cast<std::size_t>(column.primaryKeyPosition - 1)] = column.name;
            }
        }
        sql += std::string(separator) + "PRIMARY KEY (";
        for (int index = 0; index < keyLength; ++index) {
            sql += std::string(index == 0 ? "" : ", ") + key[static_cast<std::size_t>(index)];
        }
        sql += ")";
    }
    if (!table.uniqueKey.empty()) {
        sql += std::string(separator) + "UNIQUE (";
        for (std::size_t index = 0; index < table.uniqueKey.size(); ++index) {
            sql += std::string(index == 0 ? "" : ", ") + table.uniqueKey[index];
        }
        sql += ")";
    }
    sql += "\n)";
    sql += table.withoutRowid ? " WITHOUT ROWID" : "";
    return sql;
}

// SQLite makes an index for the primary key, or numbers one for it in a table without
// row numbers: there is a primary key and it is not the row number (a single INTEGER
// column of a table with row numbers).
bool PrimaryKeyIsIndexed(const SchemaTable& table) {
    const int keyLength = PrimaryKeyLength(table);
    if (keyLength == 0) {
        return false;
    }
    if (table.withoutRowid || keyLength != 1) {
        return true;
    }
    return std::none_of(table.columns.begin(), table.columns.end(), [](const SchemaColumn& c) {
        return c.primaryKeyPosition == 1 && std::string(c.type) == "INTEGER";
    });
}

} // namespace

std::span<const SchemaTable> StoreTables(int version) {
    if (version < RevisionsSinceVersion) {
        return TablesBeforeRevisions;
    }
    if (version < HistorySinceVersion) {
        return TablesBeforeHistory;
    }
    return Tables;
}

std::string SqliteSchemaStatements(int version) {
    std::string sql;
    for (const SchemaTable& table : StoreTables(version)) {
        sql += TableDefinition(table) + ";\n";
    }
    return sql;
}

std::string SqliteHistoryStatements() {
    std::string sql;
    for (const SchemaTable& table : StoreTables()) {
        const std::span<const SchemaTable> before = StoreTables(HistorySinceVersion - 1);
        const bool older = std::any_of(before.begin(), before.end(), [&](const SchemaTable& t) {
            return std::string_view(t.name) == table.name;
        });
        if (!older) {
            sql += TableDefinition(table) + ";\n";
        }
    }
    return sql;
}

std::vector<SqliteSchemaRow> SqliteSchemaRows(int version) {
    std::vector<SqliteSchemaRow> rows;
    bool counted = false;
    for (const SchemaTable& table : StoreTables(version)) {
        rows.push_back({"table", table.name, table.name, TableDefinition(table)});
        // SQLite counts the rows given out by AUTOINCREMENT in a table of its own.
        if (table.autoIncrement && !counted) {
            rows.push_back({"table", "sqlite_sequence", "sqlite_sequence",
                            "CREATE TABLE sqlite_sequence(name,seq)"});
            counted = true;
        }
        // The indexes SQLite makes for the keys, numbered in the order of the statement;
        // the primary key of a table without row numbers takes a number but is the table
        // itself, with no row of its own.
        const auto index = [&](int number) {
            return SqliteSchemaRow{"index",
                                   "sqlite_autoindex_" + std::string(table.name) + "_" +
                                       std::to_string(number),
                                   table.name, std::nullopt};
        };
        const int keyIndexes = PrimaryKeyIsIndexed(table) ? 1 : 0;
        if (keyIndexes == 1 && !table.withoutRowid) {
            rows.push_back(index(1));
        }
        if (!table.uniqueKey.empty()) {
            rows.push_back(index(keyIndexes + 1));
        }
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

} // namespace kvstore
