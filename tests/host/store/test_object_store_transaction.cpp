// SPDX-License-Identifier: MIT
// One CkvGenericObject is one transaction: its writes are seen through it at once, by
// everyone else only after the commit, never in part; refused commits leave the store as
// it was and say why on standard error.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <limits>
#include <string>

#include "support/run_program.h"
#include "support/temp_store.h"
#include <tolvex/host/store/kv_object.h>
#include <tolvex/host/store/kv_store_location.h>

namespace {

// Area <- Vessel, each with a value of its own of "pressure"; Vessel also holds "note".
class TransactionStoreBase : public ::testing::Test {
protected:
    // The store is built here, before SetUp runs, so SetUp can fill it directly and no optional is
    // needed. The derived fixtures choose the engine.
    explicit TransactionStoreBase(StoreEngine engine) : store(engine) {}

    void SetUp() override {
        store.AddObject("Area");
        store.AddObject("Vessel", DefaultScope, "Area");
        // Vessel's own "pressure" hides this one. It becomes visible from Vessel when the own
        // value is deleted, which several tests use to tell a deletion from an overwrite.
        store.SetText("Area", "pressure", "100");
        store.SetText("Vessel", "pressure", "50");
        store.SetText("Vessel", "note", "old");
    }

    // What a second process sees of the vessel: the tsv lines of tolvex-host.
    std::string SeenByAnotherProcess() {
        const ProgramResult result =
            RunHostProgram({"--store", store.path(), "store", "show", "Vessel", "--format", "tsv"});
        // EXPECT and not ASSERT, since gtest's fatal checks cannot be used in a function that
        // returns a value.
        EXPECT_EQ(result.exitCode, 0) << result.err;
        return result.out;
    }

    // Reads the store itself and not a pending object. A missing attribute gives "(none)", which
    // keeps it apart from an empty text. An inherited value counts too, so a deleted "pressure"
    // would show as "100".
    std::string SeenText(const std::string& attribute) {
        const std::optional<KvSeenAttribute> seen = store.Seen("Vessel", attribute);
        return seen ? seen->text : std::string("(none)");
    }

    // How the store's messages name it (a server's password masked).
    std::string Shown() const { return KvStore_MaskedLocation(store.path()); }

