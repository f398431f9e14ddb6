// SPDX-License-Identifier: MIT
// A save while another process holds the store: a writer that holds it past the busy
// timeout makes the save fail with one line on standard error and the old values kept;
// one that ends in time, or dies, lets the save through; a reader never stands in the way.
// The host program's open waits for a lock as every statement does, and a lock held past
// the busy timeout is named as such, with no advice to make a new store.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "support/run_program.h"
#include "support/store_lock_holder.h"
#include "support/temp_store.h"
#include <tolvex/host/store/kv_object.h>

namespace {

constexpr int SavedAttributes = 22; // a count, base units and twenty per-range values

std::string AttributeName(int index) {
    return "ATTRIBUTE " + std::to_string(index);
}

// What the other process does with the store while the save runs.
enum class Other {
    WriterHoldsUntilKilled, // BEGIN IMMEDIATE and a write, never ended
    WriterRollsBackSoon,    // the same, rolled back after a short while
    WriterCommitsSoon,      // the same, committed after a short while
    WriterKilledSoon,       // the same, and the process is killed after a short while
    ReaderHolds,            // a read transaction, never ended
};

struct LockCase {
    const char* label;
    Other other;
    int busyTimeoutMs;
    bool saved;
};

// "Vessel" holding "old" in every attribute; the other process works on "Other".
class LockedStore : public ::testing::TestWithParam<LockCase> {
protected:
    void SetUp() override {
        store.AddObject("Vessel");
        store.AddObject("Other");
        CkvGenericObject vessel(1, "Vessel", DefaultScope, 0, nullptr, 0);
        for (int index = 0; index < SavedAttributes; ++index) {
            vessel.SetValue(AttributeName(index).c_str(), "old", 0);
        }
    }

    void TearDown() override { StopOther(); }

    void StopOther() {
        if (other_ > 0) {
            ::kill(other_, SIGKILL);
            ::waitpid(other_, nullptr, 0);
            other_ = -1;
        }
    }

    // Starts the other process and returns once it holds what it holds.
    void StartOther(Other what) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        other_ = ::fork();
        ASSERT_GE(other_, 0);
        if (other_ == 0) {
            ::close(ready[0]);
            RunOther(what, ready[1]);
        }
        ::close(ready[1]);
        char mark = 0;
        ASSERT_EQ(::read(ready[0], &mark, 1), 1) << "the other process could not start";
        ::close(ready[0]);
    }

    [[noreturn]] void RunOther(Other what, int readyFd) {
        RawStoreConnection raw(store.path());
        const bool writes = what != Other::ReaderHolds;
        const std::string hold =
            writes ? "BEGIN IMMEDIATE; INSERT INTO meta (key, value) VALUES ('other', 'pending');"
                   : "BEGIN; SELECT count(*) FROM attributes;";
        if (!raw.Exec(hold)) {
            ::_exit(3);
        }
        const char mark = '1';
        if (::write(readyFd, &mark, 1) != 1) {
            ::_exit(4);
        }
        if (what == Other::WriterRollsBackSoon || what == Other::WriterCommitsSoon) {
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
            raw.Exec(what == Other::WriterCommitsSoon ? "COMMIT" : "ROLLBACK");
            ::_exit(0);
        }
        for (;;) {
            ::pause(); // holds until killed
        }
    }

    std::string SeenText(const std::string& attribute) {
        const std::optional<KvSeenAttribute> seen = store.Seen("Vessel", attribute);
        return seen ? seen->text : "(none)";
    }

    TempStore store;
    pid_t other_ = -1;
};

