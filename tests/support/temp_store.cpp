// SPDX-License-Identifier: MIT
// TempStore: a store file in a temporary folder for one test; a second connection to a
// store file; reading and writing files.
#include "support/temp_store.h"

#include <dlfcn.h>
#include <sqlite3.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "support/test_server.h"
#include <tolvex/host/store/kv_object.h>

// Gives a test a store of its own and ways to act on it from two sides. TempStore creates the
// store as the process's current one, and its helpers go through the store library; ExecSql and
// RawStoreConnection reach the same data by separate connections. RawStoreConnection looks
// SQLite's functions up at run time, and the file helpers work on plain bytes. Problems are mostly
// reported as test failures, with empty results returned where there is nothing to give.
std::string EngineName(StoreEngine engine) {
    return engine == StoreEngine::File ? "file" : "server";
}

std::string EngineCaseName(const ::testing::TestParamInfo<StoreEngine>& info) {
    return EngineName(info.param);
}

TempStore::TempStore(StoreEngine engine) : engine_(engine) {
    std::string pattern = (std::filesystem::temp_directory_path() / "tolvex-test-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so pattern holds the real folder name
    // afterwards. On failure dir_ stays empty, which the destructor checks.
    if (::mkdtemp(pattern.data()) == nullptr) {
        ADD_FAILURE() << "cannot make a temporary folder";
        return;
    }
    dir_ = pattern;
    path_ = dir_ + "/store.db";
    if (engine == StoreEngine::Server) {
        // The folder is still made for a server store, so dir() works on both engines; only the
        // path changes to the database's URI.
        path_ = TestServer::Shared().NewDatabase();
        database_ = TestServer::DatabaseOf(path_);
        // Raw SQL of the tests names the tables as a store file does.
        TestServer::Shared().Exec("postgres", "ALTER DATABASE " + database_ +
                                                  " SET search_path = tolvex, public");
    }
    std::string error;
    EXPECT_TRUE(KvStore_Create(path_.c_str(), &error)) << error;
}

void TempStore::ExecSql(const std::string& sql) {
    if (engine_ == StoreEngine::File) {
        RawStoreConnection raw(path_);
        raw.Exec(sql);
        return;
    }
    std::string error;
    EXPECT_TRUE(TestServer::Shared().Exec(database_, sql, &error)) << error;
}

TempStore::~TempStore() {
    // The store is closed before its folder goes. The timeout is process-wide, so it is put back
    // lest a later test inherit this one's value.
    KvStore_Close();
    KvStore_SetBusyTimeout(KvStore_DefaultBusyTimeoutMs);
    std::error_code ignored;
    if (!dir_.empty()) {
        // Removing entries needs write permission on the folder, so the owner's rights are added
        // back first. Errors are ignored because a destructor must not throw.
        std::filesystem::permissions(dir_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(dir_, ignored);
    }
}

void TempStore::AddObject(const std::string& name, const std::string& scope, const char* parent,
                          const std::string& parentScope, unsigned long user) {
    std::string error;
    EXPECT_TRUE(
        KvStore_AddObject(user, name.c_str(), scope.c_str(), parent, parentScope.c_str(), &error))
        << error;
}

void TempStore::SetText(const std::string& name, const std::string& attribute,
                        const std::string& text, const std::string& scope, unsigned long user) {
    CkvGenericObject object(user, name.c_str(), scope.c_str(), 0, nullptr, 0);
    // A failed ASSERT leaves this helper, not the calling test, which runs on with the failure
    // recorded.
    ASSERT_TRUE(object.Exists()) << name;
    object.SetValue(attribute.c_str(), text.c_str(), 0);
    EXPECT_TRUE(object.Commit());
}

void TempStore::SetNumber(const std::string& name, const std::string& attribute, double number,
                          const std::string& units, const std::string& scope, unsigned long user) {
    CkvGenericObject object(user, name.c_str(), scope.c_str(), 0, nullptr, 0);
    ASSERT_TRUE(object.Exists()) << name;
    object.SetValue(attribute.c_str(), number, units.c_str(), 0);
    EXPECT_TRUE(object.Commit());
}

std::optional<KvSeenAttribute> TempStore::Seen(const std::string& name,
                                               const std::string& attribute,
                                               const std::string& scope, unsigned long user) const {
    // The list is a temporary that the loop keeps alive until it ends; the match is returned as a
    // copy.
    for (KvSeenAttribute& seen : SeenAll(name, scope, user)) {
        if (seen.name == attribute) {
            return seen;
        }
    }
    return std::nullopt;
}

std::vector<KvSeenAttribute> TempStore::SeenAll(const std::string& name, const std::string& scope,
                                                unsigned long user) const {
    std::vector<KvSeenAttribute> seen;
    std::string error;
    EXPECT_TRUE(KvStore_ListSeenAttributes(user, name.c_str(), scope.c_str(), &seen, &error))
        << error;
    return seen;
}

void TempStore::Reopen() {
    KvStore_Close();
    std::string error;
    EXPECT_TRUE(KvStore_Open(path_.c_str(), &error)) << error;
}

// ---- RawStoreConnection ------------------------------------------------------------

namespace {

// SQLite's functions, found in the process (the host library brought SQLite in).
template <typename Function> Function* SqliteFunction(const char* name) {
    // Searches the libraries already loaded. The SQLite header supplies just the function types
    // through decltype, so no link-time reference to SQLite arises.
    void* found = ::dlsym(RTLD_DEFAULT, name);
    if (found == nullptr) {
        ADD_FAILURE() << "SQLite's " << name << " is not in the process";
    }
    return reinterpret_cast<Function*>(found);
}

sqlite3* Handle(void* handle) {
    return static_cast<sqlite3*>(handle);
}

} // namespace

RawStoreConnection::RawStoreConnection(const std::string& path, bool create) {
    auto* open = SqliteFunction<decltype(sqlite3_open_v2)>("sqlite3_open_v2");
    auto* busyTimeout = SqliteFunction<decltype(sqlite3_busy_timeout)>("sqlite3_busy_timeout");
    if (open == nullptr || busyTimeout == nullptr) {
        return;
    }
    sqlite3* handle = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
    if (open(path.c_str(), &handle, flags, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << "cannot open " << path << " for a second connection";
        // SQLite may hand back a handle even when opening fails, and it must still be closed;
        // closing a null one does nothing.
        auto* close = SqliteFunction<decltype(sqlite3_close_v2)>("sqlite3_close_v2");
        if (close != nullptr) {
            close(handle);
        }
        return;
    }
    // Statements wait up to 5000 ms for another connection's lock before they are refused as busy.
    busyTimeout(handle, 5000);
    handle_ = handle;
}

RawStoreConnection::~RawStoreConnection() {
    if (handle_ == nullptr) {
        return;
    }
    auto* close = SqliteFunction<decltype(sqlite3_close_v2)>("sqlite3_close_v2");
    if (close != nullptr) {
        close(Handle(handle_));
    }
}

bool RawStoreConnection::Exec(const std::string& sql, std::string* error) {
    auto* exec = SqliteFunction<decltype(sqlite3_exec)>("sqlite3_exec");
    auto* release = SqliteFunction<decltype(sqlite3_free)>("sqlite3_free");
    if (handle_ == nullptr || exec == nullptr || release == nullptr) {
        return false;
    }
    char* message = nullptr;
    if (exec(Handle(handle_), sql.c_str(), nullptr, nullptr, &message) == SQLITE_OK) {
        return true;
    }
    // The message belongs to SQLite and must be freed with sqlite3_free, so its text is copied
    // first. It can be null, hence the fallback word.
    const std::string reason = message != nullptr ? message : "refused";
    release(message);
    if (error != nullptr) {
        *error = reason;
    } else {
        ADD_FAILURE() << "SQL refused: " << reason << "\n" << sql;
    }
    return false;
}

std::optional<std::string> RawStoreConnection::QueryText(const std::string& sql) {
    auto* prepare = SqliteFunction<decltype(sqlite3_prepare_v2)>("sqlite3_prepare_v2");
    auto* step = SqliteFunction<decltype(sqlite3_step)>("sqlite3_step");
    auto* text = SqliteFunction<decltype(sqlite3_column_text)>("sqlite3_column_text");
    auto* finalize = SqliteFunction<decltype(sqlite3_finalize)>("sqlite3_finalize");
    if (handle_ == nullptr || !prepare || !step || !text || !finalize) {
        return std::nullopt;
    }
    sqlite3_stmt* statement = nullptr;
    if (prepare(Handle(handle_), sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
        finalize(statement);
        ADD_FAILURE() << "SQL refused: " << sql;
        return std::nullopt;
    }
    std::optional<std::string> result;
    if (step(statement) == SQLITE_ROW) {
        const auto* value = reinterpret_cast<const char*>(text(statement, 0));
        // The text pointer is valid only until the statement is finalized, so it is copied here.
        // An SQL NULL becomes an empty string, which keeps it apart from a query without rows.
        result = value != nullptr ? value : "";
    }
    finalize(statement);
    return result;
}

// ---- files -----------------------------------------------------------------------

std::string ReadFileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    EXPECT_TRUE(file.good()) << "cannot write " << path;
}

void DamageStorePages(const std::string& path, const std::string& table, bool toTheEnd) {
    std::size_t page = 0;
    std::size_t pageSize = 0;
    {
        // The inner block closes this connection before the file's bytes are read and rewritten.
        RawStoreConnection raw(path);
        page = std::stoul(
            raw.QueryText("SELECT rootpage FROM sqlite_schema WHERE name = '" + table + "'")
                .value_or("0"));
        pageSize = std::stoul(raw.QueryText("PRAGMA page_size").value_or("0"));
    }
    // A missing table gives page 0, and page - 1 would wrap around to a huge offset below.
    ASSERT_GT(page, 0U) << "no table " << table;
    std::string bytes = ReadFileBytes(path);
    // SQLite numbers pages from 1: root page 3 with 4096-byte pages covers bytes 8192 up to, but
    // not including, 12288.
    const std::size_t from = (page - 1) * pageSize;
    const std::size_t to = toTheEnd ? bytes.size() : from + pageSize;
    ASSERT_GE(bytes.size(), to);
    for (std::size_t at = from; at < to; ++at) {
        // The value varies with the offset, so the damage is no uniform fill: offset 8192 gets
        // 0xA5 and 8193 gets 0xA4.
        bytes[at] = static_cast<char>(0xA5 ^ (at & 0xFF));
    }
    WriteFileBytes(path, bytes);
}

std::set<std::string> FilesIn(const std::string& dir) {
    std::set<std::string> names;
    // Does not descend into subfolders, though their names are listed too; a folder that cannot be
    // opened throws.
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    // A final line end adds no empty line, but blank lines inside are kept: "a\n\nb\n" gives "a",
    // "" and "b".
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}
