// SPDX-License-Identifier: MIT
// The criteria dialog measured: each iteration runs the dialog as a scripted user would
// and then its floor, on the same object of the same store, so that both see the same
// caches. The dialog's time is the iteration's time; the floor, the disk's work of a save
// and the process's peak memory are counters beside it.
#include "criteria_benchmarks.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "bench_stores.h"
#include "counting_vfs.h"
#include "dialogs/design_criteria_dlg.h"
#include "median.h"
#include "pressure_save.h"
#include "store_floor.h"
#include "timed_window_system.h"
#include <tolvex/host/store/kv_object.h>

namespace {

enum class Operation { Open, Ok, Reset };

const char* OperationName(Operation operation) {
    switch (operation) {
    case Operation::Open:
        return "open";
    case Operation::Ok:
        return "ok";
    case Operation::Reset:
        return "reset";
    }
    return "";
}

// The chain each operation works on, so that one's writes do not change what another
// reads: open reads chain 1, OK writes chain 2, Reset chain 3.
unsigned ChainOf(Operation operation) {
    return operation == Operation::Open ? 1 : operation == Operation::Ok ? 2 : 3;
}

// The ranges store generate puts on every root (texts as the dialogs save them).
constexpr const char* RootRanges[5][4] = {{"0.000000", "30.000000", "-100.000000", "30.000000"},
                                          {"30.000000", "130.000000", "10.000000", "0.000000"},
                                          {"130.000000", "230.000000", "10.000000", "0.000000"},
                                          {"230.000000", "330.000000", "10.000000", "0.000000"},
                                          {"330.000000", "", "10.000000", "0.000000"}};

// The lower limit of range 2 the dialog's edit gives, changing from one save to the next.
std::string EditedLimit(int iteration) {
    return iteration % 2 == 0 ? "20" : "21";
}

// What the dialog's save writes after that edit.
StoreFloor::Values SavedValues(int iteration) {
    std::vector<std::string> shown;
    for (const auto& range : RootRanges) {
        shown.insert(shown.end(), std::begin(range), std::end(range));
    }
    return PressureSavedAfterEdit(shown, EditedLimit(iteration));
}

// Gives the object ranges of its own, which a Reset then removes (not measured).
void PutOwnRanges(const std::string& object) {
    CkvGenericObject target(1, object.c_str(), BenchScope, 0, nullptr, 0);
    for (const auto& [name, text] : SavedValues(0)) {
        target.SetValue(name.c_str(), text.c_str(), 0);
    }
}

double Seconds(BenchClock::duration duration) {
    return std::chrono::duration<double>(duration).count();
}

double PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

struct DialogRun {
    double seconds = 0.0;
    DiskCounts disk;
    std::string transcript;
};

DiskCounts Difference(const DiskCounts& after, const DiskCounts& before) {
    return DiskCounts{after.commits - before.commits, after.syncs - before.syncs};
}

// One run of the pressure dialog of `object`, measured as `operation` asks.
DialogRun RunDialog(Operation operation, const std::string& object, int iteration) {
    DialogRun run;
    std::ostringstream transcript;
    DiskCounts before;
    TimedWindowSystem::Step first = [&before](CDialog& /*dialog*/) {
        before = CurrentDiskCounts();
    };
    std::string script;
    if (operation == Operation::Ok) {
        script = "edit 2 1 " + EditedLimit(iteration) + "\nclick OK\n";
    } else if (operation == Operation::Reset) {
        first = [&before](CDialog& dialog) {
            before = CurrentDiskCounts();
            static_cast<CDesignPresDlg&>(dialog).OnReset();
        };
    }
    TimedWindowSystem user(script, transcript, first);
    const BenchClock::time_point constructed = BenchClock::now();
    {
        CDesignPresDlg dialog(object.c_str(), 1, English, BenchScope);
        dialog.DoModal();
    }
    switch (operation) {
    case Operation::Open:
        run.seconds = Seconds(user.LoopStarted() - constructed);
        break;
    case Operation::Ok:
        run.seconds = Seconds(user.LoopEnded() - user.LoopStarted());
        break;
    case Operation::Reset:
        run.seconds = Seconds(user.FirstStepDone() - user.LoopStarted());
        break;
    }
    run.disk = Difference(CurrentDiskCounts(), before);
    run.transcript = transcript.str();
    return run;
}

// The floor of the operation in its way `way` (FloorWays), timed; the values a save
// writes are made before the clock starts.
double RunFloor(Operation operation, StoreFloor& floor, const std::string& object, int iteration,
                std::size_t way) {
    const StoreFloor::Values saved =
        operation == Operation::Ok ? SavedValues(iteration) : StoreFloor::Values{};
    const BenchClock::time_point start = BenchClock::now();
    switch (operation) {
    case Operation::Open:
        benchmark::DoNotOptimize(floor.ReadNearest(StoreFloor::AllReads[way], object));
        break;
    case Operation::Ok:
        benchmark::DoNotOptimize(floor.Save(StoreFloor::AllWrites[way], object, saved));
        break;
    case Operation::Reset:
        benchmark::DoNotOptimize(floor.Reset(object));
        benchmark::DoNotOptimize(floor.ReadNearest(object));
        break;
    }
    return Seconds(BenchClock::now() - start);
}

// The names of the ways the floor tries: every way of reading for an open, every way of
// writing for OK; Reset has one, the load's walk after its deletions.
std::vector<const char*> FloorWays(Operation operation) {
    std::vector<const char*> names;
    if (operation == Operation::Ok) {
        for (const StoreFloor::Write write : StoreFloor::AllWrites) {
            names.push_back(StoreFloor::WriteName(write));
        }
        return names;
    }
    if (operation == Operation::Open) {
        for (const StoreFloor::Read read : StoreFloor::AllReads) {
            names.push_back(StoreFloor::ReadName(read));
        }
        return names;
    }
    return {StoreFloor::ReadName(StoreFloor::Read::WalkByKey)};
}

void CriteriaBenchmark(benchmark::State& state, Operation operation, unsigned long long objects,
                       unsigned depth) {
    const std::string path = BenchStorePath(objects, depth);
    std::string error;
    if (!UseBenchStore(path, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const std::string object = BottomOfChain(ChainOf(operation), depth);
    StoreFloor floor(path, PressureLoadedNames(), PressureRangeNames());
    if (!floor.Error().empty()) {
        state.SkipWithError(floor.Error().c_str());
        return;
    }
    // The log that earlier runs left on this store is folded into the file first: else
    // the first save of a run may land on the checkpoint SQLite makes when the log grows
    // past its bound, a run slowed so far that it is the only one.
    floor.Checkpoint();
    const std::vector<const char*> ways = FloorWays(operation);
    std::vector<std::vector<double>> floorSeconds(ways.size());
    std::vector<double> dialogSeconds;
    DiskCounts disk;
    // A save's sync costs less right after another sync: of two floor saves in a row the
    // second would be favoured. Each run of OK therefore times one way of writing, in
    // turn, always right after the dialog's save.
    const bool oneWayPerRun = operation == Operation::Ok;
    int iteration = 0;
    for (auto _ : state) {
        if (operation == Operation::Reset) {
            PutOwnRanges(object);
        }
        const DialogRun run = RunDialog(operation, object, iteration);
        if (operation == Operation::Ok && run.transcript.find("end: IDOK\n") == std::string::npos) {
            state.SkipWithError(("the dialog did not save: " + run.transcript).c_str());
            return;
        }
        state.SetIterationTime(run.seconds);
        dialogSeconds.push_back(run.seconds);
        disk.commits += run.disk.commits;
        disk.syncs += run.disk.syncs;
        for (std::size_t way = 0; way < ways.size(); ++way) {
            if (oneWayPerRun && way != static_cast<std::size_t>(iteration) % ways.size()) {
                continue;
            }
            if (operation == Operation::Reset) {
                PutOwnRanges(object);
            }
            floorSeconds[way].push_back(RunFloor(operation, floor, object, iteration, way));
        }
        ++iteration;
    }
    // Medians on both sides, so that a run the machine's other work slowed does not count;
    // the floor is the fastest way of those timed (with one way per run, a benchmark of a
    // single run has timed only the first).
    std::size_t fastest = 0;
    std::vector<double> floorMedians;
    for (std::size_t way = 0; way < ways.size(); ++way) {
        floorMedians.push_back(Median(floorSeconds[way]));
        if (!floorSeconds[way].empty() && floorMedians[way] < floorMedians[fastest]) {
            fastest = way;
        }
    }
    using benchmark::Counter;
    state.counters["median_us"] = Median(dialogSeconds) * 1e6;
    state.counters["floor_us"] = floorMedians[fastest] * 1e6;
    for (std::size_t way = 0; way < ways.size() && ways.size() > 1; ++way) {
        state.counters["floor" + std::to_string(way) + "_us"] = floorMedians[way] * 1e6;
    }
    state.SetLabel(ways[fastest]);
    state.counters["commits"] = Counter(static_cast<double>(disk.commits), Counter::kAvgIterations);
    state.counters["syncs"] = Counter(static_cast<double>(disk.syncs), Counter::kAvgIterations);
    state.counters["peak_MB"] = PeakMegabytes();
}

} // namespace

void RegisterCriteriaBenchmarks() {
    for (const unsigned long long objects : BenchObjectCounts) {
        for (const unsigned depth : BenchDepths) {
            for (const Operation operation : {Operation::Open, Operation::Ok, Operation::Reset}) {
                const std::string name = std::string(OperationName(operation)) + "/" +
                                         std::to_string(objects) + "/" + std::to_string(depth);
                benchmark::RegisterBenchmark(name.c_str(), CriteriaBenchmark, operation, objects,
                                             depth)
                    ->UseManualTime()
                    ->Unit(benchmark::kMicrosecond)
                    ->MinTime(0.5);
            }
        }
    }
}
