// SPDX-License-Identifier: MIT
// The benchmark program: the counting file system under SQLite, the library's resources
// in a module state of their own and the number locale en_US, as a host sets them up;
// then the benchmarks, reported as one table.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "cold_start_benchmarks.h"
#include "counting_vfs.h"
#include "criteria_benchmarks.h"
#include "dialogs/library_resources.h"
#include "host/text/kv_inter_util.h"
#include "platform/framework/afx_module_state.h"
#include "server_benchmarks.h"
#include "table_reporter.h"
#include <tolvex/host/store/kv_store.h>

namespace {

// The heap as the runs see it. By default the C library gives memory back to the system
// whenever the top of the heap is free (a trim at the end of nearly every run on both
// sides, and a page fault for each page it takes back later), so the runs measure the
// kernel as much as the code; a high threshold keeps the pages. TOLVEX_BENCH_HEAP=trim
// keeps the library's default, to compare.
const char* SetUpHeap() {
    const char* heap = std::getenv("TOLVEX_BENCH_HEAP");
    if (heap != nullptr && std::strcmp(heap, "trim") == 0) {
        return "the C library's default trimming";
    }
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
    mallopt(M_TOP_PAD, 16 * 1024 * 1024);
    return "no trimming (M_TRIM_THRESHOLD 256 MB)";
}

} // namespace

int main(int argc, char** argv) {
    const char* heap = SetUpHeap();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 2;
    }
    if (!InstallCountingFileSystem()) {
        std::fprintf(stderr, "tolvex bench: SQLite refused the counting file system\n");
        return 1;
    }
    CModuleState module("Tolvex");
    CModuleStateScope moduleScope(module);
    AddTolvexResources(module.GetResources());
    KvInterUtil_SetLocale("en_US", nullptr);

    RegisterCriteriaBenchmarks();
    RegisterServerBenchmarks();
    RegisterColdStartBenchmarks();
    TableReporter table(heap);
    benchmark::RunSpecifiedBenchmarks(&table);
    benchmark::Shutdown();
    KvStore_Close();
    return 0;
}