    TempStore store;
};

// On each engine.
class TransactionStore : public TransactionStoreBase,
                         public ::testing::WithParamInterface<StoreEngine> {
protected:
    // GetParam may be called this early: it is a static function, and gtest sets the parameter
    // before it creates the fixture.
    TransactionStore() : TransactionStoreBase(GetParam()) {}
};
INSTANTIATE_TEST_SUITE_P(Engines, TransactionStore, ::testing::ValuesIn(BothEngines),
                         EngineCaseName);

// On a store file: locks, file modes and triggers of SQLite's own.
class TransactionFile : public TransactionStoreBase {
protected:
    // With the engine fixed, the tests on this fixture need no parameter and are written with
    // TEST_F.
    TransactionFile() : TransactionStoreBase(StoreEngine::File) {}
};

TEST_P(TransactionStore, ReadsThroughTheObjectSeeItsOwnPendingWrites) {
    CkvGenericObject vessel(1, "Vessel", DefaultScope, 0, nullptr, 0);
    vessel.SetValue("pressure", "75", 0);
    vessel.SetValue("count", 5.0, "", 0);
    vessel.DeleteAttribute("note");

    CkvSlot slot(nullptr, 0);
    // Starts at 1, so the read has to write 0: a pending write counts as the object's own value.
    int inherited = 1;
    ASSERT_TRUE(vessel.GetValueWithInheritance("pressure", slot, &inherited));
    EXPECT_STREQ(slot.Text(), "75");
    EXPECT_FALSE(inherited);
    ASSERT_TRUE(vessel.GetValue("count", slot));
    EXPECT_DOUBLE_EQ(slot.Number(), 5.0);
    EXPECT_FALSE(vessel.GetValue("note", slot));
    // Area has no "note", so once the deletion is pending there is nothing left to inherit.
    // "pressure" would behave differently, as the next test shows.
    EXPECT_FALSE(vessel.GetValueWithInheritance("note", slot, nullptr));

    // Another object, even in this process, still reads the store.
    CkvGenericObject other(1, "Vessel", DefaultScope, 0, nullptr, 0);
    // The first object is still alive and uncommitted here, so the store must give "50" and the
    // note must still be there.
    ASSERT_TRUE(other.GetValue("pressure", slot));
    EXPECT_STREQ(slot.Text(), "50");
    EXPECT_TRUE(other.GetValue("note", slot));
}

TEST_P(TransactionStore, PendingDeletionShowsTheInheritedValue) {
    CkvGenericObject vessel(1, "Vessel", DefaultScope, 0, nullptr, 0);
    vessel.DeleteAttribute("pressure");
    CkvSlot slot(nullptr, 0);
    int inherited = 0;
    ASSERT_TRUE(vessel.GetValueWithInheritance("pressure", slot, &inherited));
    EXPECT_STREQ(slot.Text(), "100");
    EXPECT_TRUE(inherited);
    // The plain read does not fall back to Area: a pending deletion makes the own value missing,
    // and only the inheriting read goes on to the parent.
    EXPECT_FALSE(vessel.GetValue("pressure", slot));

    // Written again after the deletion: the new own value wins.
    vessel.SetValue("pressure", "60", 0);
    ASSERT_TRUE(vessel.GetValueWithInheritance("pressure", slot, &inherited));
    EXPECT_STREQ(slot.Text(), "60");
    EXPECT_FALSE(inherited);
}

TEST_P(TransactionStore, NothingIsVisibleToAnotherProcessBeforeTheCommit) {
    const std::string before = SeenByAnotherProcess();
    ASSERT_NE(before.find("pressure\t50\t\town\n"), std::string::npos) << before;

    CkvGenericObject vessel(1, "Vessel", DefaultScope, 0, nullptr, 0);
    vessel.SetValue("pressure", "75", 0);
    vessel.SetValue("added", "new", 0);
    vessel.DeleteAttribute("note");
    // The whole output is compared, so neither the changed value, the added one nor the missing
    // note may show yet.
    EXPECT_EQ(SeenByAnotherProcess(), before);

    ASSERT_TRUE(vessel.Commit());
    const std::string after = SeenByAnotherProcess();
    EXPECT_NE(after.find("pressure\t75\t\town\n"), std::string::npos) << after;
    EXPECT_NE(after.find("added\tnew\t\town\n"), std::string::npos) << after;
    EXPECT_EQ(after.find("note"), std::string::npos) << after;
}

// The object keeps one view of the store from its first read to its commit, even for attributes
// and parents it has not read before the outside change.
TEST_P(TransactionStore, ReadsOfOneObjectSeeOneStateOfTheStoreUntilItCommits) {
    CkvGenericObject vessel(1, "Vessel", DefaultScope, 0, nullptr, 0);
    CkvSlot slot(nullptr, 0);
    // This read has to come before the outside change: it makes sure the object's view is already
    // the old one when the update arrives.
    ASSERT_TRUE(vessel.GetValue("pressure", slot));
    EXPECT_STREQ(slot.Text(), "50");

    // Another process saves between two reads of the same load.
    store.ExecSql("UPDATE attributes SET text = 'new' WHERE name = 'note';"
                  " UPDATE attributes SET text = '200' WHERE text = '100';");
    ASSERT_TRUE(vessel.GetValue("note", slot));
    EXPECT_STREQ(slot.Text(), "old");
    // Takes away the own value so that the next read must go to Area, which still has "100" in
    // this view although the store already holds "200".
    vessel.DeleteAttribute("pressure");
    int inherited = 0;
    ASSERT_TRUE(vessel.GetValueWithInheritance("pressure", slot, &inherited));
    EXPECT_STREQ(slot.Text(), "100");
    EXPECT_TRUE(inherited);

    // Its own commit ends that state: it reads the store as it is now.
    ASSERT_TRUE(vessel.Commit());
    ASSERT_TRUE(vessel.GetValue("note", slot));
    EXPECT_STREQ(slot.Text(), "new");
    // The commit also saved the deletion of "pressure", so the value is still inherited, now with
    // the text Area has in the store.
    ASSERT_TRUE(vessel.GetValueWithInheritance("pressure", slot, &inherited));
    EXPECT_STREQ(slot.Text(), "200");
    EXPECT_TRUE(inherited);
}

TEST_P(TransactionStore, DestructorCommitsWhatWasWritten) {
    {
        CkvGenericObject vessel(1, "Vessel", DefaultScope, 0, nullptr, 0);
        vessel.SetValue("pressure", "80", 0);
        // The inner block is still open, so the write is pending and the store keeps the old
        // value. Leaving the block runs the destructor, which saves it without a call to Commit.
        EXPECT_EQ(SeenText("pressure"), "50");
    }
    EXPECT_EQ(SeenText("pressure"), "80");
}

TEST_P(TransactionStore, WritesAfterACommitAreCommittedByTheDestructor) {
    {
        CkvGenericObject vessel(1, "Vessel", DefaultScope, 0, nullptr, 0);
        vessel.SetValue("pressure", "81", 0);
        ASSERT_TRUE(vessel.Commit());
        EXPECT_EQ(SeenText("pressure"), "81");
        // A commit does not end the object's use: writes after it gather anew and stay out of the
        // store until the next commit, here the one in the destructor.
        vessel.SetValue("pressure", "82", 0);
        EXPECT_EQ(SeenText("pressure"), "81");
    }
    EXPECT_EQ(SeenText("pressure"), "82");
}

TEST_P(TransactionStore, CommitsSurviveClosingAndOpeningTheStore) {
    store.SetNumber("Vessel", "limit", 29.696, "PSIA");
    store.Reopen();
    const std::optional<KvSeenAttribute> seen = store.Seen("Vessel", "limit");
    ASSERT_TRUE(seen);
    EXPECT_TRUE(seen->isNumber);
    // Compared exactly, not nearly: the double must come back from the reopened store bit for bit
    // the same value.
    EXPECT_EQ(seen->number, 29.696);
    EXPECT_EQ(seen->units, "PSIA");
}

TEST_P(TransactionStore, StoreClosedUnderAnObjectStillTakesItsCommit) {
    // Held by a pointer so that the test can choose when it is destroyed: after the store is
    // closed and before it is opened again.
    auto vessel = std::make_unique<CkvGenericObject>(1, "Vessel", DefaultScope, 0, nullptr, 0);
    vessel->SetValue("pressure", "90", 0);
    KvStore_Close();
    // The object must be able to save after KvStore_Close, so closing the store may not take away
    // what a living object needs for its commit.
    EXPECT_TRUE(vessel->Commit());
    vessel.reset();
    store.Reopen();
    EXPECT_EQ(SeenText("pressure"), "90");
}

TEST_P(TransactionStore, KilledBeforeTheObjectIsDestroyedLeavesTheStoreAsItWas) {
    KvStore_Close(); // the child opens its own connection, as a second process would
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child leaves through _exit or the kill and never returns from here. Otherwise it would
    // run the fixture's destructors and the rest of the tests a second time.
    if (child == 0) {
        ::close(ready[0]);
        std::string error;
        if (!KvStore_Open(store.path().c_str(), &error)) {
            ::_exit(3);
        }
        // Made with new and not deleted, since running the destructor would commit the writes and
        // spoil the test.
        auto* vessel = new CkvGenericObject(1, "Vessel", DefaultScope, 0, nullptr, 0);
        for (int range = 1; range <= 20; ++range) {
            vessel->SetValue(("RANGE " + std::to_string(range)).c_str(), "1", 0);
        }
        vessel->SetValue("pressure", "999", 0);
        vessel->DeleteAttribute("note");
        // Tells the parent that the writes are all pending. Without this signal the kill could
        // come before the first of them and the test would prove nothing.
        const char mark = '1';
        (void)::write(ready[1], &mark, 1);
        for (;;) {
            ::pause(); // killed here, the object never destroyed
        }
    }
    ::close(ready[1]);
    char mark = 0;
    // Waits for the child's mark. The parent has closed its own writing end first, so if the child
    // exits early the read returns 0 and the test fails instead of hanging.
    ASSERT_EQ(::read(ready[0], &mark, 1), 1);
    ::close(ready[0]);
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Checks that the child died from the signal. Had it exited by itself, for example with code 3
    // because the store did not open, the rest would say nothing about a kill.
    ASSERT_TRUE(WIFSIGNALED(status));

    store.Reopen();
    const std::vector<KvSeenAttribute> seen = store.SeenAll("Vessel");
    // Just "pressure" and "note" as they were: none of the twenty ranges may have been stored, and
    // the old values must be untouched.
    ASSERT_EQ(seen.size(), 2U);
    EXPECT_EQ(SeenText("pressure"), "50");
    EXPECT_EQ(SeenText("note"), "old");
}

TEST_F(TransactionFile, LockedStoreRefusesTheCommitAndSaysWhy) {
    // A short wait, since the lock is held for the whole test and a longer one would only delay
    // the refusal.
    KvStore_SetBusyTimeout(50);
    RawStoreConnection other(store.path());
    // BEGIN IMMEDIATE takes SQLite's write lock at once, and the connection keeps it until the
    // rollback. The update sets each text to itself, so it changes no value.
    ASSERT_TRUE(other.Exec("BEGIN IMMEDIATE; UPDATE attributes SET text = text;"));

    CkvGenericObject vessel(1, "Vessel", DefaultScope, 0, nullptr, 0);
    vessel.SetValue("pressure", "75", 0);
    vessel.DeleteAttribute("note");
    ::testing::internal::CaptureStderr();
    const bool committed = vessel.Commit();
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(committed);
    EXPECT_EQ(said, "tolvex store: could not save to " + store.path() + ": database is locked\n");

    // The lock has to go before the checks, and the rollback also makes sure that nothing from
    // this connection reaches the store.
    ASSERT_TRUE(other.Exec("ROLLBACK;"));
    EXPECT_EQ(SeenText("pressure"), "50");
    EXPECT_EQ(SeenText("note"), "old");
    // The refused writes are gone from the object too: it reads the store again, and
    // its destruction writes nothing.
    CkvSlot slot(nullptr, 0);
    ASSERT_TRUE(vessel.GetValue("pressure", slot));
    EXPECT_STREQ(slot.Text(), "50");
}

TEST_F(TransactionFile, LockedStoreRefusesAtDestructionWithOneLine) {
    KvStore_SetBusyTimeout(50);
    RawStoreConnection other(store.path());
    ASSERT_TRUE(other.Exec("BEGIN IMMEDIATE; UPDATE attributes SET text = text;"));
    ::testing::internal::CaptureStderr();
    {
        CkvGenericObject vessel(1, "Vessel", DefaultScope, 0, nullptr, 0);
        vessel.SetValue("pressure", "75", 0);
    }
    const std::string said = ::testing::internal::GetCapturedStderr();
    // The destructor cannot return a result, so this line is the sole sign of the failure. The
    // exact comparison also rules out a second message.
    EXPECT_EQ(said, "tolvex store: could not save to " + store.path() + ": database is locked\n");
    ASSERT_TRUE(other.Exec("ROLLBACK;"));
    EXPECT_EQ(SeenText("pressure"), "50");
}

TEST_P(TransactionStore, StoreOpenedReadOnlyRefusesTheCommit) {
    // Opens and closes the store normally first, so that the read-only opening below finds it
    // complete and with no other connection of this process.
    store.Reopen();
    KvStore_Close();
    std::string error;
    ASSERT_TRUE(KvStore_OpenReadOnly(store.path().c_str(), &error)) << error;
    CkvGenericObject vessel(1, "Vessel", DefaultScope, 0, nullptr, 0);
    CkvSlot slot(nullptr, 0);
    ASSERT_TRUE(vessel.GetValue("pressure", slot)); // reads work
    vessel.SetValue("pressure", "75", 0);
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(vessel.Commit());
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("could not save to " + Shown() + ": "), std::string::npos) << said;
    // The reason comes from the engine and is worded differently by each, so a part of the text is
    // looked for instead of the full line.
    EXPECT_NE(said.find(store.engine() == StoreEngine::File ? "attempt to write a readonly"
                                                            : "read-only transaction"),
              std::string::npos)
        << said;
    store.Reopen();
    EXPECT_EQ(SeenText("pressure"), "50");
}

