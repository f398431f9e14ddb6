// SPDX-License-Identifier: MIT
// A server URI that holds a password, written in the ways libpq reads that the eye does
// not (a '?' in the password, a percent-encoded parameter name, the scheme in capitals,
// a broken percent-escape, a server that is down): no command of tolvex-host that names
// the store shows the password, on standard output or standard error.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "support/run_program.h"
#include "support/test_server.h"
#include <tolvex/host/store/kv_store.h>

namespace {

struct CommandCase {
    const char* label;
    std::vector<std::string> args;
    const char* input; // standard input; "criteria" for the criteria document of V-101
};

struct UriForm {
    const char* label;
    // The URI, with PASSWORD, PORT and DATABASE standing for the server's.
    const char* pattern;
};

std::string Filled(std::string pattern, const std::string& database) {
    TestServer& server = TestServer::Shared();
    const auto put = [&pattern](const std::string& name, const std::string& value) {
        const std::size_t at = pattern.find(name);
        if (at != std::string::npos) {
            pattern.replace(at, name.size(), value);
        }
    };
    put("PASSWORD", server.password());
    put("PORT", std::to_string(server.port()));
    put("DATABASE", database);
    return pattern;
}

class ServerPasswordNeverShown : public ::testing::TestWithParam<std::tuple<CommandCase, UriForm>> {
protected:
    // One database with the demo project for every case, and the criteria document of
    // V-101 that 'criteria set' reads.
    static void SetUpTestSuite() {
        const std::string uri = TestServer::Shared().NewDatabase();
        database_ = uri.substr(uri.rfind('/') + 1);
        const ProgramResult demo = RunHostProgram({"--store", uri, "store", "demo"});
        ASSERT_EQ(demo.exitCode, 0) << demo.err;
        const ProgramResult shown = RunHostProgram({"--store", uri, "criteria", "show", "V-101",
                                                    "--kind", "pressure", "--format", "json"});
        ASSERT_EQ(shown.exitCode, 0) << shown.err;
        criteria_ = shown.out;
    }

    static std::string database_;
    static std::string criteria_;
};

std::string ServerPasswordNeverShown::database_;
std::string ServerPasswordNeverShown::criteria_;

TEST_P(ServerPasswordNeverShown, OnStandardOutputOrError) {
    const auto& [command, form] = GetParam();
    const std::string uri = Filled(form.pattern, database_);
    std::vector<std::string> args{"--store", uri};
    args.insert(args.end(), command.args.begin(), command.args.end());
    const std::string input =
        std::string(command.input) == "criteria" ? criteria_ : std::string(command.input);
    const ProgramResult result = RunHostProgram(args, {}, input);
    const std::string& password = TestServer::Shared().password();
    EXPECT_EQ(result.out.find(password), std::string::npos) << result.out;
    EXPECT_EQ(result.err.find(password), std::string::npos) << result.err;
    EXPECT_NE(result.exitCode, 2) << result.err; // every command ran, whatever it found
}

const CommandCase Commands[] = {
    {"storeInit", {"store", "init"}, ""},
    {"storeDemo", {"store", "demo"}, ""},
    {"storeAdd", {"store", "add", "X-1"}, ""},
    {"storeAddUnderMissingParent", {"store", "add", "X-2", "--parent", "NOPE"}, ""},
    {"storeSet", {"store", "set", "V-101", "note", "hello"}, ""},
    {"storeUnset", {"store", "unset", "V-101", "note"}, ""},
    {"storeShow", {"store", "show", "V-101"}, ""},
    {"storeShowTsv", {"store", "show", "V-101", "--format", "tsv"}, ""},
    {"storeShowJson", {"store", "show", "V-101", "--format", "json"}, ""},
    {"storeShowMissing", {"store", "show", "NOPE"}, ""},
    {"storeProject", {"store", "project", "Demo", "Base"}, ""},
    {"storeGenerate", {"store", "generate", "--objects", "3"}, ""},
    {"storeCheck", {"store", "check"}, ""},
    {"open", {"open", "pressure", "--object", "V-101", "--script", "-"}, "dump\nclick OK\n"},
    {"criteriaShow", {"criteria", "show", "V-101", "--kind", "pressure"}, ""},
    {"criteriaShowJson",
     {"criteria", "show", "V-101", "--kind", "pressure", "--format", "json"},
     ""},
    {"criteriaSet", {"criteria", "set", "V-101", "--kind", "pressure", "--from", "-"}, "criteria"},
    {"designValue", {"design-value", "V-101", "--kind", "pressure", "--value", "10"}, ""},
    {"criteriaShowMissing", {"criteria", "show", "NOPE", "--kind", "pressure"}, ""},
    {"criteriaSetMissing",
     {"criteria", "set", "NOPE", "--kind", "pressure", "--from", "-"},
     "criteria"},
    {"designValueMissing", {"design-value", "NOPE", "--kind", "pressure", "--value", "10"}, ""},
};

const UriForm Forms[] = {
    {"plain", "postgresql://tolvex:PASSWORD@127.0.0.1:PORT/DATABASE"},
    {"questionMarkInPassword", "postgresql://tolvex:PASSWORD?x@127.0.0.1:PORT/DATABASE"},
    {"encodedParameterName",
     "postgresql://127.0.0.1:PORT/DATABASE?user=tolvex&%70assword=PASSWORD"},
    {"upperCaseScheme", "POSTGRESQL://tolvex:PASSWORD@127.0.0.1:PORT/DATABASE"},
    {"brokenPercentEscape", "postgresql://tolvex:PASSWORD%zz@127.0.0.1:PORT/DATABASE"},
    {"serverDown", "postgresql://tolvex:PASSWORD@127.0.0.1:1/DATABASE"},
};

INSTANTIATE_TEST_SUITE_P(
    Commands, ServerPasswordNeverShown,
    ::testing::Combine(::testing::ValuesIn(Commands), ::testing::ValuesIn(Forms)),
    [](const ::testing::TestParamInfo<std::tuple<CommandCase, UriForm>>& info) {
        return std::string(std::get<0>(info.param).label) + "_" + std::get<1>(info.param).label;
    });

} // namespace
