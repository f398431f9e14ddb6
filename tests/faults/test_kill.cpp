// SPDX-License-Identifier: MIT
// Processes killed while they write the store, at random points and many times over:
// every object is afterwards as it was or as one whole save left it, never a mix, and
// the store opens cleanly.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "support/run_program.h"
#include "support/temp_store.h"
#include <tolvex/host/store/kv_object.h>

extern char** environ;

namespace {

// ---- criteria-like attribute sets ------------------------------------------------------

constexpr int RangeSlots = 5;
constexpr const char* CountName = "Number of Ranges";
constexpr const char* UnitsName = "Base Units";
constexpr const char* RangePrefixes[] = {"LOWER LIMIT RANGE ", "UPPER LIMIT RANGE ",
                                         "PARAMETER A RANGE ", "PARAMETER B RANGE "};

std::vector<std::string> RangeNames() {
    std::vector<std::string> names;
    for (int range = 1; range <= RangeSlots; ++range) {
        for (const char* prefix : RangePrefixes) {
            names.push_back(prefix + std::to_string(range));
        }
    }
    return names;
}

// A save writes the count, the units and the twenty per-range values, all with one tag; a
// reset writes the count and the units and deletes the twenty, as the criteria dialogs do.
void Save(CkvGenericObject& object, const std::string& tag) {
    object.SetValue(CountName, tag.c_str(), 0);
    object.SetValue(UnitsName, tag.c_str(), 0);
    for (const std::string& name : RangeNames()) {
        object.SetValue(name.c_str(), tag.c_str(), 0);
    }
}

void Reset(CkvGenericObject& object, const std::string& tag) {
    object.SetValue(CountName, tag.c_str(), 0);
    object.SetValue(UnitsName, tag.c_str(), 0);
    for (const std::string& name : RangeNames()) {
        object.DeleteAttribute(name.c_str());
    }
}

const std::vector<std::string> Vessels{"Vessel 1", "Vessel 2", "Vessel 3", "Vessel 4"};

// An object's own attributes, name to text.
using OwnValues = std::map<std::string, std::string>;

OwnValues OwnValuesOf(const TempStore& store, const std::string& name) {
    OwnValues values;
    for (const KvSeenAttribute& seen : store.SeenAll(name)) {
        if (!seen.inherited) {
            values[seen.name] = seen.text;
        }
    }
    return values;
}

// The tag of a whole save or a whole reset; empty when the values are a mix.
std::string WholeTag(const OwnValues& values) {
    const auto count = values.find(CountName);
    const auto units = values.find(UnitsName);
    if (count == values.end() || units == values.end() || count->second != units->second) {
        return std::string();
    }
    const std::string& tag = count->second;
    std::size_t present = 0;
    for (const std::string& name : RangeNames()) {
        const auto value = values.find(name);
        if (value == values.end()) {
            continue;
        }
        if (value->second != tag) {
            return std::string();
        }
        ++present;
    }
    const bool whole = present == 0 || present == RangeNames().size();
    return whole && values.size() == 2 + present ? tag : std::string();
}

// ---- the killed writer ------------------------------------------------------------------

// Plant <- Vessel 1..4, each vessel saved once with the tag "r0.0".
class KilledWriter : public ::testing::Test {
protected:
    void SetUp() override {
        store.AddObject("Plant");
        store.SetText("Plant", "inherited", "plant");
        for (const std::string& vessel : Vessels) {
            store.AddObject(vessel, DefaultScope, "Plant");
            CkvGenericObject object(1, vessel.c_str(), DefaultScope, 0, nullptr, 0);
            Save(object, "r0.0");
        }
    }

    // Forks a process that opens the store for itself and saves and resets the vessels
    // round after round, with the tags "r<round>.<pass>", until it is killed after
    // `delay`. Gives whether it was killed while still writing.
    bool RunAndKill(int round, std::chrono::microseconds delay) {
        KvStore_Close(); // a connection is never carried across fork
        int ready[2];
        if (::pipe(ready) != 0) {
            ADD_FAILURE() << "cannot make a pipe";
            return false;
        }
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(ready[0]);
            WriteUntilKilled(round, ready[1]);
        }
        ::close(ready[1]);
        char mark = 0;
        const bool started = ::read(ready[0], &mark, 1) == 1;
        ::close(ready[0]);
        std::this_thread::sleep_for(delay);
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(started) << "the writer could not open the store";
        return started && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }

    [[noreturn]] void WriteUntilKilled(int round, int readyFd) {
        std::string error;
        if (!KvStore_Open(store.path().c_str(), &error)) {
            ::_exit(3);
        }
        const char mark = '1';
        if (::write(readyFd, &mark, 1) != 1) {
            ::_exit(4);
        }
        for (int pass = 1;; ++pass) {
            const std::string tag = "r" + std::to_string(round) + "." + std::to_string(pass);
            for (const std::string& vessel : Vessels) {
                CkvGenericObject object(1, vessel.c_str(), DefaultScope, 0, nullptr, 0);
                if (pass % 3 == 0) {
                    Reset(object, tag);
                } else {
                    Save(object, tag);
                }
            } // each object commits here, one transaction each
        }
    }