TEST_F(TransactionFile, ReadOnlyFileRefusesTheCommit) {
    // Closed before the mode changes: a file that is already open keeps the rights it was opened
    // with, and the commit would then go through.
    KvStore_Close();
    ASSERT_EQ(::chmod(store.path().c_str(), 0444), 0);
    // Root may write in spite of the mode, so no refusal would happen. The mode is put back before
    // skipping.
    if (::access(store.path().c_str(), W_OK) == 0) {
        ::chmod(store.path().c_str(), 0644);
        GTEST_SKIP() << "this user may write a file with mode 0444 (root): the opened-read-only "
                        "test covers the refusal";
    }
    std::string error;
    // Opening must succeed even though the file cannot be written. The refusal belongs to the
    // commit, after the write has been taken as pending.
    ASSERT_TRUE(KvStore_Open(store.path().c_str(), &error)) << error;
    CkvGenericObject vessel(1, "Vessel", DefaultScope, 0, nullptr, 0);
    vessel.SetValue("pressure", "75", 0);
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(vessel.Commit());
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("tolvex store: could not save to " + store.path()), std::string::npos)
        << said;
    ::chmod(store.path().c_str(), 0644);
    store.Reopen();
    EXPECT_EQ(SeenText("pressure"), "50");
}

TEST_P(TransactionStore, ObjectDeletedMeanwhileRefusesTheCommit) {
    store.AddObject("Other");
    store.SetText("Other", "kept", "yes");
    CkvGenericObject vessel(1, "Vessel", DefaultScope, 0, nullptr, 0);
    vessel.SetValue("pressure", "75", 0);
    store.ExecSql(store.engine() == StoreEngine::File
                      ? "PRAGMA foreign_keys = ON; DELETE FROM objects WHERE name = 'Vessel';"
                      : "DELETE FROM objects WHERE name = 'Vessel';");
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(vessel.Commit());
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, "tolvex store: could not save to " + Shown() +
                        ": the object Vessel@Design Criteria is no longer stored\n");
    // The refused commit must leave other objects as they were.
    EXPECT_EQ(store.Seen("Other", "kept")->text, "yes");
}

