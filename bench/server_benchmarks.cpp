// SPDX-License-Identifier: MIT
// The criteria dialog measured on a server: each iteration runs the dialog as a scripted
// user would and then its floor, on the same object; the dialog's time is the
// iteration's, the floor and the round trips of the dialog are counters beside it.
#include "server_benchmarks.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "bench_stores.h"
#include "criteria/criteria_kind.h"
#include "dialogs/design_criteria_dlg.h"
#include "server_floor.h"
#include "timed_window_system.h"
#include <tolvex/host/store/kv_store.h>

namespace {

constexpr CriteriaKind Kind = CriteriaKind::Pressure;
constexpr unsigned long long ServerObjectCounts[] = {1000, 100000, 1000000};
constexpr unsigned ServerDepths[] = {1, 4, 16};

std::string ServerStoreUri(unsigned long long objects, unsigned depth) {
    const char* server = std::getenv("TOLVEX_BENCH_SERVER");
    return std::string(server != nullptr ? server : "") + "/objects_" + std::to_string(objects) +
           "_depth_" + std::to_string(depth);
}

std::vector<std::string> LoadedNames() {
    std::vector<std::string> names{KindTable(Kind).countAttribute};
    for (int range = 1; range <= 5; ++range) {
        for (const RangeColumn column : AllRangeColumns) {
            names.push_back(RangeAttributeName(Kind, column, range));
        }
    }
    return names;
}

// The ranges store generate puts on every root (texts as the dialogs save them).
constexpr const char* RootRanges[5][4] = {{"0.000000", "30.000000", "-100.000000", "30.000000"},
                                          {"30.000000", "130.000000", "10.000000", "0.000000"},
                                          {"130.000000", "230.000000", "10.000000", "0.000000"},
                                          {"230.000000", "330.000000", "10.000000", "0.000000"},
                                          {"330.000000", "", "10.000000", "0.000000"}};

// What the dialog's save writes after its edit of range 2's lower limit: the count, the
// base units and the twenty values, the edited limit also as range 1's upper limit.
ServerFloor::Values SavedValues(const std::string& edited) {
    ServerFloor::Values values{{KindTable(Kind).countAttribute, "5"},
                               {KindTable(Kind).baseUnitsAttribute, "PSIA"}};
    for (int range = 1; range <= 5; ++range) {
        for (const RangeColumn column : AllRangeColumns) {
            const bool isEdited = (range == 2 && column == RangeColumn::Lower) ||
                                  (range == 1 && column == RangeColumn::Upper);
            values.emplace_back(RangeAttributeName(Kind, column, range),
                                isEdited ? edited
                                         : RootRanges[range - 1][static_cast<int>(column)]);
        }
    }
    return values;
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
    // The floor's save checks the revisions its own load read, as the dialog's does.
    if (ok && floor.ReadNearest(object, BenchScope) <= 0) {
        state.SkipWithError("the floor could not load the object");
        return;
    }
    double floorSeconds = 0.0;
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
        state.SetIterationTime(ok ? Seconds(user.LoopEnded() - user.LoopStarted())
                                  : Seconds(user.LoopStarted() - constructed));
        roundTrips +=
            static_cast<double>(ok ? KvStore_ServerRoundTrips() - before : before - atStart);

        const BenchClock::time_point start = BenchClock::now();
        if (ok) {
            benchmark::DoNotOptimize(floor.Save(object, BenchScope, SavedValues(edited)));
        } else {
            benchmark::DoNotOptimize(floor.ReadNearest(object, BenchScope));
        }
        floorSeconds += Seconds(BenchClock::now() - start);
        ++iteration;
    }
    using benchmark::Counter;
    state.counters["floor_us"] = Counter(floorSeconds * 1e6, Counter::kAvgIterations);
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
