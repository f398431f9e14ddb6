// SPDX-License-Identifier: MIT
// Making, starting, failing over and removing the tests' replicated PostgreSQL cluster.
#include "support/pg_cluster.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include "support/pg_cluster_programs.h"

namespace {

// The name the standby gives the primary (its cluster_name, which its WAL receiver
// reports as its application name), and which the primary waits for on every commit.
constexpr const char* StandbyName = "standby";
// How long the standby may take to catch up and become the synchronous one.
constexpr auto SynchronousWait = std::chrono::seconds(60);

struct ConnectionFinisher {
    void operator()(PGconn* connection) const { PQfinish(connection); }
};
using Connection = std::unique_ptr<PGconn, ConnectionFinisher>;

struct ResultClearer {
    void operator()(PGresult* result) const { PQclear(result); }
};
using Result = std::unique_ptr<PGresult, ResultClearer>;

} // namespace

PgCluster::PgCluster() {
    dir_ = pgtest::MakeServerFolder("tolvex-cluster");
    primaryPort_ = pgtest::FreePort();
    standbyPort_ = pgtest::FreePort();
    while (standbyPort_ == primaryPort_ && primaryPort_ != 0) {
        standbyPort_ = pgtest::FreePort();
    }
    ready_ = !dir_.empty() && primaryPort_ != 0 && standbyPort_ != 0 && MakePrimary() &&
             MakeStandby() && WaitForSynchronousStandby();
    EXPECT_TRUE(ready_) << "the test cluster did not start; see " << dir_ << "/primary/log and "
                        << dir_ << "/standby/log";
}

PgCluster::~PgCluster() {
    // Immediate: nothing of a test cluster needs to be kept, and a primary whose
    // synchronous standby is gone would wait for it on a fast stop's checkpoint.
    for (const Node node : {Node::Standby, Node::Primary}) {
        const bool running = node == Node::Primary ? primaryRunning_ : standbyRunning_;
        if (running) {
            pgtest::RunServerProgram(
                "pg_ctl", {"-D", NodeDir(node) + "/data", "-w", "-m", "immediate", "stop"},
                NodeDir(node) + "/ctl.log");
        }
    }
    std::error_code ignored;
    if (!dir_.empty()) {
        std::filesystem::remove_all(dir_, ignored);
    }
}

std::string PgCluster::NodeDir(Node node) const {
    return dir_ + (node == Node::Primary ? "/primary" : "/standby");
}

bool PgCluster::MakePrimary() {
    const std::string folder = NodeDir(Node::Primary);
    const std::string passwordFile = dir_ + "/password";
    password_ = pgtest::RandomPassword();
    passFile_ = dir_ + "/pgpass";
    if (!pgtest::MakeServerSubfolder(folder) ||
        !pgtest::MakeServerSubfolder(NodeDir(Node::Standby)) ||
        !pgtest::WriteSecretFile(passwordFile, password_, true) ||
        !pgtest::WriteSecretFile(
            passFile_, std::string("127.0.0.1:*:*:") + pgtest::SuperUser + ":" + password_,
            false)) {
        return false;
    }
    // Local connections (the test's own, and the standby's replication) are trusted; the
    // store's users come over TCP with the password.
    if (pgtest::RunServerProgram("initdb",
                                 {"-D", folder + "/data", "-U", pgtest::SuperUser,
                                  "--pwfile=" + passwordFile, "--auth-local=trust",
                                  "--auth-host=scram-sha-256", "-E", "UTF8", "--locale=C",
                                  "--no-sync", "--no-instructions"},
                                 folder + "/log") != 0) {
        return false;
    }
    primaryRunning_ = StartNode(Node::Primary);
    return primaryRunning_;
}

bool PgCluster::MakeStandby() {
    const std::string folder = NodeDir(Node::Standby);
    // -R writes the standby's signal file and its connection to the primary (over the
    // primary's socket) into the copy.
    if (pgtest::RunServerProgram("pg_basebackup",
                                 {"-h", NodeDir(Node::Primary), "-p", std::to_string(primaryPort_),
                                  "-U", pgtest::SuperUser, "-D", folder + "/data", "-R", "-X",
                                  "stream", "--no-sync"},
                                 folder + "/log") != 0) {
        return false;
    }
    standbyRunning_ = StartNode(Node::Standby);
    return standbyRunning_;
}

