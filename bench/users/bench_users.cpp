// SPDX-License-Identifier: MIT
// Many users on one server at once: each a process of its own with its connection,
// opening the pressure dialog of one of a few shared objects, editing range 2's lower
// limit to a value of its own, pressing OK and reading the object back, again and again
// until the time is up; then the same number of processes doing the floor's load, save and
// read (bench/server_floor.h) on the same objects for the same time. Prints the saves per second
// of both, the refused saves and why, and the reads that found an object mixing two saves
// (range 1's upper limit and range 2's lower limit always come from one save).
// Usage: tolvex_bench_users URI [--users N] [--seconds S] [--objects K] [--depth D]
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "bench_stores.h"
#include "criteria/criteria_kind.h"
#include "dialogs/design_criteria_dlg.h"
#include "dialogs/library_resources.h"
#include "host/text/kv_inter_util.h"
#include "platform/framework/afx_module_state.h"
#include "server_floor.h"
#include "server_values.h"
#include "timed_window_system.h"
#include <tolvex/host/store/kv_store.h>

namespace {

struct Options {
    std::string uri;
    int users = 64;
    int seconds = 60;
    unsigned objects = 16; // chains whose bottom objects the users share
    unsigned depth = 4;
};

bool ReadOptions(int argc, char** argv, Options* options) {
    if (argc < 2) {
        return false;
    }
    options->uri = argv[1];
    for (int at = 2; at + 1 < argc; at += 2) {
        const std::string flag = argv[at];
        const int value = std::atoi(argv[at + 1]);
        if (value <= 0) {
            return false;
        }
        if (flag == "--users") {
            options->users = value;
        } else if (flag == "--seconds") {
            options->seconds = value;
        } else if (flag == "--objects") {
            options->objects = static_cast<unsigned>(value);
        } else if (flag == "--depth") {
            options->depth = static_cast<unsigned>(value);
        } else {
            return false;
        }
    }
    return argc % 2 == 0;
}

// The lower limit of range 2 that a user types: its own, inside ranges 1 and 2.
std::string EditedValue(int user, long round) {
    char text[32];
    std::snprintf(text, sizeof text, "%d.%06ld", 1 + user, round % 1000000);
    return text;
}

// The object's upper limit of range 1 and lower limit of range 2 as one read finds them;
// false when the read was refused.
bool ReadLimits(const std::string& object, std::string* upper, std::string* lower) {
    std::vector<KvSeenAttribute> seen;
    std::string error;
    if (!KvStore_ListSeenAttributes(1, object.c_str(), BenchScope, &seen, &error)) {
        return false;
    }
    const std::string upperName = RangeAttributeName(ServerBenchKind, RangeColumn::Upper, 1);
    const std::string lowerName = RangeAttributeName(ServerBenchKind, RangeColumn::Lower, 2);
    for (const KvSeenAttribute& attribute : seen) {
        if (attribute.name == upperName) {
            *upper = attribute.text;
        } else if (attribute.name == lowerName) {
            *lower = attribute.text;
        }
    }
    return true;
}

// The line of a dialog's transcript that tells how its OK ended.
std::string SaveOutcome(const std::string& transcript) {
    std::istringstream lines(transcript);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind("message: ", 0) == 0) {
            return "refused\t" + line.substr(9);
        }
        if (line == "end: IDOK") {
            return "stored";
        }
    }
    return "refused\tthe dialog ended without a message: " + transcript;
}

[[noreturn]] void ProductUser(const Options& options, int user, const std::string& logPath) {
    std::ofstream log(logPath);
    // The library's resources and the number locale, as a host sets them up.
    CModuleState module("Tolvex");
    CModuleStateScope moduleScope(module);
    AddTolvexResources(module.GetResources());
    KvInterUtil_SetLocale("en_US", nullptr);
    std::string error;
    if (!KvStore_Open(options.uri.c_str(), &error)) {
        log << "refused\tthe store could not be opened: " << error << "\n";
        ::_exit(1);
    }
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(options.seconds);
    for (long round = 0; std::chrono::steady_clock::now() < end; ++round) {
        const std::string object =
            BottomOfChain(1 + static_cast<unsigned>(user + round) % options.objects, options.depth);
        std::ostringstream transcript;
        {
            TimedWindowSystem screen("edit 2 1 " + EditedValue(user, round) + "\nclick OK\n",
                                     transcript);
            CDesignPresDlg dialog(object.c_str(), 1, English, BenchScope);
            dialog.DoModal();
        }
        log << SaveOutcome(transcript.str()) << "\n";
        std::string upper;
        std::string lower;
        if (!ReadLimits(object, &upper, &lower)) {
            log << "read-refused\n";
        } else {
            log << (upper == lower ? "read" : "read-mixed") << "\n";
        }
    }
    KvStore_Close();
    ::_exit(0);
}

