// SPDX-License-Identifier: MIT
// The store file underneath the object library: one SQLite connection with its cached
// statements and transactions, and the store the process has open (kv_store_db.cpp);
// the schema and the checks that decide whether a file is a store (kv_store_file.cpp);
// the object lookups that the object library and the host API share
// (kv_store_lookup.cpp). Nothing outside src/host includes this.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/store/kv_store_engine.h"
#include <tolvex/host/store/kv_store.h>

struct sqlite3;
struct sqlite3_stmt;

namespace kvstore {

// The statements the store runs; each is prepared once per open store.
enum class Query {
    Begin,
    BeginRead,
    Commit,
    Rollback,
    FindObject,
    ParentOf,
    ObjectChain,
    ObjectStillStored,
    AdvanceRevision,
    AdvanceRevisionAndHead,
    InsertChange,
    InsertChangeAttribute,
    ObjectChanges,
    ChangeAttributes,
    InsertObject,
    CountObjects,
    ObjectAttributes,
    DeleteAttribute,
    GetMeta,
    PutMeta,
    DeleteMeta,
};
inline constexpr std::size_t QueryCount = static_cast<std::size_t>(Query::DeleteMeta) + 1;

// The most attribute values one statement of a commit puts; a commit with more runs it
// again for the rest.
inline constexpr std::size_t MaxPutRows = 32;
// The parameters of one put row: name, kind, number, units, text (the object id is
// shared).
inline constexpr int PutRowParameters = 5;
// The most objects one statement reads the revisions of.
inline constexpr std::size_t MaxRevisionIds = 64;

class Database {
public:
    enum class Mode { ReadWrite, ReadOnly };

    // Opens an existing store after checking, without writing, that the file is one.
    // `refusal`, when not null, tells what kind of file was refused.
    static std::shared_ptr<Database> Open(const std::string& path, Mode mode, std::string* error,
                                          KvStoreOpenRefusal* refusal = nullptr);
    // Makes a new store file; refuses a file that exists.
    static std::shared_ptr<Database> Create(const std::string& path, std::string* error);

    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const std::string& path() const { return path_; }
    sqlite3* handle() const { return handle_; }
    // The reason SQLite gives for the last failure on this connection; when it refused to
    // write because a side file or the file system may only be read, that reason instead,
    // naming the file (kv_store_side_files.h).
    std::string LastError() const;
    // Whether this connection was opened for reading only.
    bool IsReadOnly() const { return mode_ == Mode::ReadOnly; }
    // Checks that the store's name still names the file this connection has open. A file
    // moved away, or replaced by another under its name, takes no more saves: SQLite
    // would write them into a file no one opens by that name again, through a log whose
    // name a new file there would share. False with the reason, in a user's words.
    bool StillAtItsName(std::string* error) const;
    void SetBusyTimeout(int milliseconds);
    // The file's data version inside a read or write transaction: it changes with every
    // commit to the file, this connection's own and other processes' alike. Nothing when
    // SQLite cannot tell.
    std::optional<std::uint32_t> DataVersion() const;
    // False for a store of version 1, opened for reading only, whose objects have no
    // revisions yet (they read as revision 0).
    bool HasRevisions() const { return hasRevisions_; }
    // False for a store from before the history, opened for reading only: it has no
    // change records (its heads read as empty).
    bool HasHistory() const { return hasHistory_; }

    // The cached statement for `query`, prepared on first use; null when SQLite refused
    // to prepare it (LastError says why).
    sqlite3_stmt* Prepared(Query query);
    // The cached statement that puts `rows` attribute values (1 to MaxPutRows) of the
    // object bound to parameter 1, row r bound from parameter r * PutRowParameters + 2 on
    // (kv_store_db.cpp tells how); null as for Prepared.
    sqlite3_stmt* PreparedPut(std::size_t rows);
    // The cached statement that reads the id and revision of the objects whose ids are
    // its `count` parameters (1 to MaxRevisionIds); null as for Prepared.
    sqlite3_stmt* PreparedRevisions(std::size_t count);

private:
    Database(std::string path, sqlite3* handle);
    bool Configure(Mode mode, std::string* error);
    const char* QueryText(Query query) const;
    // Notes which file the store's name names now, for StillAtItsName.
    void NoteFileIdentity();

    std::string path_;
    sqlite3* handle_ = nullptr;
    Mode mode_ = Mode::ReadWrite;
    // The device and inode of the file opened; 0 when unknown.
    std::uint64_t device_ = 0;
    std::uint64_t inode_ = 0;
    bool hasRevisions_ = true;
    bool hasHistory_ = true;
    std::array<sqlite3_stmt*, QueryCount> statements_{};
    std::array<sqlite3_stmt*, MaxPutRows> puts_{};
    std::array<sqlite3_stmt*, MaxRevisionIds> revisions_{};
};

// A cached statement in use: bound, stepped, and reset with its bindings cleared when
// it goes out of scope, so that the next user finds it fresh.
class Statement {
public:
    Statement(Database& database, Query query);
    // A statement its user keeps otherwise; null when it could not be prepared.
    explicit Statement(sqlite3_stmt* statement);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // False when the statement could not be prepared.
    explicit operator bool() const { return statement_ != nullptr; }

