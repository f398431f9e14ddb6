// The store file: connection, statements, schema, file checks, the process's store.
#include "host/kv_store_db.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unordered_set>
#include <utility>

#include "host/kv_store.h"
#include "host/kv_store_text.h"

namespace kvstore {
namespace {

// Marks a file as a store of ours in the SQLite header: "Tolv".
constexpr int ApplicationId = 0x546F6C76;

// The unique key on objects doubles as the index behind the lookup by instance, name and scope.
// AUTOINCREMENT keeps SQLite from giving a deleted object's id to a later one. The ON DELETE
// actions work only on a connection with foreign keys switched on, which Configure does.
constexpr const char* Schema = R"sql(
CREATE TABLE objects (
    id            INTEGER PRIMARY KEY AUTOINCREMENT,
    user_instance INTEGER NOT NULL,
    name          TEXT    NOT NULL,
    scope         TEXT    NOT NULL,
    parent_id     INTEGER REFERENCES objects (id) ON DELETE SET NULL,
    UNIQUE (user_instance, name, scope)
);
CREATE TABLE attributes (
    object_id INTEGER NOT NULL REFERENCES objects (id) ON DELETE CASCADE,
    name      TEXT    NOT NULL,
    kind      TEXT    NOT NULL CHECK (kind IN ('number', 'text')),
    number    REAL,
    units     TEXT    NOT NULL DEFAULT '',
    text      TEXT,
    PRIMARY KEY (object_id, name)
) WITHOUT ROWID;
CREATE TABLE meta (
    key   TEXT PRIMARY KEY,
    value TEXT NOT NULL
) WITHOUT ROWID;
)sql";

// Parameter numbers and column order here are a contract with the code that binds and reads. Reads
// of attributes keep kind, number, units and text side by side in that order, because
// ReadStoredValue takes the position of kind and counts on from it.
const char* QueryText(Query query) {
    switch (query) {
    // IMMEDIATE takes the write lock at the start, so waiting for another writer happens here. A
    // transaction that began as a reader and then tried to write could be refused midway, when its
    // snapshot is already out of date.
    case Query::Begin:
        return "BEGIN IMMEDIATE";
    // DEFERRED takes no lock yet; the snapshot starts with the first SELECT that follows.
    case Query::BeginRead:
        return "BEGIN DEFERRED";
    case Query::Commit:
        return "COMMIT";
    case Query::Rollback:
        return "ROLLBACK";
    case Query::FindObject:
        return "SELECT id, parent_id FROM objects"
               " WHERE user_instance = ?1 AND name = ?2 AND scope = ?3";
    case Query::ObjectChain:
        // The object, then its parent, its parent's parent...: one row per link, nearest
        // first (the queue is ordered by depth), at most ?4 steps up (a loop repeats until
        // then; the reader stops at the first object seen twice).
        return "WITH RECURSIVE chain (depth, id, name, scope, parent_id) AS ("
               " SELECT 0, id, name, scope, parent_id FROM objects"
               "  WHERE user_instance = ?1 AND name = ?2 AND scope = ?3"
               " UNION ALL"
               " SELECT chain.depth + 1, objects.id, objects.name, objects.scope,"
               "  objects.parent_id"
               "  FROM chain JOIN objects ON objects.id = chain.parent_id"
               "  WHERE chain.depth < ?4 ORDER BY 1)"
               " SELECT depth, id, name, scope FROM chain";
    // Matches the id together with the identity, so an id remembered from an earlier lookup counts
    // only while it still belongs to the same object.
    case Query::ObjectStillStored:
        return "SELECT 1 FROM objects"
               " WHERE id = ?1 AND user_instance = ?2 AND name = ?3 AND scope = ?4";
    case Query::InsertObject:
        return "INSERT INTO objects (user_instance, name, scope, parent_id)"
               " VALUES (?1, ?2, ?3, ?4)";
    case Query::CountObjects:
        return "SELECT count(*) FROM objects";
    case Query::OwnValue:
        return "SELECT kind, number, units, text FROM attributes"
               " WHERE object_id = ?1 AND name = ?2";
    case Query::ObjectAttributes:
        return "SELECT name, kind, number, units, text FROM attributes WHERE object_id = ?1";
    // REPLACE drops the old row of the same object and name and inserts a whole new one, so every
    // column must be bound: a value that changes from number to text keeps nothing of the old
    // number or units.
    case Query::PutAttribute:
        return "INSERT OR REPLACE INTO attributes (object_id, name, kind, number, units, text)"
               " VALUES (?1, ?2, ?3, ?4, ?5, ?6)";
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

// A connection that is not (yet) a Database: closed when it goes out of scope.
struct ConnectionCloser {
    void operator()(sqlite3* handle) const { sqlite3_close_v2(handle); }
};
using Connection = std::unique_ptr<sqlite3, ConnectionCloser>;

// Flags come without SQLITE_OPEN_CREATE from the callers here, so a missing file is an error and
// not a new database. SQLite can hand back a handle even when opening fails; wrapping it at once
// closes it on either return, after the message has been copied.
Connection OpenConnection(const std::string& path, int flags, std::string* error) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &raw, flags, nullptr);
    Connection connection(raw);
    if (rc != SQLITE_OK) {
        *error = raw != nullptr ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
        return nullptr;
    }
    // Result codes may now carry detail above the low byte, which is why ReadFailure masks them
    // before comparing.
    sqlite3_extended_result_codes(raw, 1);
    return connection;
}

// Runs every statement in `sql` in turn, stops at the first that fails and discards result rows.
// It opens no transaction, so statements that must stand or fall together need BEGIN and COMMIT
// around them.
bool Exec(sqlite3* handle, const char* sql, std::string* error) {
    char* message = nullptr;
    if (sqlite3_exec(handle, sql, nullptr, nullptr, &message) == SQLITE_OK) {
        return true;
    }
    *error = message != nullptr ? message : sqlite3_errmsg(handle);
    sqlite3_free(message);
    return false;
}

// The first column of the first row of `sql`, as an integer or a text.
struct ScalarResult {
    // SQLITE_OK covers both a row and no row at all; without a row, number stays 0 and text stays
    // empty.
    int rc = SQLITE_OK;
    std::int64_t number = 0;
    std::string text;
};
ScalarResult Scalar(sqlite3* handle, const char* sql) {
    ScalarResult result;
    sqlite3_stmt* statement = nullptr;
    result.rc = sqlite3_prepare_v2(handle, sql, -1, &statement, nullptr);
    if (result.rc != SQLITE_OK) {
        sqlite3_finalize(statement);
        return result;
    }
    result.rc = sqlite3_step(statement);
    if (result.rc == SQLITE_ROW) {
        result.number = sqlite3_column_int64(statement, 0);
        // The pointer belongs to the statement and dies with sqlite3_finalize, so the text is
        // copied first. A NULL column gives a null pointer, which std::string must not be built
        // from.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        result.text = text != nullptr ? text : "";
        result.rc = SQLITE_OK;
    } else if (result.rc == SQLITE_DONE) {
        result.rc = SQLITE_OK;
    }
    sqlite3_finalize(statement);
    return result;
}

// Why a file cannot be read as a store, from SQLite's result code.
std::string ReadFailure(const std::string& path, sqlite3* handle, int rc) {
    // The low byte is the primary code. SQLITE_CORRUPT_INDEX, for example, is 779 (0x30B); masked
    // it gives 11, which is SQLITE_CORRUPT, so it is reported as damage too.
    const int primary = rc & 0xFF;
    if (primary == SQLITE_NOTADB) {
        return path + " is not a Tolvex store (not a database file)";
    }
    if (primary == SQLITE_CORRUPT) {
        return path + " is damaged (" + sqlite3_errmsg(handle) + ")";
    }
    return "cannot read " + path + ": " + sqlite3_errmsg(handle);
}

// The fields of the 100-byte SQLite file header that tell a store of ours.
constexpr std::size_t HeaderSize = 100;
// Fifteen characters and the closing zero make the 16 bytes SQLite puts at the start of a file;
// the comparison uses sizeof, so the zero is checked as well.
constexpr char HeaderMagic[] = "SQLite format 3";
constexpr std::size_t UserVersionOffset = 60;
constexpr std::size_t ApplicationIdOffset = 68;

// Each byte is widened to unsigned before the shift, since shifting a high byte as a signed int
// could overflow. Bytes 00 00 01 02 give 258, and FF FF FF FF gives -1, the signed value SQLite
// itself would report.
std::int32_t BigEndian32(const unsigned char* bytes) {
    return static_cast<std::int32_t>(
        static_cast<std::uint32_t>(bytes[0]) << 24 | static_cast<std::uint32_t>(bytes[1]) << 16 |
        static_cast<std::uint32_t>(bytes[2]) << 8 | static_cast<std::uint32_t>(bytes[3]));
}

// Why the application id and version of a file do not make it a store we can open;
// nothing when they do.
std::optional<std::string> VersionFailure(const std::string& path, std::int64_t applicationId,
                                          std::int64_t version) {
    // The application id is judged first because the version number of some other kind of database
    // says nothing about ours.
    if (applicationId != ApplicationId) {
        return path + " is not a Tolvex store (a database of another kind)";
    }
    if (version > KvStore_SchemaVersion) {
        return path + " was made by a newer Tolvex (store version " + std::to_string(version) +
               "; this one reads up to version " + std::to_string(KvStore_SchemaVersion) + ")";
    }
    // SQLite leaves user_version at 0 until someone sets it, so 0 and negative values mean that no
    // known schema was recorded.
    if (version < 1) {
        return path + " is a Tolvex store of unknown version " + std::to_string(version);
    }
    return std::nullopt;
}

// Checks, by reading the file's header and without SQLite (which would make side files
// next to it), that `path` can be a store of a version we know.
bool CheckStoreHeader(const std::string& path, std::string* error) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        *error = "cannot open store " + path + ": " + std::strerror(errno);
        return false;
    }
    // A folder has to be caught here: opening it read-only succeeds and only the read fails, which
    // would end in the message about an empty file.
    if (S_ISDIR(info.st_mode)) {
        *error = path + " is a folder, not a Tolvex store";
        return false;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        *error = "cannot read " + path + ": " + std::strerror(errno);
        return false;
    }
    unsigned char header[HeaderSize] = {};
    std::size_t got = 0;
    // One read may return fewer bytes than asked for, so the loop collects until the header is
    // full. An interrupted read is tried again; end of file or another error ends the loop with
    // what has arrived.
    while (got < HeaderSize) {
        const ssize_t now = ::read(fd, header + got, HeaderSize - got);
        if (now < 0 && errno == EINTR) {
            continue;
        }
        if (now <= 0) {
            break;
        }
        got += static_cast<std::size_t>(now);
    }
    ::close(fd);
    if (got == 0) {
        *error = path + " is an empty file, not a Tolvex store";
        return false;
    }
    // The length test protects the fields read below. A file of 64 bytes would hold the version at
    // offset 60 but not the application id at 68, where the buffer still has its initial zeros.
    if (got < HeaderSize || std::memcmp(header, HeaderMagic, sizeof HeaderMagic) != 0) {
        *error = path + " is not a Tolvex store (not a database file)";
        return false;
    }
    const std::optional<std::string> failure = VersionFailure(
        path, BigEndian32(header + ApplicationIdOffset), BigEndian32(header + UserVersionOffset));
    if (failure) {
        *error = *failure;
        return false;
    }
    return true;
}

