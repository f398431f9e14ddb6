// SPDX-License-Identifier: MIT
// The engine's connection to its server and how its statements are sent: each named
// statement prepared once per connection (in the same round trip as its first run, and
// again after a reconnect), or, through a pooler in transaction mode, sent unnamed with
// the session's settings made again for each transaction (SET LOCAL), since neither a
// prepared statement nor a setting outlives a transaction there.
#pragma once

#include <chrono>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "host/store/pg/kv_store_pg_conn.h"
#include "host/store/pg/kv_store_pg_pool.h"

namespace kvstore::pg {

// One statement of the engine: the name it is prepared under, and its text.
struct Statement {
    const char* name;
    const char* sql;
};

// Waits before the next round of a location's hosts (a quarter of a second), never past
// `deadline`; false when the deadline has come.
bool PauseBeforeRetry(std::chrono::steady_clock::time_point deadline);

class Session {
public:
    Session(Connection connection, Pooling pooling, bool readOnly, int lockTimeoutMilliseconds);

    PGconn* get() const { return connection_.get(); }
    Pooling pooling() const { return pooling_; }
    // False once the connection is lost, or once the server said it is ending the session
    // (its close may not have come yet).
    bool connected() const {
        return !notices_->serverEnding && PQstatus(connection_.get()) == CONNECTION_OK;
    }
    // Takes in what the server sent between pieces of work, without waiting: a server that
    // closed the connection or said it is closing it (restarted, failed over, ended the
    // session: its FATAL message comes before its close) leaves it not connected, so that
    // it is reopened before anything is sent on it.
    void NoticeClosed();

    // Runs the statement with its parameters in one round trip (counted): prepared
    // under its name at its first run on this connection, through a pooler sent unnamed
    // after the transaction's settings. Null only when libpq could not send it.
    Result Run(const Statement& statement, const Parameters& parameters);

    // How long a statement waits for another's lock, from now on.
    void SetLockTimeout(int milliseconds);

    // Reopens a lost connection (the statements prepared on it are gone, the session's
    // settings are made again), trying again for at most `waitSeconds` (a cluster failing
    // over to its standby). False when it cannot be.
    bool Reopen(int waitSeconds);

    // The settings a transaction starts with as SQL of its own ("SET LOCAL ...; "):
    // through a pooler, what a session of our own would have been given at its start;
    // empty otherwise.
    std::string LocalSettings() const;
    // The session's settings as SQL of their own ("SET ...; "), for a session of our own.
    std::string SessionSettings() const;

private:
    // The statement in one pipeline, in one round trip: prepared first, or through a pooler
    // after the transaction's settings. Its result, or the first failure.
    Result RunPipelined(const Statement& statement, const Parameters& parameters);

    // What the connection's notice receiver keeps; on the heap, where libpq's pointer to it
    // stays valid as the session moves. Declared before the connection, so that it
    // outlives it: libpq may still call the receiver while the connection is closed.
    struct Notices {
        bool serverEnding = false;         // the server sent a FATAL error between statements
        PQnoticeReceiver passOn = nullptr; // libpq's own receiver, which every notice still reaches
    };
    std::unique_ptr<Notices> notices_ = std::make_unique<Notices>();
    Connection connection_;
    Pooling pooling_;
    bool readOnly_;
    int lockTimeout_;
    std::set<std::string, std::less<>> prepared_;
};

} // namespace kvstore::pg
