// SPDX-License-Identifier: MIT
// The table of the benchmarks and the targets it checks: open within twice its floor, OK
// within 1.5 times its floor (on a server 1.5 and 1.3 times), the time on the largest store
// within 1.5 times the time on the smallest, and one commit per save (on a server: one
// round trip for the load, one for the save).
#include "table_reporter.h"

#include "cold_start_benchmarks.h"

#include <cstdio>
#include <sstream>

namespace {

constexpr double OpenFloorFactor = 2.0;
constexpr double OkFloorFactor = 1.5;
// On a server, against the floor of the same work through libpq.
constexpr double ServerOpenFloorFactor = 1.5;
constexpr double ServerOkFloorFactor = 1.3;
// Used for local and server rows alike; cold starts have their own factor below.
constexpr double SizeFactor = 1.5;
// A whole process: within twice the bare program, and flat in the store's size.
constexpr double ColdFloorFactor = 2.0;
constexpr double ColdSizeFactor = 1.2;

// The objects column: the demo store is measured as 0 objects.
std::string ObjectsText(unsigned long long objects) {
    return objects == 0 ? std::string("demo") : std::to_string(objects);
}

bool IsColdStart(const std::string& operation) {
    // A search backwards from position 0 can match only at the start, so this tests the prefix:
    // "cold-ok" passes, "ok" does not.
    return operation.rfind("cold-", 0) == 0;
}

// The rows of the store on a server.
bool IsOnServer(const std::string& operation) {
    return operation.rfind("pg-", 0) == 0;
}

// Compared exactly: only a row with 1000 objects serves as the base, and only one with 1000000 is
// checked against it.
constexpr unsigned long long SmallestStore = 1000;
constexpr unsigned long long LargestStore = 1000000;

// A counter the benchmark did not set reads as 0, which the callers take as no median or no floor.
double CounterOf(const benchmark::BenchmarkReporter::Run& run, const char* name) {
    const auto found = run.counters.find(name);
    return found != run.counters.end() ? static_cast<double>(found->second) : 0.0;
}

std::string Fixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

} // namespace

bool TableReporter::ReportContext(const Context& /*context*/) {
    std::printf(
        "Criteria dialog on the bottom object of a chain; medians of the runs, microseconds.\n"
        "floor: the same reads and writes straight through SQLite, in the same run on the same\n"
        "object; for open the fastest of a walk by key in one read transaction, one recursive\n"
        "query, and one IN query over the chain resolved beforehand (floor by: which);\n"
        "ratio: time / floor; vs 1e3: time / time on the store of 1000 objects; commits and\n"
        "syncs per run. Heap: %s.\n"
        "pg- rows: the store on a server, medians of the runs; floor through libpq; commits:\n"
        "round trips.\n"
        "cold-dump, cold-ok: a whole tolvex-host process (open pressure --script: a dump; an\n"
        "edit and OK) beside a bare program with SQLite alone making the same reads (and\n"
        "writes), medians of %d pairs of runs; peak MB of the host process.\n\n",
        heap_.c_str(), ColdStartPairs);
    // Pushes the heading out before the measurements start, even when the output is buffered.
    std::fflush(stdout);
    // True tells the benchmark library to go on with the runs.
    return true;
}

// Only collects rows. Printing waits for Finalize, because the comparison with the smallest store
// needs the rows of all sizes.
void TableReporter::ReportRuns(const std::vector<Run>& runs) {
    for (const Run& run : runs) {
        // Leaves out the library's aggregates over repetitions, such as mean and deviation, which
        // would otherwise appear as rows of their own.
        if (run.run_type != Run::RT_Iteration) {
            continue;
        }
        Row row;
        // "operation/objects/depth"
        std::istringstream name(run.run_name.function_name);
        std::string objects;
        std::string depth;
        // "ok/1000/8" gives operation "ok", 1000 objects and depth 8.
        std::getline(name, row.operation, '/');
        std::getline(name, objects, '/');
        std::getline(name, depth, '/');
        // Throws when the part is missing or no number, so a benchmark shown in this table needs
        // all three parts in its name.
        row.objects = std::stoull(objects);
        row.depth = static_cast<unsigned>(std::stoul(depth));
        if (run.error_occurred) {
            row.error = run.error_message;
        } else {
            // The median of the runs where the benchmark gives one, else their mean.
            row.micros = CounterOf(run, "median_us") > 0.0 ? CounterOf(run, "median_us")
                                                           : run.GetAdjustedRealTime();
            row.floorMicros = CounterOf(run, "floor_us");
            row.floorBy = run.report_label;
            // One field holds either count; Targets tells them apart by the same prefix.
            row.commits = CounterOf(run, IsOnServer(row.operation) ? "round_trips" : "commits");
            row.syncs = CounterOf(run, "syncs");
            row.peakMegabytes = CounterOf(run, "peak_MB");
        }
        rows_.push_back(row);
    }
}

// For a row of the smallest store this finds a row of that same size, normally itself, so its
// ratio is 1.00. The pointer goes into rows_ and holds only until another row is added.
const TableReporter::Row* TableReporter::SmallestStoreRow(const Row& row) const {
    for (const Row& other : rows_) {
        if (other.operation == row.operation && other.depth == row.depth &&
            other.objects == SmallestStore && other.error.empty()) {
            return &other;
        }
    }
    return nullptr;
}

