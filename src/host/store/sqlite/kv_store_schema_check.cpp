// SPDX-License-Identifier: MIT
// The check that an SQLite file holds the schema of StoreTables() and nothing else. A file
// whose sqlite_schema holds exactly the rows of a store made by SqliteSchemaStatements()
// has that schema; any other file has the columns, keys, references and indexes of each
// table compared, as SQLite reports them, with those of the same tables made afresh in
// memory, so that only a difference of substance counts, never the spelling of the
// statements that made them (as in a store whose columns were added later).
#include <sqlite3.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/store/sqlite/kv_store_schema.h"

namespace kvstore {
namespace {

struct StatementCloser {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using PreparedStatement = std::unique_ptr<sqlite3_stmt, StatementCloser>;

// The rows of a query with at most one text parameter, each row's columns joined by '|'.
// False when SQLite refused it.
bool Rows(sqlite3* handle, const char* sql, const std::string& parameter,
          std::vector<std::vector<std::string>>* rows) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(handle, sql, -1, &raw, nullptr) != SQLITE_OK) {
        sqlite3_finalize(raw);
        return false;
    }
    const PreparedStatement statement(raw);
    if (sqlite3_bind_parameter_count(raw) > 0) {
        sqlite3_bind_text(raw, 1, parameter.c_str(), static_cast<int>(parameter.size()),
                          SQLITE_TRANSIENT);
    }
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        std::vector<std::string> row;
        for (int column = 0; column < sqlite3_column_count(raw); ++column) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(raw, column));
            row.emplace_back(text != nullptr ? text : "(null)");
        }
        rows->push_back(std::move(row));
    }
    return rc == SQLITE_DONE;
}

// The text of a column of the current row; absent when it is NULL.
std::optional<std::string> OptionalText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    if (text == nullptr) {
        return std::nullopt;
    }
    return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
}

// The file's sqlite_schema holds the rows of a store of `version` made by Tolvex and no
// others. False too when SQLite would not read them.
bool SchemaIsAsMade(sqlite3* handle, int version) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(handle, "SELECT type, name, tbl_name, sql FROM sqlite_schema", -1, &raw,
                           nullptr) != SQLITE_OK) {
        sqlite3_finalize(raw);
        return false;
    }
    const PreparedStatement statement(raw);
    std::vector<SqliteSchemaRow> rows;
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        rows.push_back({OptionalText(raw, 0).value_or(""), OptionalText(raw, 1).value_or(""),
                        OptionalText(raw, 2).value_or(""), OptionalText(raw, 3)});
    }
    if (rc != SQLITE_DONE) {
        return false;
    }
    std::sort(rows.begin(), rows.end());
    return rows == SqliteSchemaRows(version);
}

// A name from the file as a message may show it: on one line, not too long.
std::string Shown(const std::string& name) {
    std::string shown;
    for (const char c : name.substr(0, 64)) {
        shown += static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? '?' : c;
    }
    return "'" + (name.size() > 64 ? shown + "..." : shown) + "'";
}

// A table of a store of `version`: a store of an older version holds none of the tables
// made later (a history table in a store from before the history is foreign to it).
bool IsStoreTable(const std::string& name, int version) {
    const std::span<const SchemaTable> tables = StoreTables(version);
    return std::any_of(tables.begin(), tables.end(),
                       [&](const SchemaTable& table) { return name == table.name; });
}

// Tables SQLite keeps for itself: the counters of AUTOINCREMENT and what ANALYZE learnt.
bool IsSqliteTable(const std::string& name) {
    return name == "sqlite_sequence" || name == "sqlite_stat1" || name == "sqlite_stat4";
}

// What the schema holds besides the store's tables and the indexes of their keys.
bool ForeignEntries(sqlite3* handle, int version, std::vector<std::string>* found) {
    std::vector<std::vector<std::string>> entries;
    if (!Rows(handle, "SELECT type, name, tbl_name, coalesce(sql, '') FROM sqlite_schema", "",
              &entries)) {
        return false;
    }
    for (const std::vector<std::string>& entry : entries) {
        const std::string& type = entry[0];
        const std::string& name = entry[1];
        const std::string& table = entry[2];
        if (type == "table" && IsStoreTable(name, version)) {
            if (entry[3].rfind("CREATE TABLE ", 0) != 0) {
                found->push_back("a table " + Shown(name) + " of another kind");
            }
            continue;
        }
        if (type == "table" && IsSqliteTable(name)) {
            continue;
        }
        // The indexes SQLite makes for a table's keys; compared with the table.
        if (type == "index" && IsStoreTable(table, version) &&
            name.rfind("sqlite_autoindex_", 0) == 0) {
            continue;
        }
        if (type == "table") {
            found->push_back("a table " + Shown(name));
        } else if (type == "index" || type == "trigger") {
            found->push_back("a" + std::string(type == "index" ? "n " : " ") + type + " " +
                             Shown(name) + " on " + Shown(table));
        } else {
            found->push_back("a " + type + " " + Shown(name));
        }
    }
    return true;
}