    TempStore store;
};

TEST_F(KilledWriter, EveryObjectIsAllOldOrAllNewAndTheStoreOpens) {
    constexpr int Rounds = 50;
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> delayMicroseconds(0, 20000);
    std::map<std::string, OwnValues> before;
    for (const std::string& vessel : Vessels) {
        before[vessel] = OwnValuesOf(store, vessel);
    }
    int roundsWithChanges = 0;
    for (int round = 1; round <= Rounds; ++round) {
        const auto delay = std::chrono::microseconds(delayMicroseconds(random));
        SCOPED_TRACE("round " + std::to_string(round) + ", killed after " +
                     std::to_string(delay.count()) + " µs");
        ASSERT_TRUE(RunAndKill(round, delay));

        std::string error;
        ASSERT_TRUE(KvStore_Open(store.path().c_str(), &error)) << error;
        {
            RawStoreConnection raw(store.path());
            ASSERT_EQ(raw.QueryText("PRAGMA integrity_check"), "ok");
        }
        const std::string thisRound = "r" + std::to_string(round) + ".";
        bool changed = false;
        for (const std::string& vessel : Vessels) {
            const OwnValues after = OwnValuesOf(store, vessel);
            const std::string tag = WholeTag(after);
            ASSERT_FALSE(tag.empty()) << vessel << " holds a mix of two saves";
            if (after == before[vessel]) {
                continue; // all old
            }
            EXPECT_EQ(tag.rfind(thisRound, 0), 0U)
                << vessel << " holds " << tag << ", neither its old values nor this round's";
            changed = true;
            before[vessel] = after;
        }
        roundsWithChanges += changed ? 1 : 0;
        // What the vessels inherit is untouched.
        ASSERT_EQ(store.Seen("Vessel 1", "inherited")->text, "plant");
    }
    // Most rounds get far enough to commit something; the rest were killed early.
    EXPECT_GT(roundsWithChanges, 0);
}

// ---- a killed bulk fill ------------------------------------------------------------------

pid_t StartQuietly(const std::vector<std::string>& args) {
    const ArgumentVector argv(TOLVEX_HOST_PROGRAM, args);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = -1;
    const int started =
        ::posix_spawn(&child, argv.program(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return started == 0 ? child : -1;
}

// A fill of an empty store keeps its undo in the write-ahead log; a fill of a new file in
// a rollback journal, which the next open plays back when the fill was killed before
// its commit. Either way the store is left empty or whole (or, for a new file killed
// before it was made, missing, or empty: zero bytes, which the next open names as such).
struct KilledFillCase {
    const char* label;
    bool newFile;
};

class KilledGeneration : public ::testing::TestWithParam<KilledFillCase> {};

TEST_P(KilledGeneration, LeavesTheStoreEmptyOrWhole) {
    constexpr int Rounds = 8;
    constexpr int Objects = 30000;
    constexpr int Depth = 3;
    std::mt19937 random(7);
    std::uniform_int_distribution<int> delayMilliseconds(0, 400);
    TempStore existing;
    KvStore_Close();
    const std::string path = GetParam().newFile ? existing.dir() + "/new.db" : existing.path();
    for (int round = 1; round <= Rounds; ++round) {
        const auto delay = std::chrono::milliseconds(delayMilliseconds(random));
        SCOPED_TRACE("round " + std::to_string(round) + ", killed after " +
                     std::to_string(delay.count()) + " ms");
        if (GetParam().newFile) {
            for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
                std::filesystem::remove(path + suffix);
            }
        }
        const pid_t child =
            StartQuietly({"--store", path, "store", "generate", "--objects",
                          std::to_string(Objects), "--depth", std::to_string(Depth)});
        ASSERT_GT(child, 0);
        std::this_thread::sleep_for(delay);
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        if (GetParam().newFile &&
            (!std::filesystem::exists(path) || std::filesystem::file_size(path) == 0)) {
            continue; // killed before the file was made, or before its first page was written
        }

        std::string error;
        ASSERT_TRUE(KvStore_Open(path.c_str(), &error)) << error;
        RawStoreConnection raw(path);
        ASSERT_EQ(raw.QueryText("PRAGMA integrity_check"), "ok");
        const std::string objects = raw.QueryText("SELECT count(*) FROM objects").value_or("");
        const std::string attributes =
            raw.QueryText("SELECT count(*) FROM attributes").value_or("");
        KvStore_Close();
        if (objects == "0") {
            EXPECT_EQ(attributes, "0");
            continue; // killed before the commit: as it was, and ready for the next round
        }
        EXPECT_EQ(objects, std::to_string(Objects));
        EXPECT_EQ(attributes, std::to_string(44 * (Objects / Depth)));
        if (!GetParam().newFile) {
            return; // the fill committed before the kill; the store is whole
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Fills, KilledGeneration,
                         ::testing::Values(KilledFillCase{"EmptyStore", false},
                                           KilledFillCase{"NewFile", true}),
                         [](const ::testing::TestParamInfo<KilledFillCase>& info) {
                             return std::string(info.param.label);
                         });

} // namespace