// Gives "met" or the misses joined with "; ". Finalize compares with exactly "met" to count, so
// the two have to change together.
std::string TableReporter::Targets(const Row& row) const {
    std::string missed;
    const auto miss = [&missed](const std::string& what) {
        missed += (missed.empty() ? "" : "; ") + what;
    };
    const bool cold = IsColdStart(row.operation);
    // Operations not named here get 0.0, which turns the floor check off for them.
    const double floorFactor = cold                         ? ColdFloorFactor
                               : row.operation == "open"    ? OpenFloorFactor
                               : row.operation == "ok"      ? OkFloorFactor
                               : row.operation == "pg-open" ? ServerOpenFloorFactor
                               : row.operation == "pg-ok"   ? ServerOkFloorFactor
                                                            : 0.0;
    const double ratio = row.floorMicros > 0.0 ? row.micros / row.floorMicros : 0.0;
    // Tests the unrounded ratio: 500 over a floor of 200 gives "ratio 2.50 > 2.0" for open, and
    // 2.001 misses as well though it prints as 2.00. Without a floor the ratio is 0 and cannot
    // miss.
    if (floorFactor > 0.0 && ratio > floorFactor) {
        miss("ratio " + Fixed(ratio, 2) + " > " + Fixed(floorFactor, 1));
    }
    const Row* smallest = SmallestStoreRow(row);
    const double sizeFactor = cold ? ColdSizeFactor : SizeFactor;
    // With 400 on the smallest store the limit is 1.5 * 400 = 600, so 700 is reported as "vs 1e3
    // 1.75 > 1.5". Without a usable smallest row the check is left out.
    if (row.objects == LargestStore && smallest != nullptr &&
        row.micros > sizeFactor * smallest->micros) {
        miss("vs 1e3 " + Fixed(row.micros / smallest->micros, 2) + " > " + Fixed(sizeFactor, 1));
    }
    if (cold) {
        return missed.empty() ? "met" : missed; // a whole process: its commits are not counted
    }
    if (IsOnServer(row.operation)) {
        // On a server: one round trip for the load, one for the save's writes.
        if (row.commits != 1.0) {
            miss(Fixed(row.commits, 2) + " round trips");
        }
        return missed.empty() ? "met" : missed;
    }
    // Applies to every local operation but open, including those without a floor factor. The
    // comparison is exact, so an average of 1.02 commits misses.
    if (row.operation != "open" && row.commits != 1.0) {
        miss(Fixed(row.commits, 2) + " commits");
    }
    // Opening only reads, so a single commit there is already a miss.
    if (row.operation == "open" && row.commits != 0.0) {
        miss(Fixed(row.commits, 2) + " commits on open");
    }
    return missed.empty() ? "met" : missed;
}

void TableReporter::Finalize() {
    std::printf("%-9s %9s %5s %11s %11s %-18s %7s %7s %8s %7s %9s  %s\n", "operation", "objects",
                "depth", "time", "floor", "floor by", "ratio", "vs 1e3", "commits", "syncs",
                "peak MB", "targets");
    for (const Row& row : rows_) {
        if (!row.error.empty()) {
            std::printf("%-9s %9s %5u  error: %s\n", row.operation.c_str(),
                        ObjectsText(row.objects).c_str(), row.depth, row.error.c_str());
            // A run that failed counts as a miss, so the closing line cannot say that every target
            // is met.
            ++missed_;
            continue;
        }
        const Row* smallest = SmallestStoreRow(row);
        // The test for a positive time guards the division; "-" stands for no comparison.
        const std::string versusSmallest = smallest != nullptr && smallest->micros > 0.0
                                               ? Fixed(row.micros / smallest->micros, 2)
                                               : "-";
        const std::string targets = Targets(row);
        // Counts rows, not misses: a row that misses both its ratio and its commits adds one.
        missed_ += targets == "met" ? 0 : 1;
        // The strings behind these c_str() calls are temporaries that live until the end of the
        // whole call. Moving a pointer into a variable beforehand would leave it dangling.
        std::printf(
            "%-9s %9s %5u %11s %11s %-18s %7s %7s %8s %7s %9s  %s\n", row.operation.c_str(),
            ObjectsText(row.objects).c_str(), row.depth, Fixed(row.micros, 1).c_str(),
            Fixed(row.floorMicros, 1).c_str(), row.floorBy.empty() ? "-" : row.floorBy.c_str(),
            row.floorMicros > 0.0 ? Fixed(row.micros / row.floorMicros, 2).c_str() : "-",
            versusSmallest.c_str(), Fixed(row.commits, 2).c_str(), Fixed(row.syncs, 2).c_str(),
            Fixed(row.peakMegabytes, 0).c_str(), targets.c_str());
    }
    std::printf("\n%s\n",
                missed_ == 0
                    ? "Every target is met."
                    : (std::to_string(missed_) + " rows miss a target (last column).").c_str());
    std::fflush(stdout);
}
