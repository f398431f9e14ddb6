// SPDX-License-Identifier: MIT
// A save whose connection breaks once its commit is sent: the server killed while the
// commit waits for another session's lock. It is reported stored only when the store is
// found to hold it; else the save box says it was not stored, and OK stores it once the
// server is back.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>

#include "criteria/criteria_binding.h"
#include "dialogs/save_refusal.h"
#include "support/recording_window_system.h"
#include "support/temp_store.h"
#include "support/test_server.h"
#include <tolvex/host/store/kv_store.h>

namespace {

struct OutcomeCase {
    const char* label;
    bool serverBack;     // whether the server is started again while the save waits
    const char* saidWhy; // what the save box says of the save
};

class CommitOutcomeUnknown : public ::testing::TestWithParam<OutcomeCase> {};

// Waits (bounded) until a session of `database` waits for a lock.
bool SomeoneWaitsForALock(TestServer& server, const std::string& database) {
    for (int attempt = 0; attempt < 200; ++attempt) {
        if (server.QueryText("postgres", "SELECT count(*) FROM pg_stat_activity WHERE datname = '" +
                                             database + "' AND wait_event_type = 'Lock'") != "0") {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    return false;
}

TEST_P(CommitOutcomeUnknown, IsNeverReportedStoredUnlessTheStoreHoldsIt) {
    const OutcomeCase& outcome = GetParam();
    TestServer server;
    ASSERT_TRUE(server.ok());
    const std::string uri = server.NewDatabase();
    const std::string database = TestServer::DatabaseOf(uri);
    std::string error;
    ASSERT_TRUE(KvStore_Create(uri.c_str(), &error)) << error;
    ASSERT_TRUE(KvStore_AddObject(1, "V-1", DefaultScope, nullptr, nullptr, &error)) << error;
    KvStore_SetBusyTimeout(60000);
    RecordingWindowSystem screen;
    CriteriaBinding binding(CriteriaKind::Pressure);
    binding.objectRef.userInstance = 1;
    binding.objectRef.objectName = "V-1";
    ASSERT_EQ(binding.LoadCriteria(), 1);

    CriteriaOutcome refusal;
    std::future<int> saved;
    {
        // Another session holds the object's row: the save's commit is sent and waits.
        ServerSession other(server, database);
        ASSERT_TRUE(
            other.Exec("BEGIN; SELECT 1 FROM tolvex.objects WHERE name = 'V-1' FOR UPDATE", &error))
            << error;
        ::testing::internal::CaptureStderr();
        saved = std::async(std::launch::async, [&] { return binding.SaveCriteria(&refusal); });
        ASSERT_TRUE(SomeoneWaitsForALock(server, database));
        ASSERT_TRUE(server.StopImmediately());
    }
    if (outcome.serverBack) {
        ASSERT_TRUE(server.Start());
    }
    EXPECT_EQ(saved.get(), 0);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(refusal.kind, CriteriaOutcome::Kind::StoreRefused);
    const std::string message = OutcomeMessage(refusal);
    EXPECT_EQ(message.rfind("The design criteria were not stored: ", 0), 0U) << message;
    EXPECT_NE(message.find(outcome.saidWhy), std::string::npos) << message;
    EXPECT_EQ(said.find(server.password()), std::string::npos) << said;
    if (!outcome.serverBack) {
        ASSERT_TRUE(server.Start());
    }
    EXPECT_EQ(server.QueryText(database, "SELECT revision FROM tolvex.objects WHERE name = 'V-1'"),
              "0");
    // OK again stores the save, over the revisions of the load.
    CriteriaOutcome stored;
    EXPECT_EQ(binding.SaveCriteria(&stored), 1) << OutcomeMessage(stored);
    EXPECT_EQ(server.QueryText(database, "SELECT revision FROM tolvex.objects WHERE name = 'V-1'"),
              "1");
    KvStore_Close();
}

INSTANTIATE_TEST_SUITE_P(
    ServerKilled, CommitOutcomeUnknown,
    ::testing::Values(
        OutcomeCase{"serverBackSoon", true, "and the store, read again, does not hold it"},
        OutcomeCase{"serverStaysDown", false,
                    "could not be reached again within 10 seconds to tell whether it holds"}),
    [](const ::testing::TestParamInfo<OutcomeCase>& info) {
        return std::string(info.param.label);
    });

} // namespace
