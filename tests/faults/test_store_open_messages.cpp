// SPDX-License-Identifier: MIT
// What a command says of a file it cannot open as a store: it points to 'store init' only
// where 'store init' then makes the store (or makes it once the advice before is followed),
// and otherwise says what is wrong with the file.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/temp_store.h"

namespace {

// Each puts something under the name `path` (a store made and closed, holding V-101).
using FileMaker = void (*)(const std::string& path);

void Remove(const std::string& path) {
    std::filesystem::remove(path);
}

void MakeEmpty(const std::string& path) {
    WriteFileBytes(path, "");
}

void MakeText(const std::string& path) {
    WriteFileBytes(path, "V-101: design pressure 150 PSIG\n");
}

void MakeOtherDatabase(const std::string& path) {
    std::filesystem::remove(path);
    RawStoreConnection other(path, true);
    other.Exec("CREATE TABLE readings (tag TEXT, value REAL)");
}

// A store whose schema something else added to.
void AddForeignTable(const std::string& path) {
    RawStoreConnection raw(path);
    raw.Exec("CREATE TABLE notes (text TEXT)");
}

// The mark of a database file is right, the page size in the header is no power of two.
void DamageHeader(const std::string& path) {
    std::string bytes = ReadFileBytes(path);
    ASSERT_GT(bytes.size(), 100U);
    bytes[16] = 0x12;
    bytes[17] = 0x34;
    WriteFileBytes(path, bytes);
}

void MakeFolder(const std::string& path) {
    std::filesystem::remove(path);
    std::filesystem::create_directory(path);
}

void LinkSecondName(const std::string& path) {
    ASSERT_EQ(::link(path.c_str(), (path + ".second").c_str()), 0);
}

struct OpenedFile {
    const char* label;
    FileMaker make;
    const char* says;            // after "tolvex-host: "; {store} stands for the store's name
    bool removeThenInit = false; // the advice: remove the file, then 'store init'
};

class WhatTheOpenSays : public ::testing::TestWithParam<OpenedFile> {};

TEST_P(WhatTheOpenSays, NamesStoreInitOnlyWhereItMakesTheStore) {
    const OpenedFile& file = GetParam();
    TempStore store;
    store.AddObject("V-101");
    KvStore_Close();
    ASSERT_NO_FATAL_FAILURE(file.make(store.path()));

    const ProgramResult shown = RunHostProgram({"--store", store.path(), "store", "show", "V-101"});
    EXPECT_EQ(shown.exitCode, 1);
    EXPECT_EQ(shown.err, "tolvex-host: " +
                             std::string(file.says).replace(std::string(file.says).find("{store}"),
                                                            7, store.path()) +
                             "\n");
    const bool pointsToInit =
        shown.err.find("; make a store with 'store init'") != std::string::npos;
    const ProgramResult init = RunHostProgram({"--store", store.path(), "store", "init"});
    EXPECT_EQ(init.exitCode == 0, pointsToInit)
        << "said: " << shown.err << "store init: " << init.err;
    if (file.removeThenInit) {
        ASSERT_TRUE(std::filesystem::remove(store.path()));
        const ProgramResult again = RunHostProgram({"--store", store.path(), "store", "init"});
        EXPECT_EQ(again.exitCode, 0) << again.err;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, WhatTheOpenSays,
    ::testing::Values(
        OpenedFile{"missing", Remove,
                   "cannot open store {store}: No such file or directory; make a store with "
                   "'store init' or 'store demo'"},
        OpenedFile{"empty", MakeEmpty,
                   "{store} is an empty file, not a Tolvex store; remove it, then make a store "
                   "with 'store init'",
                   true},
        OpenedFile{"text", MakeText, "{store} is not a Tolvex store (not a database file)"},
        OpenedFile{"otherDatabase", MakeOtherDatabase,
                   "{store} is not a Tolvex store (a database of another kind)"},
        OpenedFile{"foreignSchema", AddForeignTable,
                   "{store} is not opened: its schema is not a Tolvex store's (a table 'notes'); "
                   "something else changed it, so use a store made by Tolvex"},
        OpenedFile{"damagedHeader", DamageHeader,
                   "{store} is damaged: its header is not that of a database SQLite can read; "
                   "restore it from a backup"},
        OpenedFile{"folder", MakeFolder, "{store} is a folder, not a Tolvex store"},
        OpenedFile{"twoNames", LinkSecondName,
                   "{store} has 2 names (hard links), and saves made through one name would be "
                   "lost to programs that use another; keep one name (remove the other links, "
                   "or copy the store) and open the store by it"}),
    [](const ::testing::TestParamInfo<OpenedFile>& info) { return std::string(info.param.label); });

} // namespace