// Checks, through SQLite and without writing, what the header cannot show: the version
// as SQLite sees it (a newer writer may have changed it in the log), that the store is
// sound, and that its tables are there.
bool CheckStoreContents(sqlite3* handle, const std::string& path, std::string* error) {
    // SQLite opens files lazily, so this is the first statement that really reads the file, and a
    // file it cannot decode shows up here as a result code.
    const ScalarResult application = Scalar(handle, "PRAGMA application_id");
    if (application.rc != SQLITE_OK) {
        *error = ReadFailure(path, handle, application.rc);
        return false;
    }
    const ScalarResult version = Scalar(handle, "PRAGMA user_version");
    if (version.rc != SQLITE_OK) {
        *error = ReadFailure(path, handle, version.rc);
        return false;
    }
    const std::optional<std::string> failure =
        VersionFailure(path, application.number, version.number);
    if (failure) {
        *error = *failure;
        return false;
    }
    // Damage can appear in two ways: as a result code when the check itself cannot run, or as a
    // row describing the problem. Both are tested. The argument 1 stops at the first problem, and
    // a sound file gives the single row "ok".
    const ScalarResult integrity = Scalar(handle, "PRAGMA quick_check(1)");
    if (integrity.rc != SQLITE_OK) {
        *error = ReadFailure(path, handle, integrity.rc);
        return false;
    }
    if (integrity.text != "ok") {
        *error = path + " is damaged (" + integrity.text + ")";
        return false;
    }
    const ScalarResult tables =
        Scalar(handle, "SELECT count(*) FROM sqlite_schema WHERE type = 'table'"
                       " AND name IN ('objects', 'attributes', 'meta')");
    if (tables.rc != SQLITE_OK) {
        *error = ReadFailure(path, handle, tables.rc);
        return false;
    }
    // The query counts only the three names, so further tables in the file do not matter, while
    // one missing table gives 2 and refuses the store.
    if (tables.number != 3) {
        *error = path + " is damaged (tables of the store are missing)";
        return false;
    }
    return true;
}

