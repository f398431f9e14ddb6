// The table of the benchmarks and the targets it checks: open and OK within twice their
// floors, the time on the largest store within 1.5 times the time on the smallest, and one
// commit per save.
#include "table_reporter.h"

#include <cstdio>
#include <sstream>

namespace {

constexpr double FloorFactor = 2.0;
constexpr double SizeFactor = 1.5;
constexpr unsigned long long SmallestStore = 1000;
constexpr unsigned long long LargestStore = 1000000;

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
    std::printf("Criteria dialog on the bottom object of a chain; times per run, microseconds.\n"
                "floor: the same reads and writes straight through SQLite; ratio: time / floor;\n"
                "vs 1e3: time / time on the store of 1000 objects; commits and syncs per run.\n"
                "pg- rows: the store on a server; floor through libpq; commits: round trips.\n\n");
    std::fflush(stdout);
    return true;
}

void TableReporter::ReportRuns(const std::vector<Run>& runs) {
    for (const Run& run : runs) {
        if (run.run_type != Run::RT_Iteration) {
            continue;
        }
        Row row;
        // "operation/objects/depth"
        std::istringstream name(run.run_name.function_name);
        std::string objects;
        std::string depth;
        std::getline(name, row.operation, '/');
        std::getline(name, objects, '/');
        std::getline(name, depth, '/');
        row.objects = std::stoull(objects);
        row.depth = static_cast<unsigned>(std::stoul(depth));
        if (run.error_occurred) {
            row.error = run.error_message;
        } else {
            row.micros = run.GetAdjustedRealTime();
            row.floorMicros = CounterOf(run, "floor_us");
            row.commits =
                CounterOf(run, row.operation.rfind("pg-", 0) == 0 ? "round_trips" : "commits");
            row.syncs = CounterOf(run, "syncs");
            row.peakMegabytes = CounterOf(run, "peak_MB");
        }
        rows_.push_back(row);
    }
}

const TableReporter::Row* TableReporter::SmallestStoreRow(const Row& row) const {
    for (const Row& other : rows_) {
        if (other.operation == row.operation && other.depth == row.depth &&
            other.objects == SmallestStore && other.error.empty()) {
            return &other;
        }
    }
    return nullptr;
}

std::string TableReporter::Targets(const Row& row) const {
    std::string missed;
    const auto miss = [&missed](const std::string& what) {
        missed += (missed.empty() ? "" : "; ") + what;
    };
    const bool judgedOnFloor = row.operation == "open" || row.operation == "ok" ||
                               row.operation == "pg-open" || row.operation == "pg-ok";
    const double ratio = row.floorMicros > 0.0 ? row.micros / row.floorMicros : 0.0;
    if (judgedOnFloor && ratio > FloorFactor) {
        miss("ratio " + Fixed(ratio, 2) + " > " + Fixed(FloorFactor, 0));
    }
    const Row* smallest = SmallestStoreRow(row);
    if (row.objects == LargestStore && smallest != nullptr &&
        row.micros > SizeFactor * smallest->micros) {
        miss("vs 1e3 " + Fixed(row.micros / smallest->micros, 2) + " > " + Fixed(SizeFactor, 1));
    }
    if (row.operation.rfind("pg-", 0) == 0) {
        // On a server: one round trip for the load, one for the save's writes.
        if (row.commits != 1.0) {
            miss(Fixed(row.commits, 2) + " round trips");
        }
        return missed.empty() ? "met" : missed;
    }
    if (row.operation != "open" && row.commits != 1.0) {
        miss(Fixed(row.commits, 2) + " commits");
    }
    if (row.operation == "open" && row.commits != 0.0) {
        miss(Fixed(row.commits, 2) + " commits on open");
    }
    return missed.empty() ? "met" : missed;
}

void TableReporter::Finalize() {
    std::printf("%-9s %9s %5s %11s %11s %7s %7s %8s %7s %9s  %s\n", "operation", "objects", "depth",
                "time", "floor", "ratio", "vs 1e3", "commits", "syncs", "peak MB", "targets");
    for (const Row& row : rows_) {
        if (!row.error.empty()) {
            std::printf("%-9s %9llu %5u  error: %s\n", row.operation.c_str(), row.objects,
                        row.depth, row.error.c_str());
            ++missed_;
            continue;
        }
        const Row* smallest = SmallestStoreRow(row);
        const std::string versusSmallest = smallest != nullptr && smallest->micros > 0.0
                                               ? Fixed(row.micros / smallest->micros, 2)
                                               : "-";
        const std::string targets = Targets(row);
        missed_ += targets == "met" ? 0 : 1;
        std::printf(
            "%-9s %9llu %5u %11s %11s %7s %7s %8s %7s %9s  %s\n", row.operation.c_str(),
            row.objects, row.depth, Fixed(row.micros, 1).c_str(), Fixed(row.floorMicros, 1).c_str(),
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
