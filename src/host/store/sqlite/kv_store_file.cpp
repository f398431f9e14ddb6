// SPDX-License-Identifier: MIT
// The store file itself: the schema of a new store, the checks that decide, without
// writing, whether a file is a store this library can open, and opening and creating.
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "host/store/sqlite/kv_store_db.h"
#include "host/store/sqlite/kv_store_schema.h"
#include "host/store/sqlite/kv_store_side_files.h"
#include <tolvex/host/store/kv_store.h>

namespace kvstore {
namespace {

// Marks a file as a store of ours in the SQLite header: "Tolv".
constexpr int ApplicationId = 0x546F6C76;

// What brings a store of an older version to the current one, step by step: revisions
// (every object at revision 0), then the history (no record yet, every head empty).
constexpr const char* AddRevisions =
    "ALTER TABLE objects ADD COLUMN revision INTEGER NOT NULL DEFAULT 0;";
constexpr const char* AddHistoryHeads =
    "ALTER TABLE objects ADD COLUMN history_head TEXT NOT NULL DEFAULT '';";

// A connection that is not (yet) a Database: closed when it goes out of scope.
struct ConnectionCloser {
    void operator()(sqlite3* handle) const { sqlite3_close_v2(handle); }
};
using Connection = std::unique_ptr<sqlite3, ConnectionCloser>;

Connection OpenConnection(const std::string& path, int flags, std::string* error) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &raw, flags, nullptr);
    Connection connection(raw);
    if (rc != SQLITE_OK) {
        *error = raw != nullptr ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
        return nullptr;
    }
    sqlite3_extended_result_codes(raw, 1);
    // A store file comes with a project from anywhere: what its schema holds may call no
    // function that has effects, the file cannot be changed behind SQLite's back through
    // SQL, and no library can be loaded (a store with anything of its own in its schema
    // is refused anyway, by CheckStoreContents).
    sqlite3_db_config(raw, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(raw, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(raw, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
    // Every statement waits for another process's lock, the checks of the open included.
    sqlite3_busy_timeout(raw, BusyTimeout());
    return connection;
}

// The first column of the first row of `sql`, as an integer or a text.
struct ScalarResult {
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
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        result.text = text != nullptr ? text : "";
        result.rc = SQLITE_OK;
    } else if (result.rc == SQLITE_DONE) {
        result.rc = SQLITE_OK;
    }
    sqlite3_finalize(statement);
    return result;
}

bool FileExists(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

// The folder that holds `path`: "." for a bare file name.
std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

// SQLite reads a store in WAL mode through its shared-memory file (-shm) and its log
// (-wal) beside it, and makes them when they are missing. A user who may not make files
// in the store's folder can read it only while another process keeps both there. When
// that is why the read failed, the reason names the missing files and what to do.
std::optional<std::string> SideFilesFailure(const std::string& path, int rc) {
    if (rc != SQLITE_READONLY_DIRECTORY && (rc & 0xFF) != SQLITE_CANTOPEN) {
        return std::nullopt;
    }
    const std::string folder = FolderOf(path);
    if (::access(folder.c_str(), W_OK | X_OK) == 0) {
        return std::nullopt;
    }
    const std::string name = path.substr(path.find_last_of('/') + 1);
    std::string missing;
    if (!FileExists(path + "-shm")) {
        missing = "its shared-memory file " + name + "-shm";
    }
    if (!FileExists(path + "-wal")) {
        missing += (missing.empty() ? "its log " : " and its log ") + name + "-wal";
    }
    if (missing.empty()) {
        return std::nullopt;
    }
    const std::string where = folder == "." && path.find('/') == std::string::npos
                                  ? std::string("the current folder")
                                  : folder;
    // On a file system mounted read-only no change of modes helps.
    if (IsOnReadOnlyFileSystem(folder)) {
        return "cannot read " + path + ": reading it needs " + missing + " beside it, and " +
               ReadOnlyFileSystemAdvice;
    }
    return "cannot read " + path + ": reading it needs " + missing +
           " beside it, and this user may not make files in " + where +
           "; make that folder writable, or copy the store to a folder you may write to";
}

void SetRefusal(KvStoreOpenRefusal* refusal, KvStoreOpenRefusal kind) {
    if (refusal != nullptr) {
        *refusal = kind;
    }
}

// Why a file that has the mark of a database file cannot be read as a store, from
// SQLite's result code; the refusal stays Unusable.
std::string ReadFailure(const std::string& path, sqlite3* handle, int rc) {
    if (std::optional<std::string> sideFiles = SideFilesFailure(path, rc)) {
        return *sideFiles;
    }
    const int primary = rc & 0xFF;
    // The header check found the mark of a database file first: one SQLite cannot read
    // as a database has a damaged header, which no new store made there would mend.
    if (primary == SQLITE_NOTADB) {
        return path + " is damaged: its header is not that of a database SQLite can read; " +
               "restore it from a backup";
    }
    if (primary == SQLITE_CORRUPT) {
        return path + " is damaged (" + sqlite3_errmsg(handle) + ")";
    }
    if (primary == SQLITE_FULL || primary == SQLITE_IOERR) {
        return "cannot open store " + path + ": " + FailureReason(handle);
    }
    return "cannot read " + path + ": " + sqlite3_errmsg(handle);
}

// The fields of the 100-byte SQLite file header that tell a store of ours.
constexpr std::size_t HeaderSize = 100;
constexpr char HeaderMagic[] = "SQLite format 3";
constexpr std::size_t UserVersionOffset = 60;
constexpr std::size_t ApplicationIdOffset = 68;

std::int32_t BigEndian32(const unsigned char* bytes) {
    return static_cast<std::int32_t>(
        static_cast<std::uint32_t>(bytes[0]) << 24 | static_cast<std::uint32_t>(bytes[1]) << 16 |
        static_cast<std::uint32_t>(bytes[2]) << 8 | static_cast<std::uint32_t>(bytes[3]));
}

// Why the application id and version of a file do not make it a store we can open;
// nothing when they do.
std::optional<std::string> VersionFailure(const std::string& path, std::int64_t applicationId,
                                          std::int64_t version,
                                          KvStoreOpenRefusal* refusal = nullptr) {
    if (applicationId != ApplicationId) {
        SetRefusal(refusal, KvStoreOpenRefusal::NotAStore);
        return path + " is not a Tolvex store (a database of another kind)";
    }
    if (version > KvStore_SchemaVersion) {
        return path + " was made by a newer Tolvex (store version " + std::to_string(version) +
               "; this one reads up to version " + std::to_string(KvStore_SchemaVersion) + ")";
    }
    if (version < 1) {
        return path + " is a Tolvex store of unknown version " + std::to_string(version);
    }
    return std::nullopt;
}

// Checks, by reading the file's header and without SQLite (which would make side files
// next to it), that `path` can be a store of a version we know.
bool CheckStoreHeader(const std::string& path, std::string* error, KvStoreOpenRefusal* refusal) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        const int cause = errno;
        if (cause == ENOENT) {
            SetRefusal(refusal, KvStoreOpenRefusal::NoFile);
        }
        *error = "cannot open store " + path + ": " + std::strerror(cause);
        return false;
    }
    // SQLite names the log and the shared-memory index after the name it opens, so
    // processes that open one file by two of its names keep two logs and do not see one
    // another's saves, nor wait for one another's writes. (A symbolic link is safe:
    // SQLite opens the file it points to, and keeps the side files beside that.)
    if (S_ISREG(info.st_mode) && info.st_nlink > 1) {
        *error = path + " has " + std::to_string(info.st_nlink) +
                 " names (hard links), and saves made through one name would be lost to "
                 "programs that use another; keep one name (remove the other links, or copy "
                 "the store) and open the store by it";
        return false;
    }
    if (S_ISDIR(info.st_mode)) {
        SetRefusal(refusal, KvStoreOpenRefusal::NotAStore);
        *error = path + " is a folder, not a Tolvex store";
        return false;
    }
    // A pipe or a device would block the read below, or never end it.
    if (!S_ISREG(info.st_mode)) {
        SetRefusal(refusal, KvStoreOpenRefusal::NotAStore);
        *error = path + " is not a regular file, not a Tolvex store";
        return false;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        *error = "cannot read " + path + ": " + std::strerror(errno);
        return false;
    }
    unsigned char header[HeaderSize] = {};
    std::size_t got = 0;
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
        SetRefusal(refusal, KvStoreOpenRefusal::EmptyFile);
        *error = path + " is an empty file, not a Tolvex store";
        return false;
    }
    if (got < HeaderSize || std::memcmp(header, HeaderMagic, sizeof HeaderMagic) != 0) {
        SetRefusal(refusal, KvStoreOpenRefusal::NotAStore);
        *error = path + " is not a Tolvex store (not a database file)";
        return false;
    }
    const std::optional<std::string> failure =
        VersionFailure(path, BigEndian32(header + ApplicationIdOffset),
                       BigEndian32(header + UserVersionOffset), refusal);
    if (failure) {
        *error = *failure;
        return false;
    }
    return true;
}

