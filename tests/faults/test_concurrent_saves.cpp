// SPDX-License-Identifier: MIT
// Sixteen processes saving the same objects and their siblings for a bounded time, on
// each engine, each save expecting the revisions its load saw: no object ever mixes two
// saves, every save is stored, found changed (nothing stored) or refused with one line on
// standard error, and some are found changed.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "support/temp_store.h"
#include <tolvex/host/store/kv_object.h>
#include <tolvex/host/store/kv_store.h>

namespace {

constexpr int Savers = 16;
constexpr int Siblings = 3; // below one parent; every saver also changes the parent
constexpr int SavedAttributes = 22;
constexpr auto SavingTime = std::chrono::milliseconds(1500);

std::string AttributeName(int index) {
    return "ATTRIBUTE " + std::to_string(index);
}

std::string ObjectName(int index) {
    return index == Siblings ? "Area" : "V-" + std::to_string(index);
}

struct Tally {
    long stored = 0;
    long changed = 0;
    long refused = 0;
};

// One saver: loads an object, writes every attribute with its own mark, and commits
// expecting what it loaded; counts the outcomes into `tallyFile`.
[[noreturn]] void Save(const std::string& store, int saver, const std::string& tallyFile,
                       const std::string& errFile) {
    const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(err, STDERR_FILENO);
    Tally tally;
    if (!KvStore_Open(store.c_str(), nullptr)) {
        ::_exit(3);
    }
    const auto end = std::chrono::steady_clock::now() + SavingTime;
    for (long round = 0; std::chrono::steady_clock::now() < end; ++round) {
        const int index = static_cast<int>((saver + round) % (Siblings + 1));
        CkvGenericObject object(1, ObjectName(index).c_str(), "Design Criteria", 0, nullptr, 0);
        const CkvRevisions loaded = object.Revisions();
        const std::string mark = std::to_string(saver) + "-" + std::to_string(round);
        for (int attribute = 0; attribute < SavedAttributes; ++attribute) {
            object.SetValue(AttributeName(attribute).c_str(), mark.c_str(), 0);
        }
        object.ExpectRevisions(loaded);
        if (object.Commit()) {
            ++tally.stored;
        } else if (object.CommitFoundChanges()) {
            ++tally.changed;
        } else {
            ++tally.refused;
        }
    }
    std::ofstream(tallyFile) << tally.stored << " " << tally.changed << " " << tally.refused;
    ::_exit(0);
}

class ConcurrentSaves : public ::testing::TestWithParam<StoreEngine> {};

TEST_P(ConcurrentSaves, NoObjectMixedEveryRefusalReportedLostUpdatesFound) {
    TempStore store(GetParam());
    store.AddObject("Area");
    for (int index = 0; index < Siblings; ++index) {
        store.AddObject(ObjectName(index), DefaultScope, "Area");
    }
    KvStore_Close(); // each saver opens its own

    std::vector<pid_t> savers;
    for (int saver = 0; saver < Savers; ++saver) {
        const std::string base = store.dir() + "/saver" + std::to_string(saver);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            Save(store.path(), saver, base + ".tally", base + ".err");
        }
        savers.push_back(child);
    }
    Tally total;
    for (int saver = 0; saver < Savers; ++saver) {
        int status = 0;
        ASSERT_EQ(::waitpid(savers[static_cast<std::size_t>(saver)], &status, 0),
                  savers[static_cast<std::size_t>(saver)]);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "saver " << saver;
        const std::string base = store.dir() + "/saver" + std::to_string(saver);
        Tally tally;
        std::ifstream(base + ".tally") >> tally.stored >> tally.changed >> tally.refused;
        const std::vector<std::string> said = Lines(ReadFileBytes(base + ".err"));
        EXPECT_EQ(static_cast<long>(said.size()), tally.refused) << "saver " << saver;
        for (const std::string& line : said) {
            EXPECT_EQ(line.rfind("tolvex store: could not save to ", 0), 0U) << line;
        }
        total.stored += tally.stored;
        total.changed += tally.changed;
        total.refused += tally.refused;
    }
    EXPECT_GT(total.stored, 0);
    EXPECT_GT(total.changed, 0) << "sixteen savers of four objects meet";

    store.Reopen();
    for (int index = 0; index <= Siblings; ++index) {
        std::vector<KvSeenAttribute> own;
        for (const KvSeenAttribute& seen : store.SeenAll(ObjectName(index))) {
            if (!seen.inherited) {
                own.push_back(seen);
            }
        }
        ASSERT_EQ(own.size(), static_cast<std::size_t>(SavedAttributes)) << ObjectName(index);
        for (const KvSeenAttribute& attribute : own) {
            EXPECT_EQ(attribute.text, own.front().text) << ObjectName(index) << " is mixed";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, ConcurrentSaves, ::testing::ValuesIn(BothEngines),
                         EngineCaseName);

} // namespace
