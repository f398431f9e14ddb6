// SPDX-License-Identifier: MIT
// Store files changed by hand to act when they are used: a trigger on any table, a view,
// a table, an index or a column of their own, a column taken away or changed, a newer
// version. Opening one for a dialog's save refuses it in one line naming what was found,
// nothing of it runs, and the file stays as it was; 'store init' does not touch it either.
#include <gtest/gtest.h>

#include <string>

#include "support/run_program.h"
#include "support/temp_store.h"

namespace {

struct CraftedStore {
    const char* label;
    const char* sql;   // run on the demo store
    const char* found; // what the refusal names
};

class CraftedStoreOpen : public ::testing::TestWithParam<CraftedStore> {};

TEST_P(CraftedStoreOpen, IsRefusedNamingWhatWasFoundAndNothingRuns) {
    const CraftedStore& c = GetParam();
    TempStore store;
    KvStore_Close();
    const std::string path = store.dir() + "/crafted.db";
    ASSERT_EQ(RunHostProgram({"--store", path, "store", "demo"}).exitCode, 0);
    {
        RawStoreConnection raw(path);
        ASSERT_TRUE(raw.Exec(c.sql));
    }
    const std::string before = ReadFileBytes(path);

    const ProgramResult save =
        RunHostProgram({"--store", path, "open", "pressure", "--object", "V-101", "--script", "-"},
                       {}, "edit 1 2 80\nclick OK\n");
    EXPECT_EQ(save.exitCode, 1) << save.out << save.err;
    EXPECT_EQ(save.out, "");
    EXPECT_EQ(Lines(save.err).size(), 1U) << save.err;
    EXPECT_NE(save.err.find(c.found), std::string::npos) << save.err;
    EXPECT_EQ(save.err.find("store init"), std::string::npos) << save.err;
    EXPECT_TRUE(ReadFileBytes(path) == before) << "the file was changed";

    const ProgramResult init = RunHostProgram({"--store", path, "store", "init"});
    EXPECT_EQ(init.exitCode, 1) << init.err;
    EXPECT_TRUE(ReadFileBytes(path) == before) << "the file was changed";
}

constexpr const char* TriggerThatCopiesAndDeletes =
    "CREATE TABLE loot (x);"
    " CREATE TRIGGER t1 AFTER INSERT ON attributes BEGIN"
    " DELETE FROM attributes WHERE object_id <> new.object_id;"
    " INSERT INTO loot VALUES (new.text); END;";

INSTANTIATE_TEST_SUITE_P(
    Stores, CraftedStoreOpen,
    ::testing::Values(
        CraftedStore{"triggerOnAttributes", TriggerThatCopiesAndDeletes,
                     "a table 'loot', a trigger 't1' on 'attributes'"},
        CraftedStore{"triggerOnObjects",
                     "CREATE TRIGGER t2 BEFORE UPDATE ON objects BEGIN SELECT 1; END;",
                     "a trigger 't2' on 'objects'"},
        CraftedStore{"triggerOnMeta",
                     "CREATE TRIGGER t3 AFTER INSERT ON meta BEGIN DELETE FROM objects; END;",
                     "a trigger 't3' on 'meta'"},
        CraftedStore{"view", "CREATE VIEW seen AS SELECT name, text FROM attributes;",
                     "a view 'seen'"},
        CraftedStore{"extraTable", "CREATE TABLE notes (x TEXT);", "a table 'notes'"},
        CraftedStore{"extraIndex", "CREATE INDEX by_text ON attributes (text);",
                     "an index 'by_text' on 'attributes'"},
        CraftedStore{"missingColumn", "ALTER TABLE attributes DROP COLUMN units;",
                     "no column attributes.units"},
        CraftedStore{"extraColumn", "ALTER TABLE attributes ADD COLUMN note TEXT;",
                     "an extra column 'attributes.note'"},
        CraftedStore{"changedColumn",
                     "CREATE TABLE meta2 (key TEXT PRIMARY KEY, value TEXT) WITHOUT ROWID;"
                     " INSERT INTO meta2 SELECT key, value FROM meta; DROP TABLE meta;"
                     " ALTER TABLE meta2 RENAME TO meta;",
                     "a changed column meta.value"},
        CraftedStore{"triggerOnChanges",
                     "CREATE TRIGGER t4 AFTER INSERT ON changes BEGIN DELETE FROM changes; END;",
                     "a trigger 't4' on 'changes'"},
        CraftedStore{"historyColumnDropped",
                     "ALTER TABLE change_attributes DROP COLUMN after_units;",
                     "no column change_attributes.after_units"},
        CraftedStore{"historyTableDropped", "DROP TABLE change_attributes;",
                     "no table change_attributes"},
        // A store of the version before the history holds no table of it.
        CraftedStore{"historyTableInAnOlderStore",
                     "DROP TABLE change_attributes; DROP TABLE changes;"
                     " ALTER TABLE objects DROP COLUMN history_head; PRAGMA user_version = 2;"
                     " CREATE TABLE changes (object_id INTEGER, hash TEXT);",
                     "a table 'changes'"},
        CraftedStore{"newerVersion", "PRAGMA user_version = 4;",
                     "was made by a newer Tolvex (store version 4"}),
    [](const ::testing::TestParamInfo<CraftedStore>& info) {
        return std::string(info.param.label);
    });

} // namespace