TEST_P(LockedStore, SavesWholeOrSaysWhyAndKeepsTheOldValues) {
    const LockCase& c = GetParam();
    KvStore_Close(); // a connection is never carried across fork
    ASSERT_NO_FATAL_FAILURE(StartOther(c.other));
    store.Reopen();
    KvStore_SetBusyTimeout(c.busyTimeoutMs);

    // The other process is killed while the save waits for it.
    std::thread killer;
    if (c.other == Other::WriterKilledSoon) {
        killer = std::thread([pid = other_] {
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
            ::kill(pid, SIGKILL);
        });
    }

    ::testing::internal::CaptureStderr();
    bool committed = false;
    {
        CkvGenericObject vessel(1, "Vessel", DefaultScope, 0, nullptr, 0);
        ASSERT_TRUE(vessel.Exists());
        for (int index = 0; index < SavedAttributes; ++index) {
            vessel.SetValue(AttributeName(index).c_str(), "new", 0);
        }
        committed = vessel.Commit();
    }
    const std::string said = ::testing::internal::GetCapturedStderr();
    if (killer.joinable()) {
        killer.join();
    }

    EXPECT_EQ(committed, c.saved);
    if (c.saved) {
        EXPECT_EQ(said, "");
    } else {
        EXPECT_EQ(said,
                  "tolvex store: could not save to " + store.path() + ": database is locked\n");
    }
    // The other process ends; then the store holds all old or all new values.
    StopOther();
    KvStore_SetBusyTimeout(KvStore_DefaultBusyTimeoutMs);
    const std::string expected = c.saved ? "new" : "old";
    for (int index = 0; index < SavedAttributes; ++index) {
        EXPECT_EQ(SeenText(AttributeName(index)), expected) << AttributeName(index);
    }
    // A writer that did not commit left nothing behind.
    RawStoreConnection raw(store.path());
    const bool otherCommitted = c.other == Other::WriterCommitsSoon;
    EXPECT_EQ(raw.QueryText("SELECT value FROM meta WHERE key = 'other'").has_value(),
              otherCommitted);
}

INSTANTIATE_TEST_SUITE_P(
    OtherProcess, LockedStore,
    ::testing::Values(LockCase{"writerPastTheTimeout", Other::WriterHoldsUntilKilled, 100, false},
                      LockCase{"noWaitAtAll", Other::WriterHoldsUntilKilled, 0, false},
                      LockCase{"writerRollsBackInTime", Other::WriterRollsBackSoon, 5000, true},
                      LockCase{"writerCommitsInTime", Other::WriterCommitsSoon, 5000, true},
                      LockCase{"writerDiesHoldingIt", Other::WriterKilledSoon, 5000, true},
                      LockCase{"readerDoesNotBlock", Other::ReaderHolds, 0, true}),
    [](const ::testing::TestParamInfo<LockCase>& info) { return std::string(info.param.label); });

// ---- the host program opening a store that another process holds ----------------------

struct OpenLockCase {
    const char* label;
    int releaseAfterMs; // < 0: held past the busy timeout
};

class OpenWhileLocked : public ::testing::TestWithParam<OpenLockCase> {};

TEST_P(OpenWhileLocked, WaitsForTheLockAndNeverAdvisesANewStore) {
    const OpenLockCase& c = GetParam();
    TempStore store;
    store.AddObject("V-101");
    store.SetText("V-101", "pressure", "50");
    KvStore_Close();
    const StoreLockHolder holder(store.path(), c.releaseAfterMs);
    ASSERT_TRUE(holder.Holds());

    const ProgramResult result =
        RunHostProgram({"--store", store.path(), "store", "show", "V-101", "--format", "tsv"});
    if (c.releaseAfterMs >= 0) {
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(result.out, "pressure\t50\t\town\n");
        return;
    }
    EXPECT_EQ(result.exitCode, 1) << result.out;
    EXPECT_EQ(Lines(result.err).size(), 1U) << result.err;
    EXPECT_NE(result.err.find("database is locked"), std::string::npos) << result.err;
    EXPECT_EQ(result.err.find("store init"), std::string::npos) << result.err;
}

INSTANTIATE_TEST_SUITE_P(HostProgram, OpenWhileLocked,
                         ::testing::Values(OpenLockCase{"lockShorterThanTheTimeout", 400},
                                           OpenLockCase{"lockPastTheTimeout", -1}),
                         [](const ::testing::TestParamInfo<OpenLockCase>& info) {
                             return std::string(info.param.label);
                         });

} // namespace
