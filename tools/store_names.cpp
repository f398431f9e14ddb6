// SPDX-License-Identifier: MIT
// "store names": the names of the objects in the store, one a line, for the shell
// completions (which complete an object's name from the store the command line names)
// and for scripts.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <string>
#include <vector>

#include "commands.h"
#include "host_options.h"
#include <tolvex/host/store/kv_store.h>

namespace {

int RunNames(const HostOptions& options) {
    if (!OpenStoreOrFail(options)) {
        return ExitFailure;
    }
    std::vector<std::string> names;
    std::string error;
    if (!KvStore_ListObjectNames(&names, &error)) {
        return Fail(error + " in " + ShownStore(options));
    }
    for (const std::string& name : names) {
        // A name that holds a line break cannot stand on a line of its own.
        if (name.find_first_of("\n\r") == std::string::npos) {
            std::printf("%s\n", name.c_str());
        }
    }
    return ExitDone; // standard_output.h checks that the lines were written
}

} // namespace

void AddStoreNamesCommand(CLI::App& store, const HostOptions& options, CommandRun& run) {
    CLI::App* names = store.add_subcommand(
        "names", "List the name of every object in the store, each once, one a line, in the "
                 "order of their bytes (a name that holds a line break is left out); what the "
                 "shell completions offer for an object's name");
    names->callback([&options, &run] { run = [&options] { return RunNames(options); }; });
}
