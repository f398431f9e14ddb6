// SPDX-License-Identifier: MIT
// A store on a replicated cluster failing over under sixteen users: each runs tolvex-host's
// pressure dialog with a scripted user, again and again for a minute (TOLVEX_FAILOVER_SECONDS),
// on a new object of its own each time and now and then on one of a few that all share,
// while the primary is stopped as in a crash and the standby promoted. Afterwards, on the
// new primary: every save that ended with OK is stored, none that was refused is, no
// object mixes two saves, and a save refused in flight was stored when OK was pressed
// again.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "criteria/criteria_kind.h"
#include "support/pg_cluster.h"
#include "support/run_program.h"
#include "support/temp_store.h"
#include <tolvex/host/store/kv_store.h>

namespace {

constexpr int Users = 16;
constexpr int SharedObjects = 3;
// Every fourth save of a user is on a shared object.
constexpr int SharedEvery = 4;
// How often the scripted user presses OK before giving up (Escape) on a refused save.
constexpr int OkPresses = 6;
// More own objects per user and second than a user can save.
constexpr int OwnObjectsPerSecond = 40;
constexpr int Ranges = 5;
constexpr const char* Scope = "Design Criteria";
constexpr const char* NotStoredBox = "The design criteria were not stored: ";
constexpr const char* ChangedElsewhereBox = "The criteria of this object were changed by";

int SavingSeconds() {
    const char* configured = std::getenv("TOLVEX_FAILOVER_SECONDS");
    const int seconds = configured != nullptr ? std::atoi(configured) : 0;
    return seconds > 0 ? seconds : 60;
}

// The objects `store generate` makes at depth 1: every one a root with its own criteria.
std::string GeneratedObject(long chain) {
    return "chain" + std::to_string(chain) + "-1";
}

// One run of the dialog: a save of one mark into every range's parameter B.
struct Attempt {
    int user = 0;
    std::string object;
    bool shared = false;
    long mark = 0;
    double startedAt = 0; // seconds since the saving began
    bool opened = false;  // the dialog opened (the store was reached at the start)
    bool endedOk = false; // the transcript ends with "end: IDOK"
    std::vector<std::string> boxes;
    int exitCode = -1;
    std::string error; // the program's standard error
};

std::string SaveScript(long mark) {
    std::string script;
    for (int range = 1; range <= Ranges; ++range) {
        script += "edit " + std::to_string(range) + " 4 " + std::to_string(mark) + "\n";
    }
    for (int press = 0; press < OkPresses; ++press) {
        script += "click OK\n";
    }
    return script;
}

Attempt ReadTranscript(Attempt attempt, const ProgramResult& run) {
    for (const std::string& line : Lines(run.out)) {
        if (line.rfind("dialog: ", 0) == 0) {
            attempt.opened = true;
        } else if (line.rfind("message: ", 0) == 0) {
            attempt.boxes.push_back(line.substr(9));
        } else if (line == "end: IDOK") {
            attempt.endedOk = true;
        }
    }
    attempt.exitCode = run.exitCode;
    attempt.error = run.err;
    return attempt;
}

// The marks of parameter B in every range of an object, as stored; empty when unread.
std::vector<long> StoredMarks(const std::string& object) {
    std::vector<KvSeenAttribute> seen;
    std::string error;
    if (!KvStore_ListSeenAttributes(1, object.c_str(), Scope, &seen, &error)) {
        return {};
    }
    std::vector<long> marks;
    for (int range = 1; range <= Ranges; ++range) {
        const std::string name =
            RangeAttributeName(CriteriaKind::Pressure, RangeColumn::ParamB, range);
        const auto found = std::find_if(seen.begin(), seen.end(),
                                        [&](const KvSeenAttribute& a) { return a.name == name; });
        marks.push_back(found == seen.end() ? -1 : std::atol(found->text.c_str()));
    }
    return marks;
}

// The marks a save writes: a user's number times a million and the save's; what `store
// generate` wrote is below them.
constexpr long FirstMark = 1000000;

// True when an object holds one save's mark in every range, or none in any (as generated).
bool OneSaveOrNone(const std::vector<long>& marks) {
    const bool noneSaved =
        std::all_of(marks.begin(), marks.end(), [](long mark) { return mark < FirstMark; });
    const bool oneSave =
        std::adjacent_find(marks.begin(), marks.end(), std::not_equal_to<>()) == marks.end();
    return noneSaved || oneSave;
}

TEST(ClusterFailover, EverySaveTheDialogEndedWithOkIsOnThePromotedStandby) {
    const int seconds = SavingSeconds();
    PgCluster cluster;
    ASSERT_TRUE(cluster.ok());
    std::string error;
    ASSERT_TRUE(cluster.CreateDatabase("plant", &error)) << error;
    const std::string uri = cluster.StoreUri("plant");
    const std::vector<std::pair<std::string, std::string>> environment{
        {"PGPASSFILE", cluster.passFile()}};
    const long ownPerUser = static_cast<long>(seconds) * OwnObjectsPerSecond;
    const long objects = SharedObjects + Users * ownPerUser;
    const ProgramResult made = RunHostProgram(
        {"--store", uri, "store", "generate", "--objects", std::to_string(objects)}, environment);
    ASSERT_EQ(made.exitCode, 0) << made.err;

    const auto began = std::chrono::steady_clock::now();
    const auto end = began + std::chrono::seconds(seconds);
    const auto since = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    };
    std::mutex attemptsGuard;
    std::vector<Attempt> attempts;
    std::vector<std::thread> users;
    users.reserve(Users);
    for (int user = 0; user < Users; ++user) {
        users.emplace_back([&, user] {
            long own = 0;
            for (long save = 0; std::chrono::steady_clock::now() < end; ++save) {
                Attempt attempt;
                attempt.user = user;
                attempt.shared = save % SharedEvery == SharedEvery - 1 || own == ownPerUser;
                attempt.object = attempt.shared
                                     ? GeneratedObject(1 + (user + save) % SharedObjects)
                                     : GeneratedObject(1 + SharedObjects + user + Users * own++);
                attempt.mark = (user + 1) * FirstMark + save;
                attempt.startedAt = since();
                const ProgramResult run =
                    RunHostProgram({"--store", uri, "open", "pressure", "--object", attempt.object,
                                    "--script", "-"},
                                   environment, SaveScript(attempt.mark));
                const std::lock_guard<std::mutex> hold(attemptsGuard);
                attempts.push_back(ReadTranscript(attempt, run));
            }
        });
    }
    std::this_thread::sleep_for(std::chrono::seconds(seconds) / 3);
    const double stoppedAt = since();
    const bool stopped = cluster.StopPrimaryImmediately();
    const bool promoted = stopped && cluster.PromoteStandby();
    const double promotedAt = since();
    for (std::thread& user : users) {
        user.join();
    }
    ASSERT_TRUE(stopped) << "see " << cluster.dir() << "/primary/ctl.log";
    ASSERT_TRUE(promoted) << "see " << cluster.dir() << "/standby/ctl.log";