    void Bind(int index, std::int64_t value);
    void Bind(int index, double value);
    void Bind(int index, std::string_view text);
    // Binds the text without a copy: it must stay unchanged until the statement is done.
    void BindKept(int index, std::string_view text);
    void BindNull(int index);

    // SQLITE_ROW, SQLITE_DONE or an error code.
    int Step();

    bool IsNull(int column) const;
    std::int64_t Int(int column) const;
    double Real(int column) const;
    std::string Text(int column) const;
    // The text of a column as stored, without a terminator; valid until the next Step.
    std::string_view View(int column) const;
    // Whether the text of a column is exactly `text` (not empty); its length is asked only
    // when its first byte matches.
    bool Holds(int column, std::string_view text) const;

private:
    sqlite3_stmt* statement_ = nullptr;
};

// A write transaction (BEGIN IMMEDIATE): rolled back when it goes out of scope without
// Commit.
class WriteTransaction {
public:
    explicit WriteTransaction(Database& database);
    ~WriteTransaction();
    WriteTransaction(const WriteTransaction&) = delete;
    WriteTransaction& operator=(const WriteTransaction&) = delete;

    // False with SQLite's reason when the store would not start or finish it. Commit
    // refuses, and rolls back, when the store file was moved or replaced since it was
    // opened (Database::StillAtItsName); `error` is then in a user's words.
    bool Begin(std::string* error);
    bool Commit(std::string* error);
    // Whether the last Commit was refused because the file was moved or replaced.
    bool FileMoved() const { return fileMoved_; }

private:
    Database& database_;
    bool open_ = false;
    bool fileMoved_ = false;
};

// A read transaction (BEGIN ... COMMIT) for reads that must see one state of the store;
// without it each statement sees the latest commit. Ended when it goes out of scope.
class ReadTransaction {
public:
    explicit ReadTransaction(Database& database);
    ~ReadTransaction();
    ReadTransaction(const ReadTransaction&) = delete;
    ReadTransaction& operator=(const ReadTransaction&) = delete;

private:
    Database& database_;
    bool open_ = false;
};

// The reason for the last failure on a connection, as a user reads it: that the disk is
// full, an I/O error with the system's reason, else SQLite's own words.
std::string FailureReason(sqlite3* handle);
// Why a save was refused, from the last failure on the connection, in words for the user
// of a dialog: a lock held past the busy timeout, a full disk, a read-only store (or side
// file, or file system), an I/O error.
std::string SaveRefusalReason(const Database& database);

// Runs SQL statements on a connection; false with SQLite's reason when refused.
bool ExecSql(sqlite3* handle, const char* sql, std::string* error);

// The SQLite store the process has open; null when none, or when the store is on a
// server.
std::shared_ptr<Database> CurrentStore();

// Looks up the object (userInstance, name, scope) of `database` by its key; `parent` and
// `revision`, when not null, get its parent's id (0 for none) and its revision; `head` its
// history head.
Lookup FindObject(Database& database, unsigned long userInstance, std::string_view name,
                  std::string_view scope, std::int64_t* id, std::string* error,
                  std::int64_t* parent = nullptr, std::int64_t* revision = nullptr,
                  std::string* head = nullptr);

// The row of the object `id`: its parent (0 for none) and its revision; `stored` false
// when `id` is not stored. False when the store refused.
bool LinkOf(Database& database, std::int64_t id, bool* stored, std::int64_t* parent,
            std::int64_t* revision, std::string* head = nullptr);

// Reads the chain up from the object `first`, whose parent is `parent` (0 for none), into
// `read` (emptied first), walking it by key: per object its attributes, then its parent's
// row; at most KvStore_MaxAncestors ancestors, ending at an object without a parent, at
// one no longer stored, or at one already on the chain. The links get ids and revisions.
// Run it inside one read transaction. False with SQLite's reason when refused.
bool ReadHeldChain(Database& database, const ObjectLink& first, std::int64_t parent,
                   LoadedChain* read, std::string* error);

// Looks up the object and its inheritance chain in one read, nearest first, the object
// itself at the front: at most KvStore_MaxAncestors ancestors, ending at an object
// without a parent or where the chain would come back to an object already on it.
Lookup FindChain(Database& database, unsigned long userInstance, std::string_view name,
                 std::string_view scope, std::vector<ObjectLink>* chain, std::string* error);

// Reads one row of the attributes table laid out as kind, number, units, text from
// `column` on.
StoredValue ReadStoredValue(const Statement& statement, int column);

} // namespace kvstore
