// SPDX-License-Identifier: MIT
// How long OK waits for a store of several hosts whose writable server is gone (a cluster
// failing over): each host's connect timeout, once per host, and the box says how long
// it tried; a server back within that wait takes the save.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "criteria/criteria_binding.h"
#include "dialogs/save_refusal.h"
#include "support/pg_cluster_programs.h"
#include "support/recording_window_system.h"
#include "support/temp_store.h"
#include "support/test_server.h"
#include <tolvex/host/store/kv_store.h>

namespace {

struct WaitCase {
    const char* name;
    const char* query;     // the URI's parameters beside target_session_attrs
    int waitSeconds;       // what the box says, and how long OK waits at least
    int serverBackAfterMs; // the server started again after so long; never when negative
};

class FailoverWait : public ::testing::TestWithParam<WaitCase> {};

// `uri` of one host with a second one that nobody listens on, and `query`.
std::string WithClosedSecondHost(const std::string& uri, int port, const char* query) {
    const std::string host = "127.0.0.1:" + std::to_string(port);
    std::string both = uri;
    both.insert(both.find(host) + host.size(), ",127.0.0.1:" + std::to_string(pgtest::FreePort()));
    return both + "?target_session_attrs=read-write&" + query;
}

TEST_P(FailoverWait, OkWaitsForEachHostsConnectTimeoutAndTheBoxSaysHowLong) {
    const WaitCase& wait = GetParam();
    TestServer server;
    ASSERT_TRUE(server.ok());
    const std::string uri = WithClosedSecondHost(server.NewDatabase(), server.port(), wait.query);
    std::string error;
    ASSERT_TRUE(KvStore_Create(uri.c_str(), &error)) << error;
    ASSERT_TRUE(KvStore_AddObject(1, "V-1", DefaultScope, nullptr, nullptr, &error)) << error;
    RecordingWindowSystem screen;
    CriteriaBinding binding(CriteriaKind::Pressure);
    binding.objectRef.userInstance = 1;
    binding.objectRef.objectName = "V-1";
    ASSERT_EQ(binding.LoadCriteria(), 1);

    ASSERT_TRUE(server.StopImmediately());
    std::thread restarter;
    if (wait.serverBackAfterMs >= 0) {
        restarter = std::thread([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(wait.serverBackAfterMs));
            server.Start();
        });
    }
    CriteriaOutcome outcome;
    ::testing::internal::CaptureStderr();
    const auto pressed = std::chrono::steady_clock::now();
    const int saved = binding.SaveCriteria(&outcome);
    const auto waited = std::chrono::steady_clock::now() - pressed;
    const std::string said = ::testing::internal::GetCapturedStderr();
    if (restarter.joinable()) {
        restarter.join();
    }
    KvStore_Close();
    EXPECT_EQ(said.find(server.password()), std::string::npos) << said;
    if (wait.serverBackAfterMs >= 0) {
        EXPECT_EQ(saved, 1) << OutcomeMessage(outcome) << said;
        EXPECT_EQ(outcome.kind, CriteriaOutcome::Kind::Stored);
        return;
    }
    EXPECT_EQ(saved, 0);
    EXPECT_EQ(OutcomeMessage(outcome),
              "The design criteria were not stored: the store cannot be reached or read now (its "
              "servers were tried for " +
                  std::to_string(wait.waitSeconds) +
                  " seconds and none took the save). Press OK to try again, or Cancel to close "
                  "without storing them.");
    EXPECT_GE(waited, std::chrono::seconds(wait.waitSeconds));
}

const WaitCase WaitCases[] = {
    {"TwoHostsOfTwoSeconds", "connect_timeout=2", 4, -1},
    {"TwoHostsOfThreeSeconds", "connect_timeout=3", 6, -1},
    {"ServerBackWithinTheWait", "connect_timeout=2", 4, 1000},
};

INSTANTIATE_TEST_SUITE_P(Waits, FailoverWait, ::testing::ValuesIn(WaitCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
