// SPDX-License-Identifier: MIT
// A throwaway PostgreSQL server for tests: initdb into a temporary folder, started with
// pg_ctl on a Unix socket in that folder and a free loopback port (as a user that is not
// root when the tests run as root, for initdb refuses root), stopped and removed at the
// end. The store tests share one per run (CTest starts it as a fixture, or the first test
// of a program that runs outside CTest); fault tests that stop or kill the server start
// their own.
#pragma once

#include <memory>
#include <optional>
#include <string>

struct pg_conn;

class TestServer {
public:
    // Starts a server of its own; a failure to start fails the test (ok() false).
    TestServer();
    // Stops the server and removes its folder.
    ~TestServer();
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    // The server of the run: the one the CTest fixture started, or one of this process.
    static TestServer& Shared();

    bool ok() const { return running_; }
    int port() const { return port_; }
    const std::string& dir() const { return dir_; }
    // The password of the server's superuser "tolvex": made at random for each server,
    // kept in its folder's file "password".
    const std::string& password() const { return password_; }

    // A new, empty database of its own; gives its connection URI (over the loopback port,
    // with the password in the URI; for the run's server, through the run's pooler when
    // the run goes through one, with pool=transaction).
    std::string NewDatabase();
    // The URI of a database of this server.
    std::string UriOf(const std::string& database) const;
    // The database a URI of UriOf names (its path, without a query).
    static std::string DatabaseOf(const std::string& uri);

    // pg_ctl stop -m immediate: the server is gone at once, as in a crash.
    bool StopImmediately();
    // Starts the stopped server again (its data as it was).
    bool Start();
    // Runs SQL on a database as the superuser; false with the reason when refused.
    bool Exec(const std::string& database, const std::string& sql, std::string* error = nullptr);
    // The first column of the first row of a query, as text; nothing when no row or refused.
    std::optional<std::string> QueryText(const std::string& database, const std::string& sql);

    // For the CTest fixture: a server that stays after this process ends, its port in
    // `folder`/port, and stopping that server.
    static bool StartKept(const std::string& folder);
    static bool StopKept(const std::string& folder);

private:
    struct Kept {};
    TestServer(Kept, const std::string& folder, int port);
    bool Init();
    bool Ctl(const std::string& action);

    std::string dir_;
    int port_ = 0;
    bool running_ = false;
    bool owned_ = true;
    int databases_ = 0;
    int pooledPort_ = 0; // the port of the pooler its stores are reached through; 0 for none
    std::string password_;
};

// A connection of its own to a database of a test server, as its superuser, open while
// it lives: another client that holds a transaction (and its locks) across a test.
class ServerSession {
public:
    ServerSession(const TestServer& server, const std::string& database);
    ~ServerSession();
    ServerSession(const ServerSession&) = delete;
    ServerSession& operator=(const ServerSession&) = delete;

    // Runs SQL on the session; false with the reason when refused.
    bool Exec(const std::string& sql, std::string* error = nullptr);

private:
    pg_conn* connection_ = nullptr;
};
