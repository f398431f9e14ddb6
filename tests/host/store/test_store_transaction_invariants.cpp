// SPDX-License-Identifier: MIT
// The store file's transactions keep to their rules in debug builds: a write transaction
// is begun once and never inside another transaction of the connection, committed only
// once begun, and a read transaction is never opened inside another. A caller that breaks
// one stops there; in builds without assertions SQLite refuses the statement instead.
#include <gtest/gtest.h>

#include <string>

#include "host/store/sqlite/kv_store_db.h"
#include "support/temp_store.h"

namespace {

enum class Misstep { BeginTwice, CommitUnbegun, ReadInsideWrite, WriteInsideRead };

struct TransactionCase {
    const char* label;
    Misstep misstep;
};

void PrintTo(const TransactionCase& c, std::ostream* out) {
    *out << c.label;
}

void Break(kvstore::Database& database, Misstep misstep) {
    std::string error;
    kvstore::WriteTransaction write(database);
    switch (misstep) {
    case Misstep::BeginTwice:
        write.Begin(&error);
        write.Begin(&error);
        return;
    case Misstep::CommitUnbegun:
        write.Commit(&error);
        return;
    case Misstep::ReadInsideWrite: {
        write.Begin(&error);
        const kvstore::ReadTransaction read(database);
        return;
    }
    case Misstep::WriteInsideRead: {
        const kvstore::ReadTransaction read(database);
        write.Begin(&error);
        return;
    }
    }
}

class StoreTransactionsDeathTest : public testing::TestWithParam<TransactionCase> {};

TEST_P(StoreTransactionsDeathTest, AMisstepIsStoppedInDebugBuilds) {
    // The child dies where it breaks the rule; the store folder is the parent's to remove.
    testing::FLAGS_gtest_death_test_style = "fast";
    TempStore store;
    const std::shared_ptr<kvstore::Database> database = kvstore::CurrentStore();
    ASSERT_TRUE(database);
    EXPECT_DEBUG_DEATH(Break(*database, GetParam().misstep), "Assertion");
}

INSTANTIATE_TEST_SUITE_P(
    Missteps, StoreTransactionsDeathTest,
    testing::Values(TransactionCase{"beginTwice", Misstep::BeginTwice},
                    TransactionCase{"commitUnbegun", Misstep::CommitUnbegun},
                    TransactionCase{"readInsideWrite", Misstep::ReadInsideWrite},
                    TransactionCase{"writeInsideRead", Misstep::WriteInsideRead}),
    [](const testing::TestParamInfo<TransactionCase>& info) { return info.param.label; });

} // namespace