// Checks, through SQLite and without writing, what the header cannot show: the version
// as SQLite sees it (a newer writer may have changed it in the log) and that its schema
// is the store's and nothing else (kv_store_schema.h). It reads the first page and the
// schema only, so that an open costs the same on a store of any size; the whole file is
// read by KvStore_CheckWhole.
bool CheckStoreContents(sqlite3* handle, const std::string& path, std::string* error,
                        KvStoreOpenRefusal* refusal) {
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
        VersionFailure(path, application.number, version.number, refusal);
    if (failure) {
        *error = *failure;
        return false;
    }
    std::vector<std::string> differences;
    if (!SqliteSchemaDifferences(handle, static_cast<int>(version.number), &differences)) {
        *error = ReadFailure(path, handle, sqlite3_extended_errcode(handle));
        return false;
    }
    if (!differences.empty()) {
        std::string found;
        for (const std::string& difference : differences) {
            found += (found.empty() ? "" : ", ") + difference;
        }
        *error = path + " is not opened: its schema is not a Tolvex store's (" + found +
                 "); something else changed it, so use a store made by Tolvex";
        return false;
    }
    return true;
}

// Gives the finished store `made` the name `path`, which must be free. The store is never
// seen under both names at once, which would make it a file of two names (refused at
// open). False with the system's reason in `cause` (EEXIST when the name was taken
// meanwhile).
bool PutInPlace(const std::string& made, const std::string& path, int* cause) {
    if (::renameat2(AT_FDCWD, made.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0) {
        return true;
    }
    *cause = errno;
    if (*cause != EINVAL && *cause != ENOSYS && *cause != ENOTSUP) {
        return false;
    }
    // A file system that cannot rename without replacing: link, then drop the made name.
    if (::link(made.c_str(), path.c_str()) != 0) {
        *cause = errno;
        return false;
    }
    ::unlink(made.c_str());
    return true;
}

// Removes a store file that Create made and could not finish, with its side files.
void RemoveUnfinishedStore(const std::string& path) {
    ::unlink((path + "-wal").c_str());
    ::unlink((path + "-shm").c_str());
    ::unlink((path + "-journal").c_str());
    ::unlink(path.c_str());
}

// Brings the store of `handle` to KvStore_SchemaVersion in one write transaction, so that
// a store is of one version or the other, never between. The version is read again inside
// the transaction: another process may have brought it up meanwhile. `from` gets the
// version found; false with SQLite's reason when the store refused.
bool UpgradeStore(sqlite3* handle, std::int64_t* from, std::string* error) {
    if (!ExecSql(handle, "BEGIN IMMEDIATE", error)) {
        return false;
    }
    const ScalarResult version = Scalar(handle, "PRAGMA user_version");
    *from = version.number;
    std::string steps;
    if (version.number < RevisionsSinceVersion) {
        steps += AddRevisions;
    }
    if (version.number < HistorySinceVersion) {
        steps += AddHistoryHeads + SqliteHistoryStatements();
    }
    steps += "PRAGMA user_version = " + std::to_string(KvStore_SchemaVersion) + ";";
    if (version.rc != SQLITE_OK || !ExecSql(handle, steps.c_str(), error) ||
        !ExecSql(handle, "COMMIT", error)) {
        if (version.rc != SQLITE_OK) {
            *error = sqlite3_errmsg(handle);
        }
        std::string ignored;
        ExecSql(handle, "ROLLBACK", &ignored);
        return false;
    }
    return true;
}

} // namespace

