// SPDX-License-Identifier: MIT
// A host that takes the connection but never answers (a hung server, a port forwarded to
// nothing): opening a store there fails in one line naming the host and port once the
// connect timeout has passed, by default too, and a second host of the URI is reached.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "support/run_program.h"
#include "support/test_server.h"
#include <tolvex/host/store/kv_store.h>

namespace {

// A loopback socket that listens and never accepts: the kernel completes every
// connection, and nothing is ever said on it.
class SilentHost {
public:
    SilentHost() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
            ::listen(fd_, 16) == 0 &&
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
            port_ = ntohs(address.sin_port);
        }
    }
    ~SilentHost() { ::close(fd_); }
    SilentHost(const SilentHost&) = delete;
    SilentHost& operator=(const SilentHost&) = delete;

    int port() const { return port_; }
    std::string Address() const { return "127.0.0.1:" + std::to_string(port_); }

private:
    int fd_ = -1;
    int port_ = 0;
};

// Without a connect timeout the open never returns: the test is ended well before the
// run's own timeout, so that a hang shows as this failure.
class ServerSilentHost : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(host.port(), 0);
        ::alarm(60);
    }
    void TearDown() override {
        ::alarm(0);
        KvStore_Close();
    }

    SilentHost host;
};

struct SilentCase {
    const char* label;
    const char* parameters;  // of the URI
    const char* environment; // PGCONNECT_TIMEOUT, "" for none
};

class SilentHostAlone : public ServerSilentHost,
                        public ::testing::WithParamInterface<SilentCase> {};

TEST_P(SilentHostAlone, FailsInOneLineNamingTheHostAndPort) {
    const std::string uri = "postgresql://tolvex:" + TestServer::Shared().password() + "@" +
                            host.Address() + "/postgres" + GetParam().parameters;
    const ProgramResult result = RunHostProgram({"--store", uri, "store", "show", "V-101"},
                                                {{"PGCONNECT_TIMEOUT", GetParam().environment}});
    EXPECT_EQ(result.exitCode, 1) << result.err;
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err.rfind("tolvex-host: cannot connect to the store server ", 0), 0U)
        << result.err;
    EXPECT_NE(result.err.find("(tried " + host.Address() + ")"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("did not answer in time"), std::string::npos) << result.err;
    EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << result.err;
    EXPECT_EQ(result.err.find(TestServer::Shared().password()), std::string::npos) << result.err;
}

INSTANTIATE_TEST_SUITE_P(Timeouts, SilentHostAlone,
                         ::testing::Values(SilentCase{"byDefault", "", ""},
                                           SilentCase{"fromTheUri", "?connect_timeout=2", ""},
                                           SilentCase{"fromTheEnvironment", "", "2"}),
                         [](const ::testing::TestParamInfo<SilentCase>& info) {
                             return std::string(info.param.label);
                         });

TEST_F(ServerSilentHost, GivesWayToTheNextHostOfTheUri) {
    TestServer& server = TestServer::Shared();
    const std::string uri = server.NewDatabase();
    std::string error;
    ASSERT_TRUE(KvStore_Create(uri.c_str(), &error)) << error;
    ASSERT_TRUE(KvStore_AddObject(1, "V-101", "Design Criteria", nullptr, nullptr, &error))
        << error;
    KvStore_Close();
    std::string twoHosts = uri;
    const std::string real = "127.0.0.1:" + std::to_string(server.port());
    twoHosts.replace(twoHosts.find(real), real.size(), host.Address() + "," + real);
    const ProgramResult shown =
        RunHostProgram({"--store", twoHosts, "store", "show", "V-101", "--format", "tsv"});
    EXPECT_EQ(shown.exitCode, 0) << shown.err;
    EXPECT_EQ(shown.err, "");
    EXPECT_EQ(shown.out, ""); // V-101 holds nothing, and is found
}

} // namespace
