// SPDX-License-Identifier: MIT
// "store check": reads the whole store file and says whether it is sound, with progress
// on a terminal; the open of every other command reads only the file's header and its
// list of tables. On a server, whose pages the server keeps and checks, it walks the
// history of every object.
#include <CLI/CLI.hpp>

#include <cstdio>

#include "commands.h"
#include "host/store/kv_history.h"
#include "host_options.h"
#include "progress_line.h"
#include <tolvex/host/store/kv_store.h>
#include <tolvex/host/store/kv_store_location.h>

namespace {

void ShowProgress(unsigned long long done, unsigned long long total, void* /*context*/) {
    ShowProgressLine("store check", "pages", done, total);
}

// A store on a server: every object's chain of change records walked, read only (an older
// store is read as it is).
int CheckServerHistory(const HostOptions& options) {
    std::string error;
    if (!KvStore_OpenReadOnly(options.store.c_str(), &error)) {
        return Fail(error);
    }
    std::string finding;
    const KvCheckOutcome outcome = KvStore_CheckHistory(&finding);
    KvStore_Close();
    const std::string shown = ShownStore(options);
    switch (outcome) {
    case KvCheckOutcome::Sound:
        std::printf("%s is sound (the history of every object; the server checks its own "
                    "pages)\n",
                    shown.c_str());
        return ExitDone;
    case KvCheckOutcome::Damaged:
        return Fail(shown + ": its history of changes does not match (" + finding +
                    "); it was changed outside Tolvex");
    case KvCheckOutcome::Failed:
        break;
    }
    return Fail("cannot check " + shown + ": " + finding);
}

int RunCheck(const HostOptions& options) {
    if (!RequireStorePath(options)) {
        return ExitFailure;
    }
    if (KvStore_IsServerLocation(options.store)) {
        return CheckServerHistory(options);
    }
    std::string error;
    if (!KvStore_Open(options.store.c_str(), &error)) {
        return Fail(error);
    }
    const KvCheckProgress progress = ProgressIsShown() ? ShowProgress : nullptr;
    std::string finding;
    KvCheckOutcome outcome = KvStore_CheckWhole(progress, nullptr, &finding);
    if (outcome == KvCheckOutcome::Sound) {
        outcome = KvStore_CheckHistory(&finding);
        if (outcome == KvCheckOutcome::Damaged) {
            KvStore_Close();
            return Fail(options.store + ": its history of changes does not match (" + finding +
                        "); it was changed outside Tolvex");
        }
    }
    KvStore_Close();
    switch (outcome) {
    case KvCheckOutcome::Sound:
        std::printf("%s is sound\n", options.store.c_str());
        return ExitDone;
    case KvCheckOutcome::Damaged:
        return Fail(options.store + " is damaged (" + finding +
                    "); restore it from a backup, or copy what still reads with 'store show'");
    case KvCheckOutcome::Failed:
        break;
    }
    return Fail("cannot check " + options.store + ": " + finding);
}

} // namespace

void AddStoreCheckCommand(CLI::App& store, const HostOptions& options, CommandRun& run) {
    CLI::App* check = store.add_subcommand(
        "check",
        "Read the whole store file and check that it is sound: every page, table "
        "and index. Changes nothing. Takes as long as reading the file; progress "
        "goes to standard error when it is a terminal. Exit code 0 when the store "
        "is sound, 1 with the reason when it is damaged or cannot be read. On a store on a "
        "server, whose pages the server checks, it walks the history of changes of "
        "every object. (Every other command reads only the file's header and its "
        "list of tables when it opens the store.)");
    check->callback([&options, &run] { run = [&options] { return RunCheck(options); }; });
}