// lstat does not follow links, so a symbolic link counts as present even when its target is gone.
// Failure for whatever reason reads as absent.
bool FileExists(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

// Removes a store file that Create made and could not finish, with its side files.
void RemoveUnfinishedStore(const std::string& path) {
    ::unlink((path + "-wal").c_str());
    ::unlink((path + "-shm").c_str());
    ::unlink(path.c_str());
}

// Shared ownership lets a caller that took the store through CurrentStore finish its work after
// another store has been set; the connection closes when the last holder lets go.
std::shared_ptr<Database> g_currentStore;
int g_busyTimeout = KvStore_DefaultBusyTimeoutMs;

} // namespace

// Takes over the handle: from here on the destructor closes it, so the caller must have released
// its own ownership.
Database::Database(std::string path, sqlite3* handle) : path_(std::move(path)), handle_(handle) {}

// Statements are finalized before the close. With one left over, sqlite3_close_v2 would only mark
// the connection and keep it alive. Slots that were never prepared are null, which
// sqlite3_finalize ignores.
Database::~Database() {
    for (sqlite3_stmt*& statement : statements_) {
        sqlite3_finalize(statement);
        statement = nullptr;
    }
    for (auto& [length, statement] : chainReads_) {
        sqlite3_finalize(statement);
    }
    chainReads_.clear();
    sqlite3_close_v2(handle_);
}

