// SPDX-License-Identifier: MIT
// A throwaway replicated PostgreSQL cluster for tests: a primary and a synchronous
// standby streaming from it, each in its own folder under one temporary folder, on free
// loopback ports (and Unix sockets in their folders for the test's own sessions). A
// commit on the primary returns only once the standby has it, so that the standby,
// promoted after the primary is stopped as in a crash, holds every commit a client was
// told of. Both are stopped and the folder removed when the cluster goes out of scope,
// whatever the test did.
#pragma once

#include <optional>
#include <string>

class PgCluster {
public:
    // Makes and starts both servers, and waits until the standby is the synchronous one;
    // ok() is false, with a test failure that names the logs, when any step failed.
    PgCluster();
    ~PgCluster();
    PgCluster(const PgCluster&) = delete;
    PgCluster& operator=(const PgCluster&) = delete;

    enum class Node { Primary, Standby };

    bool ok() const { return ready_; }
    const std::string& dir() const { return dir_; }

    // The URI of a database of the cluster as a store's users give it: both hosts, the
    // writable one chosen by libpq; no password (it is in passFile()).
    std::string StoreUri(const std::string& database) const;
    // The password file (PGPASSFILE) that holds the superuser's password for both hosts,
    // readable by its owner only.
    const std::string& passFile() const { return passFile_; }
    int port(Node node) const { return node == Node::Primary ? primaryPort_ : standbyPort_; }

    // Makes a database on the primary (which the standby then has too).
    bool CreateDatabase(const std::string& name, std::string* error = nullptr);
    // The first column of the first row of a query on a node, as text; nothing when no
    // row or refused.
    std::optional<std::string> QueryText(Node node, const std::string& database,
                                         const std::string& sql) const;

    // pg_ctl stop -m immediate on the primary: gone at once, as in a crash.
    bool StopPrimaryImmediately();
    // pg_ctl promote on the standby, waiting until it takes writes.
    bool PromoteStandby();

private:
    bool MakePrimary();
    bool MakeStandby();
    bool StartNode(Node node);
    bool WaitForSynchronousStandby();
    std::string NodeDir(Node node) const;

    std::string dir_;
    std::string passFile_;
    std::string password_;
    int primaryPort_ = 0;
    int standbyPort_ = 0;
    bool primaryRunning_ = false;
    bool standbyRunning_ = false;
    bool ready_ = false;
};
