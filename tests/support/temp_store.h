// SPDX-License-Identifier: MIT
// A fresh store in a temporary folder (a file) or in a database of its own on the tests'
// server, opened as the process's store for the life of a test, with short ways to build
// objects and look at what they see; a second connection to a store file; and reading
// and writing files.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <tolvex/host/store/kv_store.h>
// Tests of a store mostly also run tolvex-host on it.
#include "support/run_program.h"

inline constexpr const char* DefaultScope = "Design Criteria";

// The engines a store can be on; suites over both take these as their parameter.
enum class StoreEngine { File, Server };
inline constexpr StoreEngine BothEngines[] = {StoreEngine::File, StoreEngine::Server};
// "file" or "server", for the names of parameterised cases.
std::string EngineName(StoreEngine engine);
std::string EngineCaseName(const ::testing::TestParamInfo<StoreEngine>& info);

class TempStore {
public:
    explicit TempStore(StoreEngine engine = StoreEngine::File);
    ~TempStore();
    TempStore(const TempStore&) = delete;
    TempStore& operator=(const TempStore&) = delete;

    const std::string& dir() const { return dir_; }
    // The store's file, or its server URI.
    const std::string& path() const { return path_; }
    StoreEngine engine() const { return engine_; }

    // Runs SQL on the store behind the store library's back (the tables objects,
    // attributes and meta, on either engine); fails the test when it is refused.
    void ExecSql(const std::string& sql);

    // Each fails the test when the store refuses.
    void AddObject(const std::string& name, const std::string& scope = DefaultScope,
                   const char* parent = nullptr, const std::string& parentScope = DefaultScope,
                   unsigned long user = 1);
    void SetText(const std::string& name, const std::string& attribute, const std::string& text,
                 const std::string& scope = DefaultScope, unsigned long user = 1);
    void SetNumber(const std::string& name, const std::string& attribute, double number,
                   const std::string& units = "", const std::string& scope = DefaultScope,
                   unsigned long user = 1);

    // What the object sees of one attribute, own or inherited; nothing when unseen.
    std::optional<KvSeenAttribute> Seen(const std::string& name, const std::string& attribute,
                                        const std::string& scope = DefaultScope,
                                        unsigned long user = 1) const;
    std::vector<KvSeenAttribute> SeenAll(const std::string& name,
                                         const std::string& scope = DefaultScope,
                                         unsigned long user = 1) const;

    // Closes the process's store and opens this file again (as a later run would).
    void Reopen();

private:
    StoreEngine engine_ = StoreEngine::File;
    std::string dir_;
    std::string path_;
    std::string database_; // on the server
};

// A connection of its own to a store file, beside the process's store: another writer
// that holds a transaction, or a way to change a file behind the store's back. The test
// programs do not link SQLite themselves; the host library has it in the process.
class RawStoreConnection {
public:
    // Opens `path` for reading and writing; `create` makes the file when it is missing.
    explicit RawStoreConnection(const std::string& path, bool create = false);
    ~RawStoreConnection();
    RawStoreConnection(const RawStoreConnection&) = delete;
    RawStoreConnection& operator=(const RawStoreConnection&) = delete;

    bool IsOpen() const { return handle_ != nullptr; }
    // Runs SQL statements; fails the test with SQLite's reason when they are refused,
    // unless `error` takes the reason.
    bool Exec(const std::string& sql, std::string* error = nullptr);
    // The first column of the first row of a query, as text; nothing when no row.
    std::optional<std::string> QueryText(const std::string& sql);

private:
    void* handle_ = nullptr; // sqlite3*
};

// The bytes of a file; empty when it cannot be read.
std::string ReadFileBytes(const std::string& path);
// Writes a file whole; fails the test when it cannot.
void WriteFileBytes(const std::string& path, const std::string& bytes);
// Overwrites pages of a closed store file with bytes that are no page, as a failing disk
// leaves them: from the page `table` starts on (from 1) to the end of the file when
// `toTheEnd`, else that page only. Fails the test when the file is too short.
void DamageStorePages(const std::string& path, const std::string& table, bool toTheEnd);

// The names of the files in a folder.
std::set<std::string> FilesIn(const std::string& dir);
// A text's lines, without their line ends.
std::vector<std::string> Lines(const std::string& text);