// The checks run from least to most intrusive: header bytes without SQLite, then reads through
// SQLite, and only then Configure, which may change the file's journal mode. A file refused by
// either check has therefore not been converted.
std::shared_ptr<Database> Database::Open(const std::string& path, Mode mode, std::string* error) {
    if (path.empty()) {
        *error = "no store file given";
        return nullptr;
    }
    if (!CheckStoreHeader(path, error)) {
        return nullptr;
    }
    // Must be asked before the connection reads anything, because SQLite creates this side file
    // itself when it opens a store in WAL mode.
    const bool logExisted = FileExists(path + "-wal");
    const int flags = mode == Mode::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    std::string reason;
    Connection connection = OpenConnection(path, flags, &reason);
    if (!connection) {
        *error = "cannot open store " + path + ": " + reason;
        return nullptr;
    }
    if (!CheckStoreContents(connection.get(), path, error)) {
        // Closing would fold a log left by an earlier session into the file; leave the
        // file and its log as they are.
        if (logExisted) {
            // Set before returning, since the connection closes as it goes out of scope. When no
            // log was there beforehand, there is nothing to preserve and the normal close tidies
            // up the side files SQLite made.
            sqlite3_db_config(connection.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        }
        return nullptr;
    }
    std::shared_ptr<Database> database(new Database(path, connection.release()));
    if (!database->Configure(mode, error)) {
        return nullptr;
    }
    return database;
}

// Claims the name with an empty file, which SQLite accepts as a database without content, then
// fills it. Failures before the file is made leave the disk alone; later ones remove it, so a
// half-made store does not block the next attempt.
std::shared_ptr<Database> Database::Create(const std::string& path, std::string* error) {
    if (path.empty()) {
        *error = "no store file given";
        return nullptr;
    }
    // A write-ahead log left by an earlier file of this name would be replayed into the
    // new store; refuse rather than mix the two.
    if (FileExists(path + "-wal")) {
        *error = "cannot create store " + path + ": " + path +
                 "-wal is left from an earlier store; move it away first";
        return nullptr;
    }
    // O_EXCL joins the test for existence and the creation in one step: of two processes creating
    // the same store, one gets EEXIST, and an existing file is never opened for writing. The umask
    // narrows the mode 0666.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        // Saved at once, because building the message may itself change errno.
        const int cause = errno;
        *error = cause == EEXIST ? path + " exists already"
                                 : "cannot create store " + path + ": " + std::strerror(cause);
        return nullptr;
    }
    ::close(fd);

    std::string reason;
    Connection connection = OpenConnection(path, SQLITE_OPEN_READWRITE, &reason);
    if (!connection) {
        RemoveUnfinishedStore(path);
        *error = "cannot create store " + path + ": " + reason;
        return nullptr;
    }
    sqlite3* const handle = connection.get();
    const std::string header = "PRAGMA application_id = " + std::to_string(ApplicationId) +
                               "; PRAGMA user_version = " + std::to_string(KvStore_SchemaVersion) +
                               ";";
    // The schema and the header fields are written before the write-ahead log is
    // switched on, so that they stand in the file itself, where a second process's
    // header check reads them.
    const bool made = Exec(handle, "BEGIN IMMEDIATE", &reason) && Exec(handle, Schema, &reason) &&
                      Exec(handle, header.c_str(), &reason) && Exec(handle, "COMMIT", &reason) &&
                      Exec(handle, "PRAGMA journal_mode = WAL", &reason);
    if (!made) {
        // Close before removing: closing rolls back an open transaction and clears its rollback
        // journal, which RemoveUnfinishedStore does not list.
        connection.reset();
        RemoveUnfinishedStore(path);
        *error = "cannot create store " + path + ": " + reason;
        return nullptr;
    }
    std::shared_ptr<Database> database(new Database(path, connection.release()));
    if (!database->Configure(Mode::ReadWrite, error)) {
        // This is the only reference, so the reset closes the connection before its files are
        // removed.
        database.reset();
        RemoveUnfinishedStore(path);
        return nullptr;
    }
    return database;
}

