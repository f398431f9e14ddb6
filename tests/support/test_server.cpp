// SPDX-License-Identifier: MIT
// Starting, stopping and using the tests' own PostgreSQL server.
#include "support/test_server.h"

#include "support/pg_cluster_programs.h"
#include "support/pgbouncer.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>

namespace {

using pgtest::FreePort;
using pgtest::MakeServerFolder;
using pgtest::RandomPassword;
using pgtest::RunServerProgram;
using pgtest::ServerGroup;
using pgtest::ServerUser;
using pgtest::SuperUser;

// libpq wants PQfinish even after a failed connection attempt, so this runs whatever the
// connection's status.
struct ConnectionFinisher {
    void operator()(PGconn* connection) const { PQfinish(connection); }
};

} // namespace

TestServer::TestServer() {
    dir_ = MakeServerFolder();
    port_ = FreePort();
    // The chain stops at the first failure, and its order matters: Init writes into the folder,
    // and Start needs the data folder that Init made.
    running_ = !dir_.empty() && port_ != 0 && Init() && Start();
    EXPECT_TRUE(running_) << "the test server did not start; see " << dir_ << "/log";
}

// Takes the server as running without asking it, and owned_ false makes the destructor leave both
// server and folder alone. When StartKept calls this the folder is still empty, so password_ stays
// empty until Init makes one.
TestServer::TestServer(Kept, const std::string& folder, int port)
    : dir_(folder), port_(port), running_(true), owned_(false) {
    std::ifstream(folder + "/password") >> password_;
}

TestServer::~TestServer() {
    if (!owned_) {
        return;
    }
    // The stop comes before the removal because a running server still uses the files in the
    // folder. After a failed start or a successful StopImmediately there is nothing to stop, but
    // the folder still goes.
    if (running_) {
        Ctl("stop");
    }
    std::error_code ignored;
    if (!dir_.empty()) {
        std::filesystem::remove_all(dir_, ignored);
    }
}

bool TestServer::Init() {
    const std::string passwordFile = dir_ + "/password";
    password_ = RandomPassword();
    {
        // The inner block closes the stream, so that the password is on file before initdb reads
        // it.
        std::ofstream out(passwordFile);
        out << password_ << "\n";
    }
    ::chmod(passwordFile.c_str(), 0600);
    // Mode 0600 admits just the owner, so under root the file must pass to the user that the
    // server programs run as.
    if (::geteuid() == 0 && ::chown(passwordFile.c_str(), ServerUser, ServerGroup) != 0) {
        return false;
    }
    // Socket connections are trusted, which is why Superuser sends no password; TCP connections
    // must give the one that UriOf puts into the URI.
    return RunServerProgram("initdb",
                            {"-D", dir_ + "/data", "-U", SuperUser, "--pwfile=" + passwordFile,
                             "--auth-local=trust", "--auth-host=scram-sha-256", "-E", "UTF8",
                             "--locale=C", "--no-sync", "--no-instructions"},
                            dir_ + "/log") == 0;
}

// An action other than "start" or "immediate" means a fast stop. With -w pg_ctl waits for the
// outcome, so true means that the server accepts connections or has ended.
bool TestServer::Ctl(const std::string& action) {
    std::vector<std::string> args{"-D", dir_ + "/data", "-w", "-l", dir_ + "/log"};
    if (action == "start") {
        // Nothing here needs to survive a power cut: no fsync, so that the tests are quick.
        args.push_back("-o");
        // pg_ctl takes the server's options as one argument after -o. The socket goes into dir_,
        // where Superuser looks for it.
        args.push_back("-c listen_addresses=127.0.0.1 -c port=" + std::to_string(port_) +
                       " -c unix_socket_directories=" + dir_ +
                       " -c fsync=off -c full_page_writes=off -c max_connections=100");
        args.push_back("start");
    } else if (action == "immediate") {
        // No shutdown checkpoint is written, so the next start replays the write-ahead log.
        args.insert(args.end(), {"-m", "immediate", "stop"});
    } else {
        // A fast stop rolls back open transactions and disconnects clients, so a ServerSession
        // still open does not hold it up.
        args.insert(args.end(), {"-m", "fast", "stop"});
    }
    return RunServerProgram("pg_ctl", args, dir_ + "/ctl.log") == 0;
}

// The port and password stay the same, so URIs given out before a stop work again after it.
bool TestServer::Start() {
    running_ = Ctl("start");
    return running_;
}

bool TestServer::StopImmediately() {
    const bool stopped = Ctl("immediate");
    // A failed stop leaves running_ true, so that the destructor tries once more.
    running_ = !stopped;
    return stopped;
}

// With port_ 5433 and no pooler, database t1 gives a URI ending in ":5433/t1"; with pooledPort_
// 6500 it ends in ":6500/t1?pool=transaction".
std::string TestServer::UriOf(const std::string& database) const {
    const int pooled = pooledPort_;
    return std::string("postgresql://") + SuperUser + ":" + password_ +
           "@127.0.0.1:" + std::to_string(pooled != 0 ? pooled : port_) + "/" + database +
           (pooled != 0 ? "?pool=transaction" : "");
}

