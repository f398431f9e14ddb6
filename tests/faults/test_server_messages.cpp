// SPDX-License-Identifier: MIT
// What users are told when a store on a server fails them: a server gone between the
// load and OK is a store that cannot be reached (not an object that is not there); a
// save kept waiting on another one's lock says so in their words, without the server's
// SQL; a name the server refuses for its bytes is named as text that is not UTF-8.
#include <gtest/gtest.h>

#include <string>

#include "criteria/criteria_binding.h"
#include "dialogs/save_refusal.h"
#include "support/recording_window_system.h"
#include "support/run_program.h"
#include "support/temp_store.h"
#include "support/test_server.h"
#include <tolvex/host/store/kv_store.h>

namespace {

constexpr const char* ObjectMessage = "Error obtaining object name. Please contact KORVEN.";

TEST(ServerGoneBeforeOk, OkSaysTheStoreCannotBeReachedNotThatTheObjectIsMissing) {
    TestServer server;
    ASSERT_TRUE(server.ok());
    const std::string uri = server.NewDatabase();
    std::string error;
    ASSERT_TRUE(KvStore_Create(uri.c_str(), &error)) << error;
    ASSERT_TRUE(KvStore_AddObject(1, "V-1", DefaultScope, nullptr, nullptr, &error)) << error;
    RecordingWindowSystem screen;
    CriteriaBinding binding(CriteriaKind::Pressure);
    binding.objectRef.userInstance = 1;
    binding.objectRef.objectName = "V-1";
    ASSERT_EQ(binding.LoadCriteria(), 1);

    ASSERT_TRUE(server.StopImmediately());
    CriteriaOutcome refusal;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(binding.SaveCriteria(&refusal), 0);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(refusal.kind, CriteriaOutcome::Kind::StoreRefused);
    const std::string message = OutcomeMessage(refusal);
    EXPECT_EQ(message, "The design criteria were not stored: the store cannot be reached or read "
                       "now. Press OK to try again, or Cancel to close without storing them.");
    for (const std::string& shown : screen.Texts(RecordingWindowSystem::Kind::MessageBox)) {
        EXPECT_NE(shown, ObjectMessage);
    }
    EXPECT_EQ(said.find(server.password()), std::string::npos) << said;
    KvStore_Close();
}

TEST(ServerLockHeld, OkSaysAnotherProgramKeptTheStoreBusyInTheUsersWords) {
    TempStore store(StoreEngine::Server);
    KvStore_Close();
    const ProgramResult demo = RunHostProgram({"--store", store.path(), "store", "demo"});
    ASSERT_EQ(demo.exitCode, 0) << demo.err;
    ServerSession other(TestServer::Shared(), store.path().substr(store.path().rfind('/') + 1));
    std::string error;
    ASSERT_TRUE(
        other.Exec("BEGIN; SELECT 1 FROM tolvex.objects WHERE name = 'V-101' FOR UPDATE", &error))
        << error;
    const ProgramResult result = RunHostProgram(
        {"--store", store.path(), "open", "pressure", "--object", "V-101", "--script", "-"}, {},
        "edit 1 2 80\nclick OK\n");
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.out.find("message: The design criteria were not stored: another program kept "
                              "the store busy for longer than 5 seconds. Press OK to try again"),
              std::string::npos)
        << result.out;
    EXPECT_EQ(result.out.find("LINE 1"), std::string::npos) << result.out;
    EXPECT_EQ(result.err.find("LINE 1"), std::string::npos) << result.err;
    EXPECT_EQ(result.err.find("SELECT"), std::string::npos) << result.err;
}

struct NameCase {
    const char* label;
    std::vector<std::string> args; // after the store
};

class ServerNameNotUtf8 : public ::testing::TestWithParam<NameCase> {};

TEST_P(ServerNameNotUtf8, IsNamedAsSuchAndNotAsAMissingObject) {
    TempStore store(StoreEngine::Server);
    KvStore_Close();
    std::vector<std::string> args{"--store", store.path()};
    args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
    const ProgramResult result = RunHostProgram(args);
    EXPECT_EQ(result.exitCode, 1) << result.err;
    EXPECT_NE(result.err.find("the name 'V\\xFF' is not valid UTF-8, which a store on a server "
                              "requires"),
              std::string::npos)
        << result.err;
    EXPECT_EQ(result.err.find("no object"), std::string::npos) << result.err;
    EXPECT_EQ(result.err.find("invalid byte sequence"), std::string::npos) << result.err;
}

INSTANTIATE_TEST_SUITE_P(
    Commands, ServerNameNotUtf8,
    ::testing::Values(NameCase{"designValue",
                               {"design-value", "V\xff", "--kind", "pressure", "--value", "10"}},
                      NameCase{"criteriaShow", {"criteria", "show", "V\xff", "--kind", "pressure"}},
                      NameCase{"storeShow", {"store", "show", "V\xff"}}),
    [](const ::testing::TestParamInfo<NameCase>& info) { return std::string(info.param.label); });

} // namespace