// How SQLite describes one table: its columns by name, and its references and indexes.
struct TableShape {
    std::vector<std::string> columnOrder;
    std::map<std::string, std::string> columns;
    std::vector<std::vector<std::string>> references;
    std::vector<std::vector<std::string>> indexes;
};

bool ReadShape(sqlite3* handle, const std::string& table, TableShape* shape) {
    std::vector<std::vector<std::string>> columns;
    if (!Rows(handle,
              "SELECT name, upper(type), \"notnull\", coalesce(dflt_value, '(none)'), pk, hidden"
              " FROM pragma_table_xinfo(?1) ORDER BY cid",
              table, &columns)) {
        return false;
    }
    for (const std::vector<std::string>& column : columns) {
        shape->columnOrder.push_back(column[0]);
        std::string description;
        for (std::size_t index = 1; index < column.size(); ++index) {
            description += column[index] + "|";
        }
        shape->columns[column[0]] = description;
    }
    if (!Rows(handle,
              "SELECT id, seq, \"table\", \"from\", \"to\", on_update, on_delete, \"match\""
              " FROM pragma_foreign_key_list(?1) ORDER BY id, seq",
              table, &shape->references)) {
        return false;
    }
    return Rows(handle,
                "SELECT list.name, list.\"unique\", list.origin, list.partial, info.seqno,"
                " coalesce(info.name, '(expression)'), info.\"desc\", info.coll, info.key"
                " FROM pragma_index_list(?1) AS list, pragma_index_xinfo(list.name) AS info"
                " WHERE info.key = 1 ORDER BY list.name, info.seqno",
                table, &shape->indexes);
}

// What differs between a table of the file and the same table made afresh.
void CompareShapes(const std::string& table, const TableShape& file, const TableShape& expected,
                   std::vector<std::string>* found) {
    for (const std::string& name : expected.columnOrder) {
        const auto seen = file.columns.find(name);
        if (seen == file.columns.end()) {
            found->push_back("no column " + table + "." + name);
        } else if (seen->second != expected.columns.at(name)) {
            found->push_back("a changed column " + table + "." + name);
        }
    }
    for (const std::string& name : file.columnOrder) {
        if (expected.columns.count(name) == 0) {
            found->push_back("an extra column " + Shown(table + "." + name));
        }
    }
    if (file.references != expected.references) {
        found->push_back("changed references of table " + table);
    }
    if (file.indexes != expected.indexes) {
        found->push_back("changed keys of table " + table);
    }
}

struct ConnectionCloser {
    void operator()(sqlite3* handle) const { sqlite3_close_v2(handle); }
};

} // namespace

bool SqliteSchemaDifferences(sqlite3* handle, int version, std::vector<std::string>* found) {
    if (SchemaIsAsMade(handle, version)) {
        return true;
    }
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE, nullptr);
    const std::unique_ptr<sqlite3, ConnectionCloser> fresh(raw);
    if (rc != SQLITE_OK || sqlite3_exec(raw, SqliteSchemaStatements(version).c_str(), nullptr,
                                        nullptr, nullptr) != SQLITE_OK) {
        return false;
    }
    if (!ForeignEntries(handle, version, found)) {
        return false;
    }
    for (const SchemaTable& table : StoreTables(version)) {
        TableShape inFile;
        TableShape expected;
        if (!ReadShape(handle, table.name, &inFile) || !ReadShape(raw, table.name, &expected)) {
            return false;
        }
        if (inFile.columnOrder.empty()) {
            found->push_back(std::string("no table ") + table.name);
            continue;
        }
        CompareShapes(table.name, inFile, expected, found);
    }
    return true;
}

} // namespace kvstore