bool PgCluster::StartNode(Node node) {
    const std::string folder = NodeDir(node);
    const int port = node == Node::Primary ? primaryPort_ : standbyPort_;
    // No fsync: what is tested is a server process that dies, not a machine that loses
    // power, and the servers' pages outlive their processes in the machine's cache. The
    // synchronous standby is named on the command line, not in the configuration, so
    // that the standby's copy of it does not make the promoted server wait for a standby
    // of its own.
    std::string settings = "-c listen_addresses=127.0.0.1 -c port=" + std::to_string(port) +
                           " -c unix_socket_directories=" + folder +
                           " -c fsync=off -c full_page_writes=off -c max_connections=100";
    if (node == Node::Primary) {
        settings +=
            std::string(" -c synchronous_commit=on -c synchronous_standby_names=") + StandbyName;
    } else {
        settings += std::string(" -c cluster_name=") + StandbyName;
    }
    return pgtest::RunServerProgram(
               "pg_ctl",
               {"-D", folder + "/data", "-w", "-l", folder + "/log", "-o", settings, "start"},
               folder + "/ctl.log") == 0;
}

bool PgCluster::WaitForSynchronousStandby() {
    const auto deadline = std::chrono::steady_clock::now() + SynchronousWait;
    const std::string sql = std::string("SELECT count(*) FROM pg_stat_replication WHERE "
                                        "application_name = '") +
                            StandbyName + "' AND sync_state = 'sync' AND state = 'streaming'";
    while (std::chrono::steady_clock::now() < deadline) {
        if (QueryText(Node::Primary, "postgres", sql) == std::optional<std::string>("1")) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

std::string PgCluster::StoreUri(const std::string& database) const {
    return std::string("postgresql://") + pgtest::SuperUser +
           "@127.0.0.1:" + std::to_string(primaryPort_) +
           ",127.0.0.1:" + std::to_string(standbyPort_) + "/" + database +
           "?target_session_attrs=read-write";
}

bool PgCluster::CreateDatabase(const std::string& name, std::string* error) {
    const std::string where = "host=" + NodeDir(Node::Primary) +
                              " port=" + std::to_string(primaryPort_) +
                              " user=" + pgtest::SuperUser + " dbname=postgres";
    const Connection connection(PQconnectdb(where.c_str()));
    // The name is the test's own, written as an identifier all the same.
    char* quoted = PQescapeIdentifier(connection.get(), name.c_str(), name.size());
    if (quoted == nullptr) {
        if (error != nullptr) {
            *error = PQerrorMessage(connection.get());
        }
        return false;
    }
    const Result result(
        PQexec(connection.get(), (std::string("CREATE DATABASE ") + quoted).c_str()));
    PQfreemem(quoted);
    const bool done = PQresultStatus(result.get()) == PGRES_COMMAND_OK;
    if (!done && error != nullptr) {
        *error = PQresultErrorMessage(result.get());
    }
    return done;
}

std::optional<std::string> PgCluster::QueryText(Node node, const std::string& database,
                                                const std::string& sql) const {
    const int port = node == Node::Primary ? primaryPort_ : standbyPort_;
    const char* keywords[] = {"host", "port", "user", "dbname", "connect_timeout", nullptr};
    const std::string portText = std::to_string(port);
    const std::string folder = NodeDir(node);
    const char* values[] = {folder.c_str(), portText.c_str(), pgtest::SuperUser, database.c_str(),
                            "10",           nullptr};
    const Connection connection(PQconnectdbParams(keywords, values, 0));
    const Result result(PQexec(connection.get(), sql.c_str()));
    if (PQresultStatus(result.get()) != PGRES_TUPLES_OK || PQntuples(result.get()) == 0) {
        return std::nullopt;
    }
    return std::string(PQgetvalue(result.get(), 0, 0));
}

bool PgCluster::StopPrimaryImmediately() {
    const bool stopped =
        pgtest::RunServerProgram(
            "pg_ctl", {"-D", NodeDir(Node::Primary) + "/data", "-w", "-m", "immediate", "stop"},
            NodeDir(Node::Primary) + "/ctl.log") == 0;
    primaryRunning_ = primaryRunning_ && !stopped;
    return stopped;
}

bool PgCluster::PromoteStandby() {
    return pgtest::RunServerProgram("pg_ctl",
                                    {"-D", NodeDir(Node::Standby) + "/data", "-w", "promote"},
                                    NodeDir(Node::Standby) + "/ctl.log") == 0;
}