    ::setenv("PGPASSFILE", cluster.passFile().c_str(), 1);
    ASSERT_TRUE(KvStore_Open(uri.c_str(), &error)) << error;
    long stored = 0;
    long storedAfterRefusal = 0;
    long refused = 0;
    long notOpened = 0;
    long lost = 0;
    long savedAfterPromotion = 0;
    std::map<std::string, long> boxTexts;
    std::map<std::string, long> openFailures;
    std::map<std::string, std::set<long>> sharedMarksOk;
    for (const Attempt& attempt : attempts) {
        if (!attempt.opened) {
            ++notOpened;
            std::string said = attempt.error;
            std::replace(said.begin(), said.end(), '\n', ' ');
            ++openFailures[said];
            continue;
        }
        // A dialog that ran ends the program with 0, stored or not (a sanitizer's finding
        // ends it otherwise).
        EXPECT_EQ(attempt.exitCode, 0) << attempt.object << ": " << attempt.error;
        bool refusedBox = false;
        for (const std::string& box : attempt.boxes) {
            ++boxTexts[box];
            const bool notStored = box.rfind(NotStoredBox, 0) == 0;
            const bool changed = box.rfind(ChangedElsewhereBox, 0) == 0;
            EXPECT_TRUE(notStored || (changed && attempt.shared))
                << attempt.object << " (mark " << attempt.mark << "): " << box
                << (changed ? " (a box of changes by someone else, on an object only this save "
                              "touched: the save refused before it had been stored)"
                            : "");
            refusedBox = refusedBox || notStored;
            if (notStored) {
                EXPECT_NE(box.find("try again"), std::string::npos) << box;
            }
        }
        if (!attempt.endedOk) {
            ++refused;
            EXPECT_TRUE(refusedBox) << attempt.object << " (mark " << attempt.mark
                                    << ") ended without OK and without a box saying why";
            // The cluster fails over within the wait of one press of OK: a later press
            // stores what one in flight could not.
            ADD_FAILURE() << attempt.object << " (mark " << attempt.mark << ", started at "
                          << attempt.startedAt << " s): " << OkPresses
                          << " presses of OK did not store it; the last box: "
                          << (attempt.boxes.empty() ? "" : attempt.boxes.back());
        } else {
            ++stored;
            storedAfterRefusal += refusedBox ? 1 : 0;
            savedAfterPromotion += attempt.startedAt > promotedAt ? 1 : 0;
        }
        if (attempt.shared) {
            if (attempt.endedOk) {
                sharedMarksOk[attempt.object].insert(attempt.mark);
            }
            continue;
        }
        const std::vector<long> marks = StoredMarks(attempt.object);
        ASSERT_EQ(marks.size(), static_cast<std::size_t>(Ranges)) << attempt.object;
        EXPECT_TRUE(OneSaveOrNone(marks)) << attempt.object << " mixes two saves";
        if (attempt.endedOk && marks.front() != attempt.mark) {
            ++lost;
            ADD_FAILURE() << attempt.object << ": the save of mark " << attempt.mark
                          << " ended with OK at " << attempt.startedAt << " s but the object holds "
                          << marks.front();
        }
        if (!attempt.endedOk && marks.front() == attempt.mark) {
            ADD_FAILURE() << attempt.object << ": the save of mark " << attempt.mark
                          << " was refused (box: "
                          << (attempt.boxes.empty() ? "" : attempt.boxes.back())
                          << ") but is stored";
        }
    }
    for (long shared = 1; shared <= SharedObjects; ++shared) {
        const std::string object = GeneratedObject(shared);
        const std::vector<long> marks = StoredMarks(object);
        ASSERT_EQ(marks.size(), static_cast<std::size_t>(Ranges)) << object;
        EXPECT_TRUE(OneSaveOrNone(marks)) << object << " mixes two saves";
        EXPECT_EQ(sharedMarksOk[object].count(marks.front()), 1U)
            << object << " holds mark " << marks.front() << ", of no save that ended with OK";
    }
    KvStore_Close();

    std::printf("failover: %d users saving for %d s; primary stopped at %.1f s, standby "
                "promoted at %.1f s\n",
                Users, seconds, stoppedAt, promotedAt);
    std::printf("failover: saves attempted %zu, stored %ld (%ld of them after a refusal, on "
                "pressing OK again), refused %ld, lost %ld; dialogs that did not open "
                "(the store not reached at the start) %ld\n",
                attempts.size(), stored, storedAfterRefusal, refused, lost, notOpened);
    for (const auto& [text, count] : boxTexts) {
        std::printf("failover: box (%ld): %s\n", count, text.c_str());
    }
    for (const auto& [text, count] : openFailures) {
        std::printf("failover: not opened (%ld): %s\n", count, text.c_str());
    }
    EXPECT_EQ(lost, 0);
    // A dialog opened while the cluster fails over waits for the promoted standby.
    EXPECT_EQ(notOpened, 0);
    EXPECT_GT(savedAfterPromotion, 0) << "no save was stored on the promoted standby";
}

} // namespace
