// TempStore: a store file in a temporary folder for one test; a second connection to a
// store file; running the host program.
#include "support/temp_store.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "host/store/kv_object.h"
#include "support/test_server.h"

extern char** environ;

std::string EngineName(StoreEngine engine) {
    return engine == StoreEngine::File ? "file" : "server";
}

std::string EngineCaseName(const ::testing::TestParamInfo<StoreEngine>& info) {
    return EngineName(info.param);
}

TempStore::TempStore(StoreEngine engine) : engine_(engine) {
    std::string pattern = (std::filesystem::temp_directory_path() / "tolvex-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        ADD_FAILURE() << "cannot make a temporary folder";
        return;
    }
    dir_ = pattern;
    path_ = dir_ + "/store.db";
    if (engine == StoreEngine::Server) {
        path_ = TestServer::Shared().NewDatabase();
        database_ = path_.substr(path_.rfind('/') + 1);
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
    KvStore_Close();
    KvStore_SetBusyTimeout(KvStore_DefaultBusyTimeoutMs);
    std::error_code ignored;
    if (!dir_.empty()) {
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
        auto* close = SqliteFunction<decltype(sqlite3_close_v2)>("sqlite3_close_v2");
        if (close != nullptr) {
            close(handle);
        }
        return;
    }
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
        result = value != nullptr ? value : "";
    }
    finalize(statement);
    return result;
}

// ---- running the host program -------------------------------------------------------

namespace {

// Reads both pipes to their end, whichever the child writes first.
void DrainPipes(int outFd, int errFd, std::string* out, std::string* err) {
    pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
    std::string* sinks[2] = {out, err};
    int open = 2;
    while (open > 0) {
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            break;
        }
        for (int index = 0; index < 2; ++index) {
            if (fds[index].fd < 0 || fds[index].revents == 0) {
                continue;
            }
            char buffer[4096];
            const ssize_t got = ::read(fds[index].fd, buffer, sizeof buffer);
            if (got > 0) {
                sinks[index]->append(buffer, static_cast<std::size_t>(got));
                continue;
            }
            ::close(fds[index].fd);
            fds[index].fd = -1;
            --open;
        }
    }
}

} // namespace

ProgramResult RunHostProgram(const std::vector<std::string>& args,
                             const std::vector<std::pair<std::string, std::string>>& environment,
                             const std::optional<std::string>& input) {
    return RunProgram(TOLVEX_HOST_PROGRAM, args, environment, input);
}

ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                         const std::vector<std::pair<std::string, std::string>>& environment,
                         const std::optional<std::string>& input) {
    ProgramResult result;
    // The input is written to an unlinked file first, so that the child can read it at
    // its own pace while the parent drains its output.
    int inputFd = -1;
    if (input) {
        char path[] = "/tmp/tolvex-input-XXXXXX";
        inputFd = ::mkostemp(path, O_CLOEXEC);
        if (inputFd < 0) {
            ADD_FAILURE() << "cannot make the input file of the child";
            return result;
        }
        ::unlink(path);
        if (::write(inputFd, input->data(), input->size()) != static_cast<ssize_t>(input->size()) ||
            ::lseek(inputFd, 0, SEEK_SET) != 0) {
            ::close(inputFd);
            ADD_FAILURE() << "cannot write the input of the child";
            return result;
        }
    }
    // Everything the child needs is made before fork: it only rewires and executes.
    std::vector<std::string> argText{program};
    argText.insert(argText.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : argText) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    std::vector<std::string> envText;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        if (std::strncmp(*entry, "TOLVEX_", 7) != 0) {
            envText.emplace_back(*entry);
        }
    }
    for (const auto& [name, value] : environment) {
        envText.push_back(name + "=" + value);
    }
    std::vector<char*> envp;
    for (std::string& entry : envText) {
        envp.push_back(entry.data());
    }
    envp.push_back(nullptr);

    int outPipe[2];
    int errPipe[2];
    if (::pipe2(outPipe, O_CLOEXEC) != 0 || ::pipe2(errPipe, O_CLOEXEC) != 0) {
        if (inputFd >= 0) {
            ::close(inputFd);
        }
        ADD_FAILURE() << "cannot make pipes";
        return result;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(outPipe[1], STDOUT_FILENO);
        ::dup2(errPipe[1], STDERR_FILENO);
        const int inFd = inputFd >= 0 ? inputFd : ::open("/dev/null", O_RDONLY);
        if (inFd >= 0) {
            ::dup2(inFd, STDIN_FILENO);
        }
        ::execvpe(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    ::close(outPipe[1]);
    ::close(errPipe[1]);
    if (inputFd >= 0) {
        ::close(inputFd);
    }
    if (child < 0) {
        ::close(outPipe[0]);
        ::close(errPipe[0]);
        ADD_FAILURE() << "cannot start " << program;
        return result;
    }
    DrainPipes(outPipe[0], errPipe[0], &result.out, &result.err);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

std::string ReadFileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    EXPECT_TRUE(file.good()) << "cannot write " << path;
}

std::set<std::string> FilesIn(const std::string& dir) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}
