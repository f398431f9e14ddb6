// The benchmark program: the counting file system under SQLite, the library's resources
// in a module state of their own and the number locale en_US, as a host sets them up;
// then the benchmarks, reported as one table.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "counting_vfs.h"
#include "criteria_benchmarks.h"
#include "dialogs/library_resources.h"
#include "host/store/kv_store.h"
#include "host/text/kv_inter_util.h"
#include "platform/framework/afx_module_state.h"
#include "server_benchmarks.h"
#include "table_reporter.h"

int main(int argc, char** argv) {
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
    TableReporter table;
    benchmark::RunSpecifiedBenchmarks(&table);
    benchmark::Shutdown();
    KvStore_Close();
    return 0;
}
