// SPDX-License-Identifier: MIT
// Cold starts measured as pairs of whole processes, the host program and the bare one run
// one after the other (in turns first), each pair on the same store and object, in rounds
// over the stores after one pair on each that is not measured; medians of the pairs. A
// host run whose OK did not store the table fails the row.
#include "cold_start_benchmarks.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench_stores.h"
#include "median.h"

extern char** environ;

namespace {

constexpr int Pairs = ColdStartPairs;

struct ColdStore {
    unsigned long long objects; // 0: the demo store
    unsigned depth;
};
constexpr ColdStore ColdStores[] = {{0, 1}, {1000, 1}, {1000, 16}, {1000000, 1}, {1000000, 16}};

std::string StorePath(const ColdStore& store) {
    return store.objects == 0 ? BenchStoreFolder() + "/demo.db"
                              : BenchStorePath(store.objects, store.depth);
}

// The object measured: V-101 of the demo; of the generated stores the bottom of chain 4
// (looked at) or 5 (saved to), which no other benchmark changes.
std::string ObjectOf(const ColdStore& store, bool ok) {
    return store.objects == 0 ? "V-101" : BottomOfChain(ok ? 5 : 4, store.depth);
}

struct ProcessRun {
    double seconds = 0.0;
    bool done = false;
    std::string output;
};

// Runs a program with its input from /dev/null, takes its output through a pipe (read to
// the end while it runs, so that no output can stall it) and waits for it.
ProcessRun RunProcess(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (const std::string& arg : args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    ProcessRun run;
    int output[2];
    if (::pipe2(output, O_CLOEXEC) != 0) {
        return run;
    }
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&files, output[1], STDOUT_FILENO);
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    ::close(output[1]);
    if (spawned != 0) {
        ::close(output[0]);
        return run;
    }
    char buffer[4096];
    for (ssize_t got = 0; (got = ::read(output[0], buffer, sizeof buffer)) != 0;) {
        if (got > 0) {
            run.output.append(buffer, static_cast<std::size_t>(got));
        } else if (errno != EINTR) {
            break;
        }
    }
    ::close(output[0]);
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.done = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

// The peak resident memory of a run of the program, in MB, from the kernel's high-water mark
// of its memory read when it exits (stopped there by ptrace). The maxrss that wait4 gives
// would be at least this process's own: a spawned child shares its memory until it execs.
// Zero when it cannot be read.
double PeakMegabytesOf(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (const std::string& arg : args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    const pid_t child = ::fork();
    if (child < 0) {
        return 0.0;
    }
    if (child == 0) {
        // Only calls that are safe after a fork.
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, STDIN_FILENO);
        ::dup2(null, STDOUT_FILENO);
        // Untraced (where ptrace is not allowed) it just runs, and no peak is read.
        if (::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) == 0) {
            ::raise(SIGSTOP);
        }
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    double peak = 0.0;
    int status = 0;
    bool optionsSet = false;
    while (::waitpid(child, &status, 0) == child && WIFSTOPPED(status)) {
        int pass = 0; // the signal handed on to the child
        if (!optionsSet) {
            ::ptrace(PTRACE_SETOPTIONS, child, nullptr,
                     reinterpret_cast<void*>(PTRACE_O_TRACEEXIT | PTRACE_O_TRACEEXEC |
                                             PTRACE_O_EXITKILL));
            optionsSet = true;
        } else if (status >> 8 == (SIGTRAP | (PTRACE_EVENT_EXIT << 8))) {
            std::ifstream report("/proc/" + std::to_string(child) + "/status");
            for (std::string line; std::getline(report, line);) {
                if (line.rfind("VmHWM:", 0) == 0) {
                    peak = std::strtod(line.c_str() + 6, nullptr) / 1024.0;
                }
            }
        } else if (status >> 8 != (SIGTRAP | (PTRACE_EVENT_EXEC << 8))) {
            pass = WSTOPSIG(status);
        }
        ::ptrace(PTRACE_CONT, child, nullptr, reinterpret_cast<void*>(static_cast<long>(pass)));
    }
    return peak;
}

// The lower limit of range 2 that the OK runs type (the upper limit of range 1 follows).
constexpr const char* EditedLimit = "20";

// The script of the host program's run: a look at the table, and for OK an edit and OK.
std::string ScriptFile(bool ok) {
    std::string path = BenchStoreFolder() + (ok ? "/cold-ok.script" : "/cold-dump.script");
    std::ofstream(path) << "dump\n"
                        << (ok ? std::string("edit 2 1 ") + EditedLimit + "\nclick OK\n" : "");
    return path;
}

// The last two lines of a transcript (the refusal, then how the dialog ended).
std::string LastLines(const std::string& text) {
    std::size_t from = text.size();
    for (int line = 0; line < 3 && from > 0; ++line) {
        from = text.rfind('\n', from - 1);
        if (from == std::string::npos) {
            return text;
        }
    }
    return text.substr(from + 1);
}

// Why a pair of runs does not count, or empty when both did their work: both ended well,
// and an OK run of the host stored the table (its dialog ended with OK), as the bare
// program did.
std::string PairFault(const ProcessRun& host, const ProcessRun& bare, bool ok,
                      const std::string& path) {
    if (!host.done || !bare.done) {
        return "a run on " + path + " failed";
    }
    if (ok && host.output.find("end: IDOK\n") == std::string::npos) {
        return "the dialog did not save on " + path +
               "; its transcript ends: " + LastLines(host.output);
    }
    return {};
}

// The two programs' runs on one store, and what they measured.
struct ColdRow {
    std::string path;
    std::vector<std::string> host;
    std::vector<std::string> bare;
    std::vector<double> hostSeconds;
    std::vector<double> bareSeconds;
    double peak = 0.0; // MB, of the host program's run
    std::string fault; // why the row has no times
};

ColdRow MakeRow(const ColdStore& store, bool ok) {
    ColdRow row;
    row.path = StorePath(store);
    const std::string object = ObjectOf(store, ok);
    row.host = {TOLVEX_HOST_PROGRAM, "--store",  row.path, "--locale", "en_US",       "open",
                "pressure",          "--object", object,   "--script", ScriptFile(ok)};
    row.bare = {TOLVEX_BARE_PROGRAM, row.path, object};
    if (ok) {
        row.bare.emplace_back("--ok");
        row.bare.emplace_back(EditedLimit);
    }
    return row;
}

// One pair on the row's store, the host program first or second.
void RunPair(ColdRow& row, bool ok, bool hostFirst) {
    const ProcessRun first = RunProcess(hostFirst ? row.host : row.bare);
    const ProcessRun second = RunProcess(hostFirst ? row.bare : row.host);
    const ProcessRun& hostRun = hostFirst ? first : second;
    const ProcessRun& bareRun = hostFirst ? second : first;
    row.fault = PairFault(hostRun, bareRun, ok, row.path);
    if (!row.fault.empty()) {
        return;
    }
    row.hostSeconds.push_back(hostRun.seconds);
    row.bareSeconds.push_back(bareRun.seconds);
}

// Every store's rows of the dump or of OK, measured together the first time one of them
// is asked for: first one pair on each store that is not measured (so that pages of a large
// store that other work pushed out of the page cache are read back), then the pairs in
// rounds over the stores, so that a change in the machine's load weighs on every store
// alike and the rows compare the stores' sizes, not the moments they were measured at.
std::vector<ColdRow>& MeasuredRows(bool ok) {
    static std::vector<ColdRow> rows[2];
    std::vector<ColdRow>& measured = rows[ok ? 1 : 0];
    if (!measured.empty()) {
        return measured;
    }
    for (const ColdStore& store : ColdStores) {
        measured.push_back(MakeRow(store, ok));
    }
    for (ColdRow& row : measured) {
        RunPair(row, ok, true);
        row.hostSeconds.clear();
        row.bareSeconds.clear();
        row.peak = PeakMegabytesOf(row.host);
    }
    for (int pair = 0; pair < Pairs; ++pair) {
        for (ColdRow& row : measured) {
            if (row.fault.empty()) {
                RunPair(row, ok, pair % 2 == 0);
            }
        }
    }
    return measured;
}

void ColdStartBenchmark(benchmark::State& state, std::size_t store, bool ok) {
    const ColdRow& row = MeasuredRows(ok)[store];
    if (!row.fault.empty()) {
        state.SkipWithError(row.fault.c_str());
        return;
    }
    for (auto _ : state) {
        state.SetIterationTime(Median(row.hostSeconds));
    }
    state.counters["median_us"] = Median(row.hostSeconds) * 1e6;
    state.counters["floor_us"] = Median(row.bareSeconds) * 1e6;
    state.counters["peak_MB"] = row.peak;
    state.SetLabel("bare program");
}

} // namespace

void RegisterColdStartBenchmarks() {
    for (const bool ok : {false, true}) {
        for (std::size_t index = 0; index < std::size(ColdStores); ++index) {
            const ColdStore& store = ColdStores[index];
            const std::string name = std::string(ok ? "cold-ok" : "cold-dump") + "/" +
                                     std::to_string(store.objects) + "/" +
                                     std::to_string(store.depth);
            benchmark::RegisterBenchmark(name.c_str(), ColdStartBenchmark, index, ok)
                ->UseManualTime()
                ->Unit(benchmark::kMicrosecond)
                ->Iterations(1);
        }
    }
}