// A save puts many values at once: each lands as written, over the object's own value
// of the other kind as well, whatever the number of values in the commit.
TEST_P(TransactionStore, ManyValuesInOneCommitEachStoredAsWrittenOverTheOldOnes) {
    // These two start as the opposite kind of what the loop writes: "limit 0" turns from a number
    // with units into a text, and "limit 1" from a text into a number. No trace of the old kind
    // may remain.
    store.SetNumber("Vessel", "limit 0", 12.5, "PSIA");
    store.SetText("Vessel", "limit 1", "text before");
    constexpr int Count = 70;
    {
        CkvGenericObject vessel(1, "Vessel", DefaultScope, 0, nullptr, 0);
        for (int index = 0; index < Count; ++index) {
            const std::string name = "limit " + std::to_string(index);
            // Even indexes get a text, odd ones a number of index x 1.5. Of the odd ones, 1, 5, 9
            // and so on have units and 3, 7, 11 have none: index 5 is stored as 7.5 KPA, index 7
            // as 10.5 without units.
            if (index % 2 == 0) {
                const std::string text = "text " + std::to_string(index);
                vessel.SetValue(name.c_str(), text.c_str(), 0);
            } else {
                vessel.SetValue(name.c_str(), index * 1.5, index % 4 == 1 ? "KPA" : "", 0);
            }
        }
        vessel.DeleteAttribute("note");
        // An empty text is a value and not a deletion. It must be kept as Vessel's own and go on
        // hiding the "100" of Area, as the end of the test checks.
        vessel.SetValue("pressure", "", 0);
        ASSERT_TRUE(vessel.Commit());
    }
    for (int index = 0; index < Count; ++index) {
        const std::optional<KvSeenAttribute> seen =
            store.Seen("Vessel", "limit " + std::to_string(index));
        ASSERT_TRUE(seen) << index;
        EXPECT_FALSE(seen->inherited) << index;
        if (index % 2 == 0) {
            EXPECT_FALSE(seen->isNumber) << index;
            EXPECT_EQ(seen->text, "text " + std::to_string(index));
            // Matters most for index 0, which had "PSIA" before: the units must go when a text
            // replaces the number.
            EXPECT_EQ(seen->units, "") << index;
        } else {
            EXPECT_TRUE(seen->isNumber) << index;
            EXPECT_EQ(seen->number, index * 1.5);
            EXPECT_EQ(seen->units, index % 4 == 1 ? "KPA" : "") << index;
        }
    }
    EXPECT_EQ(SeenText("note"), "(none)");
    const std::optional<KvSeenAttribute> pressure = store.Seen("Vessel", "pressure");
    ASSERT_TRUE(pressure);
    EXPECT_FALSE(pressure->inherited);
    EXPECT_EQ(pressure->text, "");
}

