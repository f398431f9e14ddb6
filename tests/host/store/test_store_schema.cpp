// SPDX-License-Identifier: MIT
// The rows a store's sqlite_schema holds, as the open takes them for a store made by
// Tolvex without comparing its tables one by one: they must be exactly those SQLite
// writes for the statements that make a store, of each version, or the open would let
// through a file that the comparison of its tables refuses.
#include <gtest/gtest.h>

#include <string>

#include "host/store/sqlite/kv_store_schema.h"
#include "support/temp_store.h"

namespace {

// The rows, one a line, in the order of SqliteSchemaRows.
constexpr const char* RowsAsText =
    "SELECT group_concat(line, char(10)) FROM (SELECT type || '|' || name || '|' || tbl_name"
    " || '|' || coalesce(sql, '(none)') AS line FROM sqlite_schema"
    " ORDER BY type, name, tbl_name, sql)";

std::string RowsAsTextOf(int version) {
    std::string text;
    for (const kvstore::SqliteSchemaRow& row : kvstore::SqliteSchemaRows(version)) {
        text += (text.empty() ? "" : "\n") + row.type + "|" + row.name + "|" + row.tableName + "|" +
                row.sql.value_or("(none)");
    }
    return text;
}

class SchemaRows : public ::testing::TestWithParam<int> {};

TEST_P(SchemaRows, AreThoseSqliteWritesForTheStatementsThatMakeAStore) {
    const int version = GetParam();
    TempStore store;
    const std::string path = store.dir() + "/made.db";
    RawStoreConnection raw(path, true);
    ASSERT_TRUE(raw.Exec(kvstore::SqliteSchemaStatements(version)));
    EXPECT_EQ(raw.QueryText(RowsAsText).value_or(""), RowsAsTextOf(version));
}

INSTANTIATE_TEST_SUITE_P(Versions, SchemaRows, ::testing::Values(1, KvStore_SchemaVersion),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "version" + std::to_string(info.param);
                         });

} // namespace