[[noreturn]] void FloorUser(const Options& options, int user, const std::string& logPath) {
    std::ofstream log(logPath);
    ServerFloor floor(options.uri, LoadedNames());
    if (!floor.Error().empty()) {
        log << "refused\tthe floor could not connect: " << floor.Error() << "\n";
        ::_exit(1);
    }
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(options.seconds);
    for (long round = 0; std::chrono::steady_clock::now() < end; ++round) {
        const std::string object =
            BottomOfChain(1 + static_cast<unsigned>(user + round) % options.objects, options.depth);
        if (floor.ReadNearest(object, BenchScope) <= 0) {
            log << "read-refused\n";
            continue;
        }
        const bool stored = floor.Save(object, BenchScope, SavedValues(EditedValue(user, round)));
        log << (stored ? "stored" : "refused\tthe revisions of the load had moved") << "\n";
        // The read back, as each user reads the object after its OK.
        log << (floor.ReadNearest(object, BenchScope) > 0 ? "read" : "read-refused") << "\n";
    }
    ::_exit(0);
}

// The counts of one phase's logs, each a user's, one line a save or read: "stored",
// "refused\tWHY", "read", "read-refused" or "read-mixed".
struct Tally {
    long stored = 0;
    long refused = 0;
    long reads = 0;
    long readRefused = 0;
    long mixed = 0;
    std::map<std::string, long> why;
};

Tally RunPhase(const Options& options, bool floor, const std::string& folder) {
    std::vector<pid_t> children;
    for (int user = 0; user < options.users; ++user) {
        const std::string logPath =
            folder + "/" + (floor ? "floor." : "user.") + std::to_string(user);
        const pid_t child = ::fork();
        if (child == 0) {
            if (floor) {
                FloorUser(options, user, logPath);
            }
            ProductUser(options, user, logPath);
        }
        children.push_back(child);
    }
    for (const pid_t child : children) {
        int status = 0;
        ::waitpid(child, &status, 0);
    }
    Tally tally;
    for (int user = 0; user < options.users; ++user) {
        std::ifstream log(folder + "/" + (floor ? "floor." : "user.") + std::to_string(user));
        std::string line;
        while (std::getline(log, line)) {
            if (line == "stored") {
                ++tally.stored;
            } else if (line.rfind("refused\t", 0) == 0) {
                ++tally.refused;
                ++tally.why[line.substr(8)];
            } else if (line == "read") {
                ++tally.reads;
            } else if (line == "read-refused") {
                ++tally.readRefused;
            } else if (line == "read-mixed") {
                ++tally.mixed;
            }
        }
    }
    return tally;
}

void PrintPhase(const char* name, const Tally& tally, int seconds) {
    const long attempted = tally.stored + tally.refused;
    std::printf("%-8s saves %7ld  stored %7ld (%8.1f/s)  refused %7ld  reads %7ld  read refused "
                "%ld  mixed %ld\n",
                name, attempted, tally.stored, static_cast<double>(tally.stored) / seconds,
                tally.refused, tally.reads + tally.mixed, tally.readRefused, tally.mixed);
    for (const auto& [why, count] : tally.why) {
        std::printf("         %7ld refused: %s\n", count, why.c_str());
    }
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ReadOptions(argc, argv, &options)) {
        std::fprintf(stderr, "usage: tolvex_bench_users URI [--users N] [--seconds S] "
                             "[--objects K] [--depth D]\n");
        return 2;
    }
    char folderTemplate[] = "/tmp/tolvex-bench-users-XXXXXX";
    const char* folder = ::mkdtemp(folderTemplate);
    if (folder == nullptr) {
        std::perror("tolvex_bench_users: cannot make a folder for the users' logs");
        return 1;
    }
    const Tally product = RunPhase(options, false, folder);
    const Tally floor = RunPhase(options, true, folder);
    std::printf("\n%d users on one server for %d seconds each, saving and reading the bottom "
                "objects of %u chains %u deep:\n",
                options.users, options.seconds, options.objects, options.depth);
    PrintPhase("product", product, options.seconds);
    PrintPhase("floor", floor, options.seconds);
    if (floor.stored > 0) {
        std::printf("stored saves per second: %.2f of the floor's\n",
                    static_cast<double>(product.stored) / static_cast<double>(floor.stored));
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    // The objects as the users left them: none mixes two saves.
    long mixedObjects = 0;
    std::string error;
    if (!KvStore_Open(options.uri.c_str(), &error)) {
        std::fprintf(stderr, "tolvex_bench_users: cannot open %s to check the objects: %s\n",
                     options.uri.c_str(), error.c_str());
        return 1;
    }
    for (unsigned chain = 1; chain <= options.objects; ++chain) {
        std::string upper;
        std::string lower;
        const bool read = ReadLimits(BottomOfChain(chain, options.depth), &upper, &lower);
        mixedObjects += read && upper == lower ? 0 : 1;
    }
    KvStore_Close();
    std::printf("objects mixing two saves (or unreadable) at the end: %ld of %u\n", mixedObjects,
                options.objects);
    return product.mixed == 0 && mixedObjects == 0 ? 0 : 1;
}