namespace {

using Connection = std::unique_ptr<PGconn, ConnectionFinisher>;

// A connection over the server's socket as its superuser.
Connection Superuser(const std::string& dir, int port, const std::string& database) {
    // libpq takes a host that begins with a slash as a socket folder, so dir must be an absolute
    // path.
    const std::string where = "host=" + dir + " port=" + std::to_string(port) +
                              " user=" + SuperUser + " dbname=" + database;
    return Connection(PQconnectdb(where.c_str()));
}

// Runs SQL on a connection; false with the reason when refused.
bool ExecOn(PGconn* connection, const std::string& sql, std::string* error) {
    if (PQstatus(connection) != CONNECTION_OK) {
        if (error != nullptr) {
            *error = PQerrorMessage(connection);
        }
        return false;
    }
    // Several statements in one string run as a single transaction unless they hold their own
    // BEGIN or COMMIT, and the result is that of the last one run.
    PGresult* result = PQexec(connection, sql.c_str());
    const ExecStatusType status = PQresultStatus(result);
    const bool done = status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
    if (!done && error != nullptr) {
        *error = PQresultErrorMessage(result);
    }
    // Freed after the error text is copied, since that text belongs to the result.
    PQclear(result);
    return done;
}

} // namespace

bool TestServer::Exec(const std::string& database, const std::string& sql, std::string* error) {
    // The temporary connection lives until the full expression ends, so it is open for the call
    // and closed after it. Session settings and open transactions do not carry over to the next
    // call; ServerSession is for those.
    return ExecOn(Superuser(dir_, port_, database).get(), sql, error);
}

ServerSession::ServerSession(const TestServer& server, const std::string& database)
    : connection_(Superuser(server.dir(), server.port(), database).release()) {}

ServerSession::~ServerSession() {
    PQfinish(connection_);
}

bool ServerSession::Exec(const std::string& sql, std::string* error) {
    return ExecOn(connection_, sql, error);
}

std::optional<std::string> TestServer::QueryText(const std::string& database,
                                                 const std::string& sql) {
    const Connection connection = Superuser(dir_, port_, database);
    PGresult* result = PQexec(connection.get(), sql.c_str());
    std::optional<std::string> text;
    // After a failed connection PQexec gives no rows, so the answer is empty. An SQL NULL comes
    // back as an empty string, not as nothing.
    if (PQresultStatus(result) == PGRES_TUPLES_OK && PQntuples(result) > 0) {
        text = PQgetvalue(result, 0, 0);
    }
    PQclear(result);
    return text;
}

std::string TestServer::DatabaseOf(const std::string& uri) {
    // For ".../t12_1_7?pool=transaction" this leaves "t12_1_7?pool=transaction", and the next line
    // cuts it to "t12_1_7". Without a "?" find gives npos and the whole path stays.
    const std::string path = uri.substr(uri.rfind('/') + 1);
    return path.substr(0, path.find('?'));
}

std::string TestServer::NewDatabase() {
    // The process id names the test that made it; a random part keeps a later process
    // given the same id (the ids wrap within a long run) from meeting its databases.
    static std::mt19937 random{std::random_device{}()};
    // Process 4321 making its third database gets a name like t4321_3_58213: lower-case letters,
    // digits and underscores, which SQL takes unquoted.
    const std::string name = "t" + std::to_string(::getpid()) + "_" + std::to_string(++databases_) +
                             "_" + std::to_string(random() % 1000000000U);
    std::string error;
    // CREATE DATABASE needs an existing database to connect to, and initdb makes "postgres". A
    // failure is recorded in the test, but the URI is still returned.
    EXPECT_TRUE(Exec("postgres", "CREATE DATABASE " + name, &error)) << error;
    return UriOf(name);
}

TestServer& TestServer::Shared() {
    // Made once, at the first call, and destroyed when the process exits: a server of its own is
    // then stopped, a kept one stays for StopKept.
    static std::unique_ptr<TestServer> shared = [] {
        const std::string folder = TOLVEX_TEST_SERVER_DIR;
        std::ifstream portFile(folder + "/port");
        int port = 0;
        // A missing or unreadable port file fails the extraction and leads to a server of its own.
        // The kept case uses new because make_unique cannot reach the private constructor.
        std::unique_ptr<TestServer> server =
            portFile >> port && port > 0
                ? std::unique_ptr<TestServer>(new TestServer(Kept{}, folder, port))
                : std::make_unique<TestServer>();
        // The run's stores may be reached through the run's pooler in transaction mode.
        server->pooledPort_ = pooler::PortOfRun();
        return server;
    }();
    return *shared;
}

bool TestServer::StartKept(const std::string& folder) {
    std::error_code ignored;
    // Leftovers of an earlier run must go first, for initdb refuses a data folder that is not
    // empty.
    std::filesystem::remove_all(folder, ignored);
    std::filesystem::create_directories(folder, ignored);
    if (::geteuid() == 0 && ::chown(folder.c_str(), ServerUser, ServerGroup) != 0) {
        return false;
    }
    // Being Kept, this object leaves the server running when it goes out of scope.
    TestServer server(Kept{}, folder, FreePort());
    if (!server.Init() || !server.Start()) {
        return false;
    }
    // Written after a successful start, so a port file tells Shared that a server was started
    // here.
    std::ofstream(folder + "/port") << server.port() << "\n";
    return true;
}

bool TestServer::StopKept(const std::string& folder) {
    // Port 0 will do, because pg_ctl finds the server through its data folder.
    TestServer server(Kept{}, folder, 0);
    const bool stopped = server.Ctl("stop");
    std::error_code ignored;
    // The folder goes even when the stop failed; the return value tells of the stop alone.
    std::filesystem::remove_all(folder, ignored);
    return stopped;
}
