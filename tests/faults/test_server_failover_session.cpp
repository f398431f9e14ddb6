// SPDX-License-Identifier: MIT
// A connection reopened after its server went away (restarted, or a cluster failed over
// to its standby) is the store's session as before: a save kept waiting on another
// session's lock is refused after the busy timeout, not kept waiting for as long as the
// lock is held.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "support/temp_store.h"
#include "support/test_server.h"
#include <tolvex/host/store/kv_object.h>
#include <tolvex/host/store/kv_store.h>

namespace {

constexpr int BusyMilliseconds = 300;
// How long the other session holds its lock at most: far past the busy timeout.
constexpr auto LockHeld = std::chrono::seconds(20);

TEST(ServerReconnected, ASaveWaitingOnALockIsRefusedAfterTheBusyTimeoutAsBefore) {
    TestServer server;
    ASSERT_TRUE(server.ok());
    const std::string uri = server.NewDatabase();
    std::string error;
    KvStore_SetBusyTimeout(BusyMilliseconds);
    ASSERT_TRUE(KvStore_Create(uri.c_str(), &error)) << error;
    ASSERT_TRUE(KvStore_AddObject(1, "V-1", DefaultScope, nullptr, nullptr, &error)) << error;
    ASSERT_TRUE(server.StopImmediately());
    ASSERT_TRUE(server.Start());

    ServerSession holder(server, uri.substr(uri.rfind('/') + 1));
    ASSERT_TRUE(
        holder.Exec("BEGIN; SELECT 1 FROM tolvex.objects WHERE name = 'V-1' FOR UPDATE", &error))
        << error;
    std::mutex guard;
    std::condition_variable saved;
    bool done = false;
    std::thread release([&] {
        std::unique_lock<std::mutex> hold(guard);
        saved.wait_for(hold, LockHeld, [&] { return done; });
        holder.Exec("ROLLBACK");
    });
    bool stored = true;
    std::string refusal;
    {
        ::testing::internal::CaptureStderr();
        CkvGenericObject object(1, "V-1", DefaultScope, 0, nullptr, 0);
        object.SetValue("ATTRIBUTE", "after the restart", 0);
        stored = object.Commit();
        refusal = object.CommitRefusal();
        ::testing::internal::GetCapturedStderr();
    }
    {
        const std::lock_guard<std::mutex> hold(guard);
        done = true;
    }
    saved.notify_one();
    release.join();
    KvStore_Close();
    KvStore_SetBusyTimeout(KvStore_DefaultBusyTimeoutMs);
    EXPECT_FALSE(stored) << "the save waited for the lock until it was released";
    EXPECT_EQ(refusal, "another program kept the store busy for longer than 300 ms");
}

} // namespace