bool Database::Configure(Mode mode, std::string* error) {
    sqlite3_busy_timeout(handle_, BusyTimeout());
    std::string reason;
    // SQLite keeps this setting per connection, not in the file, and ignores it inside a
    // transaction; it is therefore set on every new connection before any work starts.
    bool configured = Exec(handle_, "PRAGMA foreign_keys = ON", &reason);
    if (configured && mode == Mode::ReadWrite) {
        // WAL lets a second process read while one writes; FULL makes a committed save
        // survive a power cut.
        configured = Exec(handle_, "PRAGMA journal_mode = WAL", &reason) &&
                     Exec(handle_, "PRAGMA synchronous = FULL", &reason);
    }
    if (!configured) {
        *error = "cannot open store " + path_ + ": " + reason;
    }
    return configured;
}

// Describes the most recent SQLite call on this connection, so it has to be read before another
// call replaces the message.
std::string Database::LastError() const {
    return sqlite3_errmsg(handle_);
}

void Database::SetBusyTimeout(int milliseconds) {
    sqlite3_busy_timeout(handle_, milliseconds);
}

// Prepares each query on first use and keeps it for the life of the connection. A query has one
// statement, so two Statement objects for the same Query must not be alive together: they would
// share cursor and bindings. Returns null on failure, with the reason in LastError, and the next
// call tries again.
sqlite3_stmt* Database::Prepared(Query query) {
    sqlite3_stmt*& statement = statements_[static_cast<std::size_t>(query)];
    if (statement == nullptr) {
        if (sqlite3_prepare_v3(handle_, QueryText(query), -1, SQLITE_PREPARE_PERSISTENT, &statement,
                               nullptr) != SQLITE_OK) {
            sqlite3_finalize(statement);
            statement = nullptr;
        }
    }
    return statement;
}

