// SPDX-License-Identifier: MIT
// The global options of tolvex-host and the common ways of failing.
#include "host_options.h"

#include <CLI/CLI.hpp>

#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "host/report/grid_report.h"
#include "host/text/kv_inter_util.h"
#include <tolvex/host/store/kv_store.h>

void AddHostOptions(CLI::App& app, HostOptions& options) {
    app.add_option("--store", options.store,
                   "The store: a file, or a PostgreSQL server's URI (postgresql://...)")
        ->envname("TOLVEX_STORE")
        ->type_name("FILE|URI");
    app.add_option("--locale", options.locale,
                   "The locale of number texts, e.g. de_DE (default: "
                   "LC_ALL, LC_NUMERIC, LANG, else en_US)")
        ->envname("TOLVEX_LOCALE")
        ->type_name("NAME");
    app.add_option("--print-dir", options.printDir,
                   "The folder that receives printouts "
                   "(default: the current folder)")
        ->envname("TOLVEX_PRINT_DIR")
        ->type_name("DIR");
}

int ApplyHostOptions(const HostOptions& options) {
    if (!options.printDir.empty()) {
        GRSetPrintFolder(options.printDir.c_str());
    }
    if (options.locale.empty()) {
        return ExitDone;
    }
    std::string error;
    if (!KvInterUtil_SetLocale(options.locale.c_str(), &error)) {
        return Fail(error + "; pass a locale name such as en_US or de_DE");
    }
    return ExitDone;
}

int Fail(const std::string& message) {
    std::fprintf(stderr, "tolvex-host: %s\n", message.c_str());
    std::fflush(stderr);
    return ExitFailure;
}

bool RequireStorePath(const HostOptions& options) {
    if (!options.store.empty()) {
        return true;
    }
    Fail("no store given; pass --store FILE or set TOLVEX_STORE");
    return false;
}

std::string ShownStore(const HostOptions& options) {
    return KvStore_MaskedLocation(options.store);
}

namespace {

// True when a new file could be made beside `path`, so that naming 'store init' helps.
bool FolderMayBeWritten(const std::string& path) {
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    return ::access(folder.empty() ? "." : folder.c_str(), W_OK | X_OK) == 0;
}

} // namespace

bool OpenStoreOrFail(const HostOptions& options) {
    if (!RequireStorePath(options)) {
        return false;
    }
    std::string error;
    KvStoreOpenRefusal refusal = KvStoreOpenRefusal::None;
    if (KvStore_Open(options.store.c_str(), &error, &refusal)) {
        return true;
    }
    // A new store helps only where there is none: not for a store that is locked,
    // damaged or on a full disk, nor for a file of another kind, which 'store init' would
    // refuse too (the reason already says what is wrong with it). In a folder this user
    // may not write to, no store can be made there, and the store's own reason already
    // says what to do; on a server, a database without a store can take one. An empty
    // file holds nothing, but 'store init' makes a store only where there is no file.
    const bool mayBeMade =
        KvStore_IsServerLocation(options.store) || FolderMayBeWritten(options.store);
    if (refusal == KvStoreOpenRefusal::NoFile && mayBeMade) {
        error += "; make a store with 'store init' or 'store demo'";
    } else if (refusal == KvStoreOpenRefusal::EmptyFile && mayBeMade) {
        error += "; remove it, then make a store with 'store init'";
    }
    Fail(error);
    return false;
}

bool OpenEmptyStoreOrFail(const HostOptions& options, const char* command, bool* created) {
    if (!RequireStorePath(options)) {
        return false;
    }
    std::string error;
    if (!KvStore_OpenOrCreate(options.store.c_str(), created, &error)) {
        Fail(*created ? error : error + "; '" + command + "' needs a new file or an empty store");
        return false;
    }
    if (*created) {
        return true;
    }
    bool empty = false;
    if (!KvStore_IsEmpty(&empty, &error)) {
        Fail(error);
        return false;
    }
    if (!empty) {
        Fail(ShownStore(options) + " holds objects already; '" + command +
             "' fills a new file or an empty store, so name a new " +
             (KvStore_IsServerLocation(options.store) ? "database" : "file"));
        return false;
    }
    return true;
}

void RemoveMadeStore(const HostOptions& options) {
    KvStore_Close();
    if (KvStore_IsServerLocation(options.store)) {
        return;
    }
    const std::string& path = options.store;
    for (const std::string& file : {path + "-wal", path + "-shm", path + "-journal", path}) {
        ::unlink(file.c_str());
    }
}