TEST_F(TransactionFile, WriteRefusedPartWayLeavesNothingOfTheCommit) {
    {
        RawStoreConnection other(store.path());
        // RAISE(ABORT) undoes just the statement that failed and leaves SQLite's transaction open,
        // so the earlier writes vanish only if the commit rolls back as a whole.
        other.Exec("CREATE TRIGGER refuse BEFORE INSERT ON attributes WHEN NEW.name = 'zzz'"
                   " BEGIN SELECT RAISE(ABORT, 'refused for the test'); END;");
    }
    CkvGenericObject vessel(1, "Vessel", DefaultScope, 0, nullptr, 0);
    vessel.SetValue("aaa", "first", 0); // written before the refused one
    vessel.DeleteAttribute("note");
    vessel.SetValue("pressure", "75", 0);
    vessel.SetValue("zzz", "refused", 0);
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(vessel.Commit());
    const std::string said = ::testing::internal::GetCapturedStderr();
    // The trigger's own message is passed on as the reason.
    EXPECT_EQ(said, "tolvex store: could not save to " + store.path() + ": refused for the test\n");
    EXPECT_EQ(SeenText("aaa"), "(none)");
    EXPECT_EQ(SeenText("note"), "old");
    EXPECT_EQ(SeenText("pressure"), "50");
}

