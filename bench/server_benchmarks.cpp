// SPDX-License-Identifier: MIT
// The criteria dialog measured on a server: each iteration runs the dialog as a scripted
// user would and then its floor, on the same object; the medians of the dialog's runs and
// of the floor's, and the dialog's round trips, are counters beside the iteration's time.
#include "server_benchmarks.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "bench_stores.h"
#include "criteria/criteria_kind.h"
#include "dialogs/design_criteria_dlg.h"
#include "median.h"
#include "server_floor.h"
#include "server_values.h"
#include "timed_window_system.h"
#include <tolvex/host/store/kv_store.h>

namespace {

constexpr unsigned long long ServerObjectCounts[] = {1000, 100000, 1000000};
constexpr unsigned ServerDepths[] = {1, 4, 16};

std::string ServerStoreUri(unsigned long long objects, unsigned depth) {
    const char* server = std::getenv("TOLVEX_BENCH_SERVER");
    return std::string(server != nullptr ? server : "") + "/objects_" + std::to_string(objects) +
           "_depth_" + std::to_string(depth);
}

double Seconds(BenchClock::duration duration) {
    return std::chrono::duration<double>(duration).count();
}

void ServerBenchmark(benchmark::State& state, bool ok, unsigned long long objects, unsigned depth) {
    const std::string uri = ServerStoreUri(objects, depth);
    std::string error;
    if (!UseBenchStore(uri, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    // open reads chain 1, OK writes chain 2.
    const std::string object = BottomOfChain(ok ? 2 : 1, depth);
    ServerFloor floor(uri, LoadedNames());
    if (!floor.Error().empty()) {
        state.SkipWithError(floor.Error().c_str());
        return;
    }
    std::vector<double> dialogSeconds;
    std::vector<double> floorSeconds;
    double roundTrips = 0.0;
    int iteration = 0;
    for (auto _ : state) {
        const std::string edited = iteration % 2 == 0 ? "20" : "21";
        std::ostringstream transcript;
        unsigned long long before = 0;
        TimedWindowSystem user(ok ? "edit 2 1 " + edited + "\nclick OK\n" : "", transcript,
                               [&before](CDialog&) { before = KvStore_ServerRoundTrips(); });
        const unsigned long long atStart = KvStore_ServerRoundTrips();
        const BenchClock::time_point constructed = BenchClock::now();
        {
            CDesignPresDlg dialog(object.c_str(), 1, English, BenchScope);
            dialog.DoModal();
        }
        if (ok && transcript.str().find("end: IDOK\n") == std::string::npos) {
            state.SkipWithError(("the dialog did not save: " + transcript.str()).c_str());
            return;
        }
        dialogSeconds.push_back(ok ? Seconds(user.LoopEnded() - user.LoopStarted())
                                   : Seconds(user.LoopStarted() - constructed));
        state.SetIterationTime(dialogSeconds.back());
        roundTrips +=
            static_cast<double>(ok ? KvStore_ServerRoundTrips() - before : before - atStart);

        // The floor's save checks the revisions its own load read, as the dialog's checks
        // those of its open: loaded again after the dialog's OK moved them, outside the time,
        // as the dialog's open is outside its OK's. A save the check refused would have
        // written nothing: such a floor is not one.
        if (ok && floor.ReadNearest(object, BenchScope) <= 0) {
            state.SkipWithError("the floor could not load the object");
            return;
        }
        const BenchClock::time_point start = BenchClock::now();
        if (ok) {
            if (!floor.Save(object, BenchScope, SavedValues(edited))) {
                state.SkipWithError("the floor's save stored nothing (its revision check failed)");
                return;
            }
        } else {
            benchmark::DoNotOptimize(floor.ReadNearest(object, BenchScope));
        }
        floorSeconds.push_back(Seconds(BenchClock::now() - start));
        ++iteration;
    }
    using benchmark::Counter;
    // Medians on both sides, as the file store's rows give them: the two alternate on one
    // object, and a run slowed by the server's own work (a vacuum, a checkpoint) or the
    // machine's falls on either side alike.
    state.counters["median_us"] = Median(dialogSeconds) * 1e6;
    state.counters["floor_us"] = Median(floorSeconds) * 1e6;
    state.counters["round_trips"] = Counter(roundTrips, Counter::kAvgIterations);
}

} // namespace

void RegisterServerBenchmarks() {
    const char* server = std::getenv("TOLVEX_BENCH_SERVER");
    if (server == nullptr || *server == '\0') {
        return;
    }
    for (const unsigned long long objects : ServerObjectCounts) {
        for (const unsigned depth : ServerDepths) {
            for (const bool ok : {false, true}) {
                const std::string name = std::string(ok ? "pg-ok/" : "pg-open/") +
                                         std::to_string(objects) + "/" + std::to_string(depth);
                benchmark::RegisterBenchmark(name.c_str(), ServerBenchmark, ok, objects, depth)
                    ->UseManualTime()
                    ->Unit(benchmark::kMicrosecond)
                    ->MinTime(0.5);
            }
        }
    }
}
