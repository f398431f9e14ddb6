// SPDX-License-Identifier: MIT
// The connection to a store file: its cached statements and transactions.
#include "host/store/sqlite/kv_store_db.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cassert>
#include <cerrno>
#include <cstring>

#include <string>
#include <utility>

#include "host/store/sqlite/kv_store_side_files.h"
#include <tolvex/host/store/kv_store.h>

namespace kvstore {

const char* Database::QueryText(Query query) const {
    switch (query) {
    case Query::Begin:
        return "BEGIN IMMEDIATE";
    case Query::BeginRead:
        return "BEGIN DEFERRED";
    case Query::Commit:
        return "COMMIT";
    case Query::Rollback:
        return "ROLLBACK";
    case Query::FindObject:
        // A file of version 1 has no revisions: its objects read as revision 0; a file
        // from before the history has no heads: they read as empty.
        if (!hasRevisions_) {
            return "SELECT id, parent_id, 0, '' FROM objects"
                   " WHERE user_instance = ?1 AND name = ?2 AND scope = ?3";
        }
        return hasHistory_ ? "SELECT id, parent_id, revision, history_head FROM objects"
                             " WHERE user_instance = ?1 AND name = ?2 AND scope = ?3"
                           : "SELECT id, parent_id, revision, '' FROM objects"
                             " WHERE user_instance = ?1 AND name = ?2 AND scope = ?3";
    case Query::ParentOf:
        if (!hasRevisions_) {
            return "SELECT parent_id, 0, '' FROM objects WHERE id = ?1";
        }
        return hasHistory_ ? "SELECT parent_id, revision, history_head FROM objects WHERE id = ?1"
                           : "SELECT parent_id, revision, '' FROM objects WHERE id = ?1";
    case Query::ObjectChain:
        // The object, then its parent, its parent's parent...: one row per link, nearest
        // first (the queue is ordered by depth), at most ?4 steps up (a loop repeats until
        // then; the reader stops at the first object seen twice).
        if (!hasRevisions_) {
            return "WITH RECURSIVE chain (depth, id, name, scope, parent_id) AS ("
                   " SELECT 0, id, name, scope, parent_id FROM objects"
                   "  WHERE user_instance = ?1 AND name = ?2 AND scope = ?3"
                   " UNION ALL"
                   " SELECT chain.depth + 1, objects.id, objects.name, objects.scope,"
                   "  objects.parent_id"
                   "  FROM chain JOIN objects ON objects.id = chain.parent_id"
                   "  WHERE chain.depth < ?4 ORDER BY 1)"
                   " SELECT depth, id, name, scope, 0 FROM chain";
        }
        return "WITH RECURSIVE chain (depth, id, name, scope, parent_id, revision) AS ("
               " SELECT 0, id, name, scope, parent_id, revision FROM objects"
               "  WHERE user_instance = ?1 AND name = ?2 AND scope = ?3"
               " UNION ALL"
               " SELECT chain.depth + 1, objects.id, objects.name, objects.scope,"
               "  objects.parent_id, objects.revision"
               "  FROM chain JOIN objects ON objects.id = chain.parent_id"
               "  WHERE chain.depth < ?4 ORDER BY 1)"
               " SELECT depth, id, name, scope, revision FROM chain";
    case Query::ObjectStillStored:
        return "SELECT 1 FROM objects"
               " WHERE id = ?1 AND user_instance = ?2 AND name = ?3 AND scope = ?4";
    case Query::AdvanceRevision:
        return "UPDATE objects SET revision = revision + 1 WHERE id = ?1";
    case Query::AdvanceRevisionAndHead:
        return "UPDATE objects SET revision = revision + 1, history_head = ?2 WHERE id = ?1";
    case Query::InsertChange:
        return "INSERT INTO changes (object_id, revision, kind, what, time_ms, who, program,"
               " version, previous_hash, hash) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)";
    case Query::InsertChangeAttribute:
        return "INSERT INTO change_attributes (change_id, name, before_kind, before_number,"
               " before_units, before_text, after_kind, after_number, after_units, after_text)"
               " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)";
    case Query::ObjectChanges:
        // ?1 NULL: the changes of every object, by object and revision.
        return "SELECT changes.id, changes.object_id, objects.user_instance, objects.name,"
               " objects.scope, objects.history_head, changes.revision, changes.kind,"
               " changes.what, changes.time_ms, changes.who, changes.program, changes.version,"
               " changes.previous_hash, changes.hash"
               " FROM changes JOIN objects ON objects.id = changes.object_id"
               " WHERE ?1 IS NULL OR changes.object_id = ?1"
               " ORDER BY changes.object_id, changes.revision";
    case Query::ChangeAttributes:
        return "SELECT name, before_kind, before_number, before_units, before_text, after_kind,"
               " after_number, after_units, after_text FROM change_attributes"
               " WHERE change_id = ?1 ORDER BY name";
    case Query::InsertObject:
        return "INSERT INTO objects (user_instance, name, scope, parent_id)"
               " VALUES (?1, ?2, ?3, ?4)";
    case Query::CountObjects:
        return "SELECT count(*) FROM objects";
    case Query::ObjectAttributes:
        return "SELECT name, kind, number, units, text FROM attributes WHERE object_id = ?1";
    case Query::DeleteAttribute:
        return "DELETE FROM attributes WHERE object_id = ?1 AND name = ?2";
    case Query::GetMeta:
        return "SELECT value FROM meta WHERE key = ?1";
    case Query::PutMeta:
        return "INSERT OR REPLACE INTO meta (key, value) VALUES (?1, ?2)";
    case Query::DeleteMeta:
        return "DELETE FROM meta WHERE key = ?1";
    }
    return "";
}

namespace {

// Puts `rows` attribute values of the object ?1 in one statement, row r from parameter
// PutRowParameters * r + 2 on: its name, kind, number, units and text. A value the object
// holds already is updated in its place: a replace would delete the row and insert it
// anew, which with the store's foreign keys costs a check and a statement journal per row.
// The rows are plain parameters: SQLite's preparing of the statement, which the first
// save of a process pays, grows with every expression in them.
std::string PutSql(std::size_t rows) {
    std::string sql = "INSERT INTO attributes (object_id, name, kind, number, units, text) VALUES ";
    for (std::size_t row = 0; row < rows; ++row) {
        sql += row == 0 ? "(?1, ?, ?, ?, ?, ?)" : ", (?1, ?, ?, ?, ?, ?)";
    }
    return sql + " ON CONFLICT (object_id, name) DO UPDATE SET kind = excluded.kind,"
                 " number = excluded.number, units = excluded.units, text = excluded.text";
}

// Reads the id and revision of `count` objects by their ids.
std::string RevisionsSql(std::size_t count, bool hasRevisions) {
    std::string sql = hasRevisions ? "SELECT id, revision FROM objects WHERE id IN ("
                                   : "SELECT id, 0 FROM objects WHERE id IN (";
    for (std::size_t index = 0; index < count; ++index) {
        sql += index == 0 ? "?" : ", ?";
    }
    return sql + ")";
}

// Prepares `sql` into `statement`, kept for the life of the connection; null when SQLite
// refused it.
sqlite3_stmt* PrepareInto(sqlite3* handle, sqlite3_stmt*& statement, const char* sql) {
    if (sqlite3_prepare_v3(handle, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) !=
        SQLITE_OK) {
        sqlite3_finalize(statement);
        statement = nullptr;
    }
    return statement;
}

} // namespace

bool ExecSql(sqlite3* handle, const char* sql, std::string* error) {
    char* message = nullptr;
    if (sqlite3_exec(handle, sql, nullptr, nullptr, &message) == SQLITE_OK) {
        return true;
    }
    *error = message != nullptr ? message : sqlite3_errmsg(handle);
    sqlite3_free(message);
    return false;
}

std::string FailureReason(sqlite3* handle) {
    const int code = sqlite3_extended_errcode(handle);
    const int cause = sqlite3_system_errno(handle);
    if ((code & 0xFF) == SQLITE_FULL || ((code & 0xFF) == SQLITE_IOERR && cause == ENOSPC)) {
        return "the disk is full; free some space and try again";
    }
    if ((code & 0xFF) == SQLITE_IOERR && cause != 0) {
        return std::string("disk I/O error (") + std::strerror(cause) + ")";
    }
    return sqlite3_errmsg(handle);
}

std::string SaveRefusalReason(const Database& database) {
    sqlite3* const handle = database.handle();
    const int code = sqlite3_extended_errcode(handle) & 0xFF;
    const int cause = sqlite3_system_errno(handle);
    if (code == SQLITE_BUSY || code == SQLITE_LOCKED) {
        const int waited = BusyTimeout();
        const std::string wait = waited % 1000 == 0 ? std::to_string(waited / 1000) + " seconds"
                                                    : std::to_string(waited) + " ms";
        return "another program kept the store busy for longer than " + wait;
    }
    if (code == SQLITE_FULL || (code == SQLITE_IOERR && cause == ENOSPC)) {
        return "the disk that holds the store is full";
    }
    if (code == SQLITE_READONLY) {
        const std::optional<std::string> beside =
            database.IsReadOnly() ? std::nullopt : WriteBlockedBeside(database.path());
        return beside ? *beside : "the store may only be read here";
    }
    if (code == SQLITE_IOERR) {
        return std::string("the store file could not be written (") +
               (cause != 0 ? std::strerror(cause) : "disk I/O error") + ")";
    }
    return std::string("the store refused it (") + sqlite3_errmsg(handle) + ")";
}

Database::Database(std::string path, sqlite3* handle) : path_(std::move(path)), handle_(handle) {}

Database::~Database() {
    const auto finalizeAll = [](auto& cache) {
        for (sqlite3_stmt*& statement : cache) {
            sqlite3_finalize(statement);
            statement = nullptr;
        }
    };
    finalizeAll(statements_);
    finalizeAll(puts_);
    finalizeAll(revisions_);
    sqlite3_close_v2(handle_);
}

bool Database::Configure(Mode mode, std::string* error) {
    mode_ = mode;
    NoteFileIdentity();
    sqlite3_busy_timeout(handle_, BusyTimeout());
    std::string reason;
    bool configured = ExecSql(handle_, "PRAGMA foreign_keys = ON", &reason);
    if (configured && mode == Mode::ReadWrite) {
        // WAL lets a second process read while one writes; FULL makes a committed save
        // survive a power cut.
        configured = ExecSql(handle_, "PRAGMA journal_mode = WAL", &reason) &&
                     ExecSql(handle_, "PRAGMA synchronous = FULL", &reason);
    }
    if (!configured) {
        *error = "cannot open store " + path_ + ": " + FailureReason(handle_);
    }
    return configured;
}

std::string Database::LastError() const {
    if ((sqlite3_extended_errcode(handle_) & 0xFF) == SQLITE_READONLY && !IsReadOnly()) {
        if (std::optional<std::string> beside = WriteBlockedBeside(path_)) {
            return *beside;
        }
    }
    return sqlite3_errmsg(handle_);
}

void Database::NoteFileIdentity() {
    struct stat info {};
    const char* const opened = sqlite3_db_filename(handle_, "main");
    if (opened == nullptr || ::stat(opened, &info) != 0) {
        return;
    }
    device_ = static_cast<std::uint64_t>(info.st_dev);
    inode_ = static_cast<std::uint64_t>(info.st_ino);
}

bool Database::StillAtItsName(std::string* error) const {
    if (inode_ == 0) {
        return true;
    }
    const char* const opened = sqlite3_db_filename(handle_, "main");
    if (opened == nullptr) {
        return true;
    }
    struct stat info {};
    const bool named = ::stat(opened, &info) == 0;
    if (!named && errno != ENOENT && errno != ENOTDIR) {
        return true; // the name cannot be looked at now (a folder's mode): no sign of a move
    }
    if (named && static_cast<std::uint64_t>(info.st_dev) == device_ &&
        static_cast<std::uint64_t>(info.st_ino) == inode_) {
        return true;
    }
    *error = path_ + (named ? " was replaced by another file" : " was moved or deleted") +
             " while it was open, so nothing was saved; open the store again by its name";
    return false;
}

std::optional<std::uint32_t> Database::DataVersion() const {
    unsigned int version = 0;
    if (sqlite3_file_control(handle_, "main", SQLITE_FCNTL_DATA_VERSION, &version) != SQLITE_OK) {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(version);
}

void Database::SetBusyTimeout(int milliseconds) {
    sqlite3_busy_timeout(handle_, milliseconds);
}

sqlite3_stmt* Database::Prepared(Query query) {
    sqlite3_stmt*& statement = statements_[static_cast<std::size_t>(query)];
    return statement != nullptr ? statement : PrepareInto(handle_, statement, QueryText(query));
}

sqlite3_stmt* Database::PreparedPut(std::size_t rows) {
    if (rows == 0 || rows > MaxPutRows) {
        return nullptr;
    }
    sqlite3_stmt*& statement = puts_[rows - 1];
    return statement != nullptr ? statement : PrepareInto(handle_, statement, PutSql(rows).c_str());
}

sqlite3_stmt* Database::PreparedRevisions(std::size_t count) {
    if (count == 0 || count > MaxRevisionIds) {
        return nullptr;
    }
    sqlite3_stmt*& statement = revisions_[count - 1];
    return statement != nullptr
               ? statement
               : PrepareInto(handle_, statement, RevisionsSql(count, hasRevisions_).c_str());
}

Statement::Statement(Database& database, Query query) : statement_(database.Prepared(query)) {}

Statement::Statement(sqlite3_stmt* statement) : statement_(statement) {}

Statement::~Statement() {
    if (statement_ != nullptr) {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
}

void Statement::Bind(int index, std::int64_t value) {
    if (statement_ == nullptr) {
        return; // Step reports the failure
    }
    sqlite3_bind_int64(statement_, index, value);
}

void Statement::Bind(int index, double value) {
    if (statement_ == nullptr) {
        return; // Step reports the failure
    }
    sqlite3_bind_double(statement_, index, value);
}

void Statement::Bind(int index, std::string_view text) {
    if (statement_ == nullptr) {
        return; // Step reports the failure
    }
    // A view without data is still a text (the empty one), never SQL's NULL.
    const char* const data = text.data() != nullptr ? text.data() : "";
    sqlite3_bind_text64(statement_, index, data, text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

void Statement::BindKept(int index, std::string_view text) {
    if (statement_ == nullptr) {
        return; // Step reports the failure
    }
    const char* const data = text.data() != nullptr ? text.data() : "";
    sqlite3_bind_text64(statement_, index, data, text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

void Statement::BindNull(int index) {
    if (statement_ == nullptr) {
        return; // Step reports the failure
    }
    sqlite3_bind_null(statement_, index);
}

int Statement::Step() {
    if (statement_ == nullptr) {
        return SQLITE_ERROR;
    }
    return sqlite3_step(statement_);
}

bool Statement::IsNull(int column) const {
    return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

std::int64_t Statement::Int(int column) const {
    return sqlite3_column_int64(statement_, column);
}

double Statement::Real(int column) const {
    return sqlite3_column_double(statement_, column);
}

std::string Statement::Text(int column) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    if (text == nullptr) {
        return std::string();
    }
    return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)));
}

bool Statement::Holds(int column, std::string_view text) const {
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement_, column));
    if (bytes == nullptr || text.empty() || bytes[0] != text[0]) {
        return false;
    }
    const auto size = static_cast<std::size_t>(sqlite3_column_bytes(statement_, column));
    return size == text.size() && std::memcmp(bytes, text.data(), size) == 0;
}

std::string_view Statement::View(int column) const {
    // The bytes as stored: asking for them as a blob hands out the record's own bytes,
    // where asking for text would first copy them to add a terminator.
    const void* bytes = sqlite3_column_blob(statement_, column);
    if (bytes == nullptr) {
        return std::string_view();
    }
    return std::string_view(static_cast<const char*>(bytes),
                            static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)));
}

