// SPDX-License-Identifier: MIT
// Sixteen processes saving the same objects of one store (a file, or on the tests' server) for a
// bounded time, half of them expecting the revisions their load saw (as the dialog's OK does) and
// half storing over whatever others did (as Reset does), never refused: one change record per
// stored save, every chain sound, and each record's values before are the values after of the
// record before it (no save replaced values other than the ones its record names). The same with
// sixteen dialogs for a minute: bench/concurrency.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "host/store/kv_history.h"
#include "support/temp_store.h"
#include <tolvex/host/store/kv_object.h>
#include <tolvex/host/store/kv_store.h>

namespace {

constexpr int Savers = 16;
constexpr int Objects = 3;
constexpr int SavedAttributes = 4;
constexpr auto SavingTime = std::chrono::milliseconds(1500);

std::string ObjectName(int index) {
    return "V-" + std::to_string(index);
}

// One saver: saves an object after another with a mark of its own, expecting what it
// loaded when `expects`; writes how many of its saves were stored, and how many were
// refused otherwise than by an expected revision found moved, into `tallyFile`.
[[noreturn]] void Save(const std::string& store, int saver, bool expects,
                       const std::string& tallyFile) {
    std::freopen("/dev/null", "w", stderr); // refusals are counted, not shown
    if (!KvStore_Open(store.c_str(), nullptr)) {
        ::_exit(3);
    }
    long stored = 0;
    long refused = 0;
    const auto end = std::chrono::steady_clock::now() + SavingTime;
    for (long round = 0; std::chrono::steady_clock::now() < end; ++round) {
        CkvGenericObject object(1, ObjectName(static_cast<int>((saver + round) % Objects)).c_str(),
                                "Design Criteria", 0, nullptr, 0);
        const CkvRevisions loaded = object.Revisions();
        const std::string mark = std::to_string(saver) + "-" + std::to_string(round);
        for (int attribute = 0; attribute < SavedAttributes; ++attribute) {
            // Some of the values stay, so that records name only what changed.
            const std::string value = attribute == 0 ? "kept" : mark;
            object.SetValue(("ATTRIBUTE " + std::to_string(attribute)).c_str(), value.c_str(), 0);
        }
        if (expects) {
            object.ExpectRevisions(loaded);
        }
        if (object.Commit()) {
            ++stored;
        } else if (!object.CommitFoundChanges()) {
            ++refused;
        }
    }
    std::ofstream(tallyFile) << stored << " " << refused;
    ::_exit(0);
}

class ConcurrentHistory : public ::testing::TestWithParam<StoreEngine> {};

TEST_P(ConcurrentHistory, OneRecordPerStoredSaveEveryChainSoundAndUnbroken) {
    TempStore store(GetParam());
    for (int index = 0; index < Objects; ++index) {
        store.AddObject(ObjectName(index));
    }
    KvStore_Close(); // each saver opens its own

    std::vector<pid_t> savers;
    for (int saver = 0; saver < Savers; ++saver) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            Save(store.path(), saver, saver % 2 == 0,
                 store.dir() + "/saver" + std::to_string(saver) + ".tally");
        }
        savers.push_back(child);
    }
    long stored = 0;
    for (int saver = 0; saver < Savers; ++saver) {
        int status = 0;
        ASSERT_EQ(::waitpid(savers[static_cast<std::size_t>(saver)], &status, 0),
                  savers[static_cast<std::size_t>(saver)]);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "saver " << saver;
        long tally = 0;
        long refused = 0;
        std::ifstream(store.dir() + "/saver" + std::to_string(saver) + ".tally") >> tally >>
            refused;
        stored += tally;
        // A save over whatever others did is stored, its record made anew when another
        // save came between its load and its commit.
        EXPECT_EQ(refused, 0) << "saver " << saver;
    }
    ASSERT_GT(stored, 0);

    store.Reopen();
    std::string finding;
    EXPECT_EQ(KvStore_CheckHistory(&finding), KvCheckOutcome::Sound) << finding;
    long records = 0;
    for (int index = 0; index < Objects; ++index) {
        std::vector<KvChangeEntry> changes;
        std::string head;
        std::string error;
        ASSERT_TRUE(KvStore_ReadHistory(1, ObjectName(index).c_str(), DefaultScope, &changes, &head,
                                        &error))
            << error;
        records += static_cast<long>(changes.size());
        // What each record says was there before is what the records before it left.
        std::map<std::string, std::string> values;
        for (const KvChangeEntry& change : changes) {
            for (const KvRecordedAttribute& attribute : change.attributes) {
                const auto known = values.find(attribute.name);
                const std::string before = attribute.before.present ? attribute.before.text : "";
                EXPECT_EQ(before, known != values.end() ? known->second : "")
                    << ObjectName(index) << " revision " << change.revision << " "
                    << attribute.name;
                values[attribute.name] = attribute.after.text;
            }
        }
        // And the values stored now are what the newest records left.
        for (const auto& [name, value] : values) {
            EXPECT_EQ(store.Seen(ObjectName(index), name)->text, value) << ObjectName(index);
        }
    }
    EXPECT_EQ(records, stored);
}

// On a file and on the tests' server.
INSTANTIATE_TEST_SUITE_P(Engines, ConcurrentHistory, ::testing::ValuesIn(BothEngines),
                         EngineCaseName);

} // namespace