// Keeps one statement per chain length, as only the number of placeholders differs. The name is ?1
// and the ids follow: length 3 gives IN (?2, ?3, ?4). Rows arrive in no promised order, so the
// caller must use object_id to find the nearest object.
sqlite3_stmt* Database::PreparedChainRead(std::size_t length) {
    sqlite3_stmt*& statement = chainReads_[length];
    if (statement != nullptr) {
        return statement;
    }
    // One probe of the primary key (object_id, name) per object of the chain.
    std::string sql = "SELECT object_id, kind, number, units, text FROM attributes"
                      " WHERE name = ?1 AND object_id IN (";
    for (std::size_t index = 0; index < length; ++index) {
        sql += index == 0 ? "?" : ", ?";
        sql += std::to_string(index + 2);
    }
    sql += ")";
    if (sqlite3_prepare_v3(handle_, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &statement,
                           nullptr) != SQLITE_OK) {
        // The order matters: `statement` refers into the map entry, so it must not be touched once
        // erase has removed that entry. Erasing keeps a failed length from staying behind as a
        // null.
        sqlite3_finalize(statement);
        statement = nullptr;
        chainReads_.erase(length);
        return nullptr;
    }
    return statement;
}

// Borrows the cached statement; the Database still owns it and must outlive this object. If
// preparing failed, the pointer is null, the Bind calls have no effect and Step reports the error.
Statement::Statement(Database& database, Query query) : statement_(database.Prepared(query)) {}

Statement::Statement(sqlite3_stmt* statement) : statement_(statement) {}

// Returns the statement to the cache ready for its next user. Without the reset, a SELECT not read
// to its end would keep its read snapshot open; without the clearing, old values would remain
// bound.
Statement::~Statement() {
    if (statement_ != nullptr) {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
}

void Statement::Bind(int index, std::int64_t value) {
    sqlite3_bind_int64(statement_, index, value);
}

void Statement::Bind(int index, double value) {
    sqlite3_bind_double(statement_, index, value);
}

// SQLITE_TRANSIENT makes SQLite copy the bytes, so the view need not outlive the call, and the
// explicit size means no closing zero is needed. A view with a null data pointer binds NULL, not
// an empty text.
void Statement::Bind(int index, std::string_view text) {
    sqlite3_bind_text64(statement_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

void Statement::BindNull(int index) {
    sqlite3_bind_null(statement_, index);
}

// Turns a statement that could not be prepared into an ordinary error code, so callers check for
// failure in one place.
int Statement::Step() {
    if (statement_ == nullptr) {
        return SQLITE_ERROR;
    }
    return sqlite3_step(statement_);
}

// Columns count from 0, while Bind counts from 1. Ask this before reading the value: Int and Real
// give 0 for NULL, and Text gives an empty string.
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
    // The byte count is taken after sqlite3_column_text, so it measures the UTF-8 form, and text
    // with embedded zeros keeps its full length.
    return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)));
}

WriteTransaction::WriteTransaction(Database& database) : database_(database) {}

// Leaving the scope without a successful Commit undoes everything since Begin, so an early return
// on an error needs no cleanup of its own.
WriteTransaction::~WriteTransaction() {
    if (open_) {
        Statement rollback(database_, Query::Rollback);
        rollback.Step();
    }
}

bool WriteTransaction::Begin(std::string* error) {
    Statement begin(database_, Query::Begin);
    if (begin.Step() != SQLITE_DONE) {
        *error = database_.LastError();
        return false;
    }
    open_ = true;
    return true;
}

// A failed commit leaves open_ set, so the caller may try again, and otherwise the destructor
// rolls back.
bool WriteTransaction::Commit(std::string* error) {
    Statement commit(database_, Query::Commit);
    if (commit.Step() != SQLITE_DONE) {
        *error = database_.LastError();
        return false;
    }
    open_ = false;
    return true;
}

// A failed BEGIN is not reported. Inside a transaction that is already running, for instance,
// SQLite refuses a second one; open_ then stays false, the reads belong to the outer transaction,
// and the destructor does not end it.
ReadTransaction::ReadTransaction(Database& database) : database_(database) {
    Statement begin(database_, Query::BeginRead);
    open_ = begin.Step() == SQLITE_DONE;
}

// Nothing was written, so the commit merely releases the snapshot. Statements declared after the
// transaction are destroyed, and so reset, before this runs.
ReadTransaction::~ReadTransaction() {
    if (open_) {
        Statement commit(database_, Query::Commit);
        commit.Step();
    }
}

std::shared_ptr<Database> CurrentStore() {
    return g_currentStore;
}

