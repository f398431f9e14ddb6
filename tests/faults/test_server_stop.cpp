// SPDX-License-Identifier: MIT
// The store's server stopped in the middle of saves, as in a crash (pg_ctl stop -m
// immediate), fifty times over while another process saves: after every restart each
// object holds all of one save or all of the one before, never a mix.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <set>
#include <string>
#include <thread>

#include "support/test_server.h"
#include <tolvex/host/store/kv_object.h>
#include <tolvex/host/store/kv_store.h>

namespace {

constexpr int Objects = 8;
constexpr int SavedAttributes = 22; // a count, base units and twenty per-range values
constexpr int Stops = 50;

std::string ObjectName(int index) {
    return "V-" + std::to_string(index);
}

std::string AttributeName(int index) {
    return "ATTRIBUTE " + std::to_string(index);
}

// Saves round after round into the objects, every attribute of an object the round's
// number, until killed; a save refused while the server is down is simply the next
// object's turn.
[[noreturn]] void SaveForever(const std::string& uri) {
    const int quiet = ::open("/dev/null", O_WRONLY);
    ::dup2(quiet, STDERR_FILENO);
    for (long round = 1;; ++round) {
        if (!KvStore_IsOpen() && !KvStore_Open(uri.c_str(), nullptr)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            continue;
        }
        for (int index = 0; index < Objects; ++index) {
            CkvGenericObject object(1, ObjectName(index).c_str(), "Design Criteria", 0, nullptr, 0);
            for (int attribute = 0; attribute < SavedAttributes; ++attribute) {
                object.SetValue(AttributeName(attribute).c_str(), std::to_string(round).c_str(), 0);
            }
        }
    }
}

TEST(ServerStoppedDuringSaves, EveryObjectIsAllOldOrAllNewAfterEachRestart) {
    TestServer server;
    ASSERT_TRUE(server.ok());
    const std::string uri = server.NewDatabase();
    std::string error;
    ASSERT_TRUE(KvStore_Create(uri.c_str(), &error)) << error;
    for (int index = 0; index < Objects; ++index) {
        ASSERT_TRUE(KvStore_AddObject(1, ObjectName(index).c_str(), "Design Criteria", nullptr,
                                      nullptr, &error))
            << error;
    }
    KvStore_Close(); // the saver opens its own connection

    const pid_t saver = ::fork();
    ASSERT_GE(saver, 0);
    if (saver == 0) {
        SaveForever(uri);
    }
    std::mt19937 random(16);
    std::uniform_int_distribution<int> pause(5, 60);
    std::set<std::string> roundsSeen;
    for (int stop = 0; stop < Stops; ++stop) {
        std::this_thread::sleep_for(std::chrono::milliseconds(pause(random)));
        ASSERT_TRUE(server.StopImmediately()) << "stop " << stop;
        ASSERT_TRUE(server.Start()) << "start " << stop;
        ASSERT_TRUE(KvStore_Open(uri.c_str(), &error)) << error;
        for (int index = 0; index < Objects; ++index) {
            std::vector<KvSeenAttribute> seen;
            ASSERT_TRUE(KvStore_ListSeenAttributes(1, ObjectName(index).c_str(), "Design Criteria",
                                                   &seen, &error))
                << error;
            if (seen.empty()) {
                continue; // not saved yet
            }
            ASSERT_EQ(seen.size(), static_cast<std::size_t>(SavedAttributes))
                << ObjectName(index) << " after stop " << stop;
            for (const KvSeenAttribute& attribute : seen) {
                ASSERT_EQ(attribute.text, seen.front().text)
                    << ObjectName(index) << " mixes two saves after stop " << stop;
            }
            roundsSeen.insert(seen.front().text);
        }
        KvStore_Close();
    }
    ::kill(saver, SIGKILL);
    ::waitpid(saver, nullptr, 0);
    EXPECT_GT(roundsSeen.size(), 1U) << "the saver kept saving between the stops";
}

} // namespace
