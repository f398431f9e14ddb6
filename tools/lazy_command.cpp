// SPDX-License-Identifier: MIT
// The commands waiting for their fill, in the order in which they were made.
#include "lazy_command.h"

#include <CLI/CLI.hpp>

#include <utility>
#include <vector>

namespace {

struct PendingFill {
    CLI::App* command;
    std::function<void(CLI::App&)> fill;
};

std::vector<PendingFill>& Pending() {
    static std::vector<PendingFill> pending;
    return pending;
}

// Runs the fill of `command` if it has not run yet.
void Fill(CLI::App& command) {
    std::vector<PendingFill>& pending = Pending();
    for (auto at = pending.begin(); at != pending.end(); ++at) {
        if (at->command == &command) {
            const std::function<void(CLI::App&)> fill = std::move(at->fill);
            pending.erase(at);
            fill(command);
            return;
        }
    }
}

} // namespace

void FillWhenReached(CLI::App& command, std::function<void(CLI::App&)> fill) {
    Pending().push_back({&command, std::move(fill)});
    command.preparse_callback([&command](std::size_t /*remaining*/) { Fill(command); });
}

void FillAllCommands() {
    // A fill may make commands of its own that wait in turn.
    while (!Pending().empty()) {
        Fill(*Pending().front().command);
    }
}
