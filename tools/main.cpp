// SPDX-License-Identifier: MIT
// tolvex-host: the stand-in for the host application. Global options stand before the
// command word; each group of commands lives in its own file and registers itself here.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <exception>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "commands.h"
#include "host_options.h"
#include "lazy_command.h"
#include "standard_output.h"

namespace {

// The deepest command the command line reached, whose usage goes with a parse error.
const CLI::App& ReachedCommand(const CLI::App& app) {
    const CLI::App* current = &app;
    for (;;) {
        const auto chosen = current->get_subcommands();
        if (chosen.empty()) {
            return *current;
        }
        current = chosen.front();
    }
}

// "unknown command 'x'; the commands of tolvex-host store are: ..." when a word that is
// not an option stands where `command` expects one of its subcommands; else empty.
std::string UnknownCommand(const CLI::App& command) {
    const auto subcommands =
        command.get_subcommands([](const CLI::App* sub) { return !sub->get_group().empty(); });
    const std::vector<std::string> extras = command.remaining();
    if (subcommands.empty() || extras.empty() || extras.front().rfind('-', 0) == 0) {
        return std::string();
    }
    const std::string path = ParentPath(command);
    std::string text = "unknown command '" + extras.front() + "'; the commands of " +
                       (path.empty() ? command.get_name() : path + " " + command.get_name()) +
                       " are:";
    for (const CLI::App* sub : subcommands) {
        text += " " + sub->get_name();
    }
    return text;
}

// Bad usage: one line saying what is wrong, then the usage of the command concerned.
int ReportUsageError(const CLI::App& app, const CLI::ParseError& error) {
    const CLI::App& command = ReachedCommand(app);
    const std::string unknown = UnknownCommand(command);
    std::fprintf(stderr, "tolvex-host: %s\n", unknown.empty() ? error.what() : unknown.c_str());
    std::cerr << command.help(ParentPath(command)) << std::flush;
    return ExitUsage;
}

int Run(int argc, char** argv) {
    CLI::App app("tolvex-host: the host application's stand-in; manages the object store "
                 "that Tolvex edits. Exit codes: 0 done, 1 failure, 2 bad usage.",
                 "tolvex-host");
    app.require_subcommand(1);

    HostOptions options;
    AddHostOptions(app, options);
    CommandRun run;
    AddStoreCommands(app, options, run);
    AddOpenCommands(app, options, run);
    AddCriteriaCommands(app, options, run);
    AddHistoryCommand(app, options, run);

    // The build writes the manual page and the completions from this command line.
    if (argc == 4 && std::string(argv[1]) == "--write-help") {
        FillAllCommands();
        return WriteHelpFile(app, argv[2], argv[3]);
    }

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& help) {
        return FinishOutput(app.exit(help));
    } catch (const CLI::CallForAllHelp& help) {
        return FinishOutput(app.exit(help));
    } catch (const CLI::CallForVersion&) {
        return FinishOutput(run());
    } catch (const CLI::ParseError& error) {
        return ReportUsageError(app, error);
    }
    if (!run) {
        return ExitUsage;
    }
    if (const int applied = ApplyHostOptions(options); applied != ExitDone) {
        return applied;
    }
    // Every command's output is checked alike: a write that failed is a failure.
    return FinishOutput(run());
}

} // namespace

// Whatever goes wrong that nothing below caught (memory running out, a failure of the
// library) ends the program with one line and exit code 1, never with an abort.
int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "tolvex-host: stopped: out of memory\n");
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "tolvex-host: stopped by an unexpected failure: %s\n", failure.what());
    } catch (...) {
        std::fprintf(stderr, "tolvex-host: stopped by an unexpected failure\n");
    }
    return ExitFailure;
}
