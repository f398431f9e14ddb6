// SPDX-License-Identifier: MIT
// A save whose connection to the server breaks after it was sent: the dialog says it was
// stored only when the server has it, and that it was not only when it has not. The
// connection is broken by the server's own administrator command, once while the save
// waits for a synchronous standby that never answers (committed on the server, not yet
// told to the saver: what a cluster's primary stopped at that moment leaves) and once
// while it waits for another session's lock (nothing committed).
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "criteria/criteria_kind.h"
#include "support/run_program.h"
#include "support/temp_store.h"
#include "support/test_server.h"
#include <tolvex/host/store/kv_store.h>

namespace {

constexpr const char* NotStoredBox = "message: The design criteria were not stored: ";
constexpr auto BackendWait = std::chrono::seconds(60);

struct LostCommitCase {
    const char* name;
    // What the save waits for when its connection is ended: "SyncRep" (a synchronous
    // standby, the commit done on the server) or "Lock" (another session's row lock).
    const char* waitsFor;
    bool refusedFirst; // the first OK says that nothing was stored
};

class LostCommit : public ::testing::TestWithParam<LostCommitCase> {};

std::string DatabaseOf(const std::string& uri) {
    return uri.substr(uri.rfind('/') + 1);
}

// Ends the connection of the session of `database` that waits for `waitsFor`, once one
// does; false when none did in time.
bool EndWaitingSession(TestServer& server, const std::string& database,
                       const std::string& waitsFor) {
    const std::string column = waitsFor == "Lock" ? "wait_event_type" : "wait_event";
    const std::string sql =
        "SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = "
        "current_database() AND " +
        column + " = '" + waitsFor + "'";
    const auto deadline = std::chrono::steady_clock::now() + BackendWait;
    while (std::chrono::steady_clock::now() < deadline) {
        if (server.QueryText(database, sql) == std::optional<std::string>("t")) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

bool SetStandbyNames(TestServer& server, const std::string& names) {
    const std::string set = names.empty()
                                ? "ALTER SYSTEM RESET synchronous_standby_names"
                                : "ALTER SYSTEM SET synchronous_standby_names = '" + names + "'";
    if (!server.Exec("postgres", set) || !server.Exec("postgres", "SELECT pg_reload_conf()")) {
        return false;
    }
    // A reload is read by the server in its own time: a new session shows when.
    const auto deadline = std::chrono::steady_clock::now() + BackendWait;
    while (std::chrono::steady_clock::now() < deadline) {
        if (server.QueryText("postgres", "SHOW synchronous_standby_names") == names) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

TEST_P(LostCommit, TheDialogSaysStoredOnlyWhenTheServerHasIt) {
    const LostCommitCase& lost = GetParam();
    TestServer server;
    ASSERT_TRUE(server.ok());
    const std::string uri = server.NewDatabase();
    const std::string database = DatabaseOf(uri);
    const ProgramResult demo = RunHostProgram({"--store", uri, "store", "demo"});
    ASSERT_EQ(demo.exitCode, 0) << demo.err;

    std::optional<ServerSession> holder;
    const bool syncRep = std::string(lost.waitsFor) == "SyncRep";
    if (syncRep) {
        // A standby that is never there: every commit waits for it after it is done.
        ASSERT_TRUE(SetStandbyNames(server, "nobody"));
    } else {
        holder.emplace(server, database);
        std::string error;
        ASSERT_TRUE(holder->Exec(
            "BEGIN; SELECT 1 FROM tolvex.objects WHERE name = 'V-101' FOR UPDATE", &error))
            << error;
    }
    bool ended = false;
    std::thread breaker([&] {
        ended = EndWaitingSession(server, database, lost.waitsFor);
        if (syncRep) {
            SetStandbyNames(server, "");
        } else {
            holder->Exec("ROLLBACK");
        }
    });
    const ProgramResult run =
        RunHostProgram({"--store", uri, "open", "pressure", "--object", "V-101", "--script", "-"},
                       {}, "edit 1 4 77\nclick OK\nclick OK\n");
    breaker.join();
    ASSERT_TRUE(ended) << "no save waited for " << lost.waitsFor;

    EXPECT_NE(run.out.find("end: IDOK"), std::string::npos) << run.out << run.err;
    EXPECT_EQ(run.out.find("changed by someone else"), std::string::npos)
        << "a save said to be not stored was stored:\n"
        << run.out;
    EXPECT_EQ(run.out.find(NotStoredBox) != std::string::npos, lost.refusedFirst) << run.out;
    if (lost.refusedFirst) {
        const std::size_t box = run.out.find(std::string(NotStoredBox) +
                                             "the connection to the store's server was lost");
        ASSERT_NE(box, std::string::npos) << run.out;
        EXPECT_NE(run.out.find("Press OK to try again", box), std::string::npos) << run.out;
    }
    std::string error;
    ASSERT_TRUE(KvStore_Open(uri.c_str(), &error)) << error;
    const std::string parameterB =
        RangeAttributeName(CriteriaKind::Pressure, RangeColumn::ParamB, 1);
    std::vector<KvSeenAttribute> seen;
    ASSERT_TRUE(KvStore_ListSeenAttributes(1, "V-101", DefaultScope, &seen, &error)) << error;
    std::string stored;
    for (const KvSeenAttribute& attribute : seen) {
        if (attribute.name == parameterB) {
            stored = attribute.text;
        }
    }
    KvStore_Close();
    EXPECT_EQ(std::stod(stored.empty() ? "0" : stored), 77.0) << stored;
}

const LostCommitCase LostCommitCases[] = {
    {"CommittedWhileItsStandbyWasAwaited", "SyncRep", false},
    {"EndedWhileItAwaitedALock", "Lock", true},
};

INSTANTIATE_TEST_SUITE_P(Breaks, LostCommit, ::testing::ValuesIn(LostCommitCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
