// SPDX-License-Identifier: MIT
// tolvex-host: the stand-in for the host application. Global options stand before the
// command word; each group of commands lives in its own file and registers itself here.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <exception>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "commands.h"
#include "help_format.h"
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

// "tolvex-host store show" for the command show under store; "tolvex-host" for the
// program itself.
std::string CommandPath(const CLI::App& command) {
    const std::string parents = ParentPath(command);
    return parents.empty() ? command.get_name() : parents + " " + command.get_name();
}

// What is wrong with the first word of the command line that no command took, before
// anything the parse says of it (which, when a command is required, names only that):
// "unknown command 'x'; the commands of tolvex-host store are: ..." for a word where
// `command` expects one of its subcommands, "unknown option '--x' of tolvex-host store"
// for an option; empty when every word was taken.
std::string UnknownWord(const CLI::App& command) {
    const std::vector<std::string> extras = command.remaining();
    if (extras.empty()) {
        return std::string();
    }
    if (extras.front().rfind('-', 0) == 0) {
        return "unknown option '" + extras.front() + "' of " + CommandPath(command);
    }
    const auto subcommands =
        command.get_subcommands([](const CLI::App* sub) { return !sub->get_group().empty(); });
    if (subcommands.empty()) {
        return std::string();
    }
    std::string text = "unknown command '" + extras.front() + "'; the commands of " +
                       CommandPath(command) + " are:";
    for (const CLI::App* sub : subcommands) {
        text += " " + sub->get_name();
    }
    return text;
}

// Bad usage, as GNU programs report it: one line saying what is wrong, the usage line of
// the command concerned, and where its help is; never the whole help.
int ReportUsageError(const CLI::App& command, const std::string& what) {
    const auto* formatter = dynamic_cast<const WrappingFormatter*>(command.get_formatter().get());
    std::fprintf(stderr, "tolvex-host: %s\n", what.c_str());
    if (formatter != nullptr) {
        std::fprintf(stderr, "%s\n", formatter->UsageLine(command, CommandPath(command)).c_str());
    }
    std::fprintf(stderr, "Try '%s --help' for more information.\n", CommandPath(command).c_str());
    std::fflush(stderr);
    return ExitUsage;
}

int ReportUsageError(const CLI::App& app, const CLI::ParseError& error) {
    const CLI::App& command = ReachedCommand(app);
    const std::string unknown = UnknownWord(command);
    return ReportUsageError(command, unknown.empty() ? error.what() : unknown);
}

// --help after a word that names no command ("tolvex-host history --help" where there is
// no history) is bad usage, not the help of the command before it.
int ShowHelp(const CLI::App& app, const CLI::ParseError& help) {
    const CLI::App& command = ReachedCommand(app);
    const std::string unknown = UnknownWord(command);
    if (!unknown.empty()) {
        return ReportUsageError(command, unknown);
    }
    return FinishOutput(app.exit(help));
}

int Run(int argc, char** argv) {
    // The build writes the manual page and the completions from this command line.
    const bool writingHelp = argc == 4 && std::string(argv[1]) == "--write-help";
    CLI::App app("tolvex-host: the host application's stand-in; manages the object store "
                 "that Tolvex edits. Exit codes: 0 done, 1 failure, 2 bad usage.",
                 "tolvex-host");
    app.require_subcommand(1);
    // Set before any command is added: every subcommand takes its parent's formatter.
    app.formatter(std::make_shared<WrappingFormatter>(writingHelp ? 80 : HelpWidth()));

    HostOptions options;
    AddHostOptions(app, options);
    CommandRun run;
    AddStoreCommands(app, options, run);
    AddOpenCommands(app, options, run);
    AddCriteriaCommands(app, options, run);
    AddHistoryCommand(app, options, run);

    if (writingHelp) {
        FillAllCommands();
        return WriteHelpFile(app, argv[2], argv[3]);
    }

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& help) {
        return ShowHelp(app, help);
    } catch (const CLI::CallForAllHelp& help) {
        return ShowHelp(app, help);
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