std::shared_ptr<Database> Database::Open(const std::string& path, Mode mode, std::string* error,
                                         KvStoreOpenRefusal* refusal) {
    SetRefusal(refusal, KvStoreOpenRefusal::Unusable);
    if (path.empty()) {
        *error = "no store file given";
        return nullptr;
    }
    if (!CheckStoreHeader(path, error, refusal)) {
        return nullptr;
    }
    const bool logExisted = FileExists(path + "-wal");
    // Side files an earlier session left that may only be read would refuse every save.
    if (mode == Mode::ReadWrite) {
        MakeOwnSideFilesWritable(path);
    }
    const int flags = mode == Mode::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    std::string reason;
    Connection connection = OpenConnection(path, flags, &reason);
    if (!connection) {
        *error = "cannot open store " + path + ": " + reason;
        return nullptr;
    }
    if (!CheckStoreContents(connection.get(), path, error, refusal)) {
        // Closing would fold a log left by an earlier session into the file; leave the
        // file and its log as they are.
        if (logExisted) {
            sqlite3_db_config(connection.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        }
        return nullptr;
    }
    // The checks' reads made the side files where there were none, with the store
    // file's mode: a session that may only read the file leaves none a writer cannot use.
    MakeOwnSideFilesWritable(path);
    const std::int64_t version = Scalar(connection.get(), "PRAGMA user_version").number;
    std::shared_ptr<Database> database(new Database(path, connection.release()));
    if (!database->Configure(mode, error)) {
        return nullptr;
    }
    if (version < KvStore_SchemaVersion) {
        if (mode == Mode::ReadOnly) {
            // Read as it is: objects of a store without revisions at revision 0, and no
            // history.
            database->hasRevisions_ = version >= RevisionsSinceVersion;
            database->hasHistory_ = false;
            return database;
        }
        std::string reason;
        std::int64_t from = version;
        if (!UpgradeStore(database->handle(), &from, &reason)) {
            *error = "cannot open store " + path + ": it is of version " + std::to_string(version) +
                     " and could not be brought to version " +
                     std::to_string(KvStore_SchemaVersion) + ": " + reason;
            SetRefusal(refusal, KvStoreOpenRefusal::Unusable);
            return nullptr;
        }
        if (from < KvStore_SchemaVersion) {
            std::fprintf(stderr,
                         "tolvex store: %s brought from version %lld to %d: every change is "
                         "recorded from now on\n",
                         path.c_str(), static_cast<long long>(from), KvStore_SchemaVersion);
            std::fflush(stderr);
        }
    }
    SetRefusal(refusal, KvStoreOpenRefusal::None);
    return database;
}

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
    if (FileExists(path)) {
        *error = path + " exists already";
        return nullptr;
    }
    // The store is made whole under a hidden name beside its own and then linked to its
    // name, which fails when that name was taken meanwhile: a make that is killed never
    // leaves a half-made file under the store's name.
    const std::string folder = FolderOf(path);
    const std::string unfinished = folder + "/." + path.substr(path.find_last_of('/') + 1) + "-" +
                                   std::to_string(::getpid()) + ".new";
    const int fd = ::open(unfinished.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        *error = "cannot create store " + path + ": " + std::strerror(errno);
        return nullptr;
    }
    ::close(fd);

    std::string reason;
    {
        Connection connection = OpenConnection(unfinished, SQLITE_OPEN_READWRITE, &reason);
        const std::string header =
            "PRAGMA application_id = " + std::to_string(ApplicationId) +
            "; PRAGMA user_version = " + std::to_string(KvStore_SchemaVersion) + ";";
        // The schema and the header fields are written in a rollback journal, so that they
        // stand in the file itself, where a second process's header check reads them.
        const bool made = connection && ExecSql(connection.get(), "BEGIN IMMEDIATE", &reason) &&
                          ExecSql(connection.get(), SqliteSchemaStatements().c_str(), &reason) &&
                          ExecSql(connection.get(), header.c_str(), &reason) &&
                          ExecSql(connection.get(), "COMMIT", &reason);
        if (!made) {
            connection.reset();
            RemoveUnfinishedStore(unfinished);
            *error = "cannot create store " + path + ": " + reason;
            return nullptr;
        }
    }
    int linkError = 0;
    const bool linked = PutInPlace(unfinished, path, &linkError);
    RemoveUnfinishedStore(unfinished);
    if (!linked) {
        *error = linkError == EEXIST
                     ? path + " exists already"
                     : "cannot create store " + path + ": " + std::strerror(linkError);
        return nullptr;
    }

    Connection connection = OpenConnection(path, SQLITE_OPEN_READWRITE, &reason);
    if (!connection || !ExecSql(connection.get(), "PRAGMA journal_mode = WAL", &reason)) {
        connection.reset();
        RemoveUnfinishedStore(path);
        *error = "cannot create store " + path + ": " + reason;
        return nullptr;
    }
    std::shared_ptr<Database> database(new Database(path, connection.release()));
    if (!database->Configure(Mode::ReadWrite, error)) {
        database.reset();
        RemoveUnfinishedStore(path);
        return nullptr;
    }
    return database;
}

} // namespace kvstore