WriteTransaction::WriteTransaction(Database& database) : database_(database) {}

WriteTransaction::~WriteTransaction() {
    if (open_) {
        Statement rollback(database_, Query::Rollback);
        rollback.Step();
    }
}

bool WriteTransaction::Begin(std::string* error) {
    // Begun once, and never inside another transaction of the connection.
    assert(!open_ && sqlite3_get_autocommit(database_.handle()) != 0);
    Statement begin(database_, Query::Begin);
    if (begin.Step() != SQLITE_DONE) {
        *error = database_.LastError();
        return false;
    }
    open_ = true;
    return true;
}

bool WriteTransaction::Commit(std::string* error) {
    // Committed only when begun, and only once.
    assert(open_);
    // Checked while the write lock is held: a save into a file moved away or replaced
    // would be reported stored and never be seen by the name again.
    fileMoved_ = !database_.StillAtItsName(error);
    if (fileMoved_) {
        return false;
    }
    Statement commit(database_, Query::Commit);
    if (commit.Step() != SQLITE_DONE) {
        *error = database_.LastError();
        return false;
    }
    open_ = false;
    return true;
}

ReadTransaction::ReadTransaction(Database& database) : database_(database) {
    // Its reads see one state of the store only when no transaction is open on the
    // connection already.
    assert(sqlite3_get_autocommit(database_.handle()) != 0);
    Statement begin(database_, Query::BeginRead);
    open_ = begin.Step() == SQLITE_DONE;
}

ReadTransaction::~ReadTransaction() {
    if (open_) {
        Statement commit(database_, Query::Commit);
        commit.Step();
    }
}

} // namespace kvstore