// Passing null leaves the process without a store. The previous one closes here only if nobody
// else still holds it.
void SetCurrentStore(std::shared_ptr<Database> store) {
    g_currentStore = std::move(store);
}

int BusyTimeout() {
    return g_busyTimeout;
}

// Negative values become 0, which means no waiting: -5 is stored as 0. The new value reaches the
// current store at once and later connections through Configure; other connections already open
// keep theirs.
void SetBusyTimeout(int milliseconds) {
    g_busyTimeout = milliseconds < 0 ? 0 : milliseconds;
    if (g_currentStore) {
        g_currentStore->SetBusyTimeout(g_busyTimeout);
    }
}

Lookup FindObject(Database& database, unsigned long userInstance, std::string_view name,
                  std::string_view scope, std::int64_t* id, std::string* error) {
    Statement find(database, Query::FindObject);
    // SQLite integers are signed, so a very large instance number may be stored as negative.
    // Lookups still match as long as each query converts it this same way.
    find.Bind(1, static_cast<std::int64_t>(userInstance));
    find.Bind(2, name);
    find.Bind(3, scope);
    const int rc = find.Step();
    // The unique key allows one row at most, so a single step decides. `id` is written only for
    // Found and `error` only for Failed; Missing is a normal answer.
    if (rc == SQLITE_DONE) {
        return Lookup::Missing;
    }
    if (rc != SQLITE_ROW) {
        *error = database.LastError();
        return Lookup::Failed;
    }
    *id = find.Int(0);
    return Lookup::Found;
}

Lookup FindChain(Database& database, unsigned long userInstance, std::string_view name,
                 std::string_view scope, std::vector<ObjectLink>* chain, std::string* error) {
    chain->clear();
    Statement walk(database, Query::ObjectChain);
    walk.Bind(1, static_cast<std::int64_t>(userInstance));
    walk.Bind(2, name);
    walk.Bind(3, scope);
    // Counts steps up, not objects: a limit of 2 allows depths 0, 1 and 2, so the object itself
    // and two ancestors.
    walk.Bind(4, static_cast<std::int64_t>(KvStore_MaxAncestors));
    std::unordered_set<std::int64_t> seen;
    int rc = SQLITE_ROW;
    while ((rc = walk.Step()) == SQLITE_ROW) {
        const std::int64_t id = walk.Int(1);
        // With A's parent B and B's parent A, the rows come as A, B, A; the third is already in
        // `seen`, and the chain ends as A, B.
        if (!seen.insert(id).second) {
            break; // a loop: the chain has come back to an object already on it
        }
        chain->push_back(ObjectLink{id, walk.Text(2), walk.Text(3)});
    }
    // SQLITE_ROW here means the loop left at a repeated object, and SQLITE_DONE that the rows ran
    // out; both are good ends. After anything else the links gathered so far are dropped, so no
    // caller works with a partial chain.
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        *error = database.LastError();
        chain->clear();
        return Lookup::Failed;
    }
    return chain->empty() ? Lookup::Missing : Lookup::Found;
}

// `column` is the position of kind: 0 for OwnValue, 1 where a name or object id comes first. Only
// the fields of the stored kind are filled, so a text value keeps the default number and units.
StoredValue ReadStoredValue(const Statement& statement, int column) {
    StoredValue value;
    value.isNumber = statement.Text(column) == "number";
    if (value.isNumber) {
        value.number = statement.Real(column + 1);
        value.units = statement.Text(column + 2);
    } else {
        value.text = statement.Text(column + 3);
    }
    return value;
}

// Units are not part of the text; a caller that shows them has to add them from the value.
std::string ValueText(const StoredValue& value) {
    return value.isNumber ? KvStore_ShortestNumberText(value.number) : value.text;
}

// Only reports; what happens to the unsaved value is up to the caller. The flush gets the line out
// even when stderr has been given a buffer.
void ReportSaveFailure(const std::string& path, const std::string& reason) {
    std::fprintf(stderr, "tolvex store: could not save to %s: %s\n", path.c_str(), reason.c_str());
    std::fflush(stderr);
}

void ReportReadFailure(const std::string& path, const std::string& reason) {
    std::fprintf(stderr, "tolvex store: could not read %s: %s\n", path.c_str(), reason.c_str());
    std::fflush(stderr);
}

} // namespace kvstore