TEST_F(TransactionFile, CommitWithNothingWrittenSucceedsAndTouchesNothing) {
    CkvGenericObject vessel(1, "Vessel", DefaultScope, 0, nullptr, 0);
    RawStoreConnection other(store.path());
    ASSERT_TRUE(other.Exec("BEGIN IMMEDIATE;")); // would block any real write
    // Keeps the test quick should the commit try to write after all: it would then give up after a
    // short wait and return false.
    KvStore_SetBusyTimeout(10);
    EXPECT_TRUE(vessel.Commit());
    other.Exec("ROLLBACK;");
}

struct RefusedNumberCase {
    const char* label;
    double number;
};

// Built on the file fixture, so the parameter is free to carry the number alone.
class NonFiniteNumber : public TransactionFile,
                        public ::testing::WithParamInterface<RefusedNumberCase> {};

TEST_P(NonFiniteNumber, IsRefusedAndStoresNothing) {
    {
        CkvGenericObject vessel(1, "Vessel", DefaultScope, 0, nullptr, 0);
        // Refused at the call, not at the commit. The read that follows shows that nothing became
        // pending, and the check after the block that the destructor saved nothing.
        EXPECT_FALSE(vessel.SetValue("pressure", GetParam().number, "PSIA", 0));
        CkvSlot slot(nullptr, 0);
        ASSERT_TRUE(vessel.GetValue("pressure", slot));
        EXPECT_STREQ(slot.Text(), "50");
    }
    EXPECT_EQ(SeenText("pressure"), "50");
}

INSTANTIATE_TEST_SUITE_P(
    Numbers, NonFiniteNumber,
    ::testing::Values(RefusedNumberCase{"nan", std::numeric_limits<double>::quiet_NaN()},
                      RefusedNumberCase{"inf", std::numeric_limits<double>::infinity()},
                      RefusedNumberCase{"minusInf", -std::numeric_limits<double>::infinity()}),
    [](const ::testing::TestParamInfo<RefusedNumberCase>& info) {
        return std::string(info.param.label);
    });

TEST_P(TransactionStore, EmptyAttributeNameIsRefused) {
    CkvGenericObject vessel(1, "Vessel", DefaultScope, 0, nullptr, 0);
    // An empty name and a null one are both turned away at the call, for writing, and an empty one
    // for deleting as well.
    EXPECT_FALSE(vessel.SetValue("", "1", 0));
    EXPECT_FALSE(vessel.SetValue(nullptr, "1", 0));
    EXPECT_FALSE(vessel.DeleteAttribute(""));
}

} // namespace
