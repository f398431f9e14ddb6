// SPDX-License-Identifier: MIT
// Running tolvex-host on a store and reading what it shows of an object.
#include "support/criteria_runs.h"

#include <gtest/gtest.h>

// Runs the host program on a given store and captures what it prints. Both readers go through the
// one runner, which puts the store option ahead of the caller's arguments, and they check the exit
// code with a non-fatal expectation, so they still return a value after a failed run.
ProgramResult RunOnStore(const std::string& store, const std::vector<std::string>& args,
                         const std::optional<std::string>& input) {
    std::vector<std::string> full{"--store", store};
    full.insert(full.end(), args.begin(), args.end());
    return RunHostProgram(full, {}, input);
}

nlohmann::json ShownPressureCriteria(const std::string& store, const std::string& name,
                                     const std::string& units) {
    const ProgramResult result = RunOnStore(store, {"criteria", "show", name, "--kind", "pressure",
                                                    "--units", units, "--format", "json"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    // With exceptions off, output that is not JSON yields a discarded value instead of a throw.
    return nlohmann::json::parse(result.out, nullptr, false);
}

std::string ShownAttributes(const std::string& store, const std::string& name) {
    const ProgramResult result = RunOnStore(store, {"store", "show", name, "--format", "tsv"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    return result.out;
}
