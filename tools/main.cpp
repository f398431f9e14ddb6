// tolvex-host: the stand-in for the host application. Global options stand before the
// command word; each group of commands lives in its own file and registers itself here.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <iostream>

#include "commands.h"
#include "host_options.h"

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

// The command words that lead to `command`, without its own: "tolvex-host store" for
// "set"; the usage line adds the command's own word.
std::string ParentPath(const CLI::App& command) {
    std::string path;
    for (const CLI::App* parent = command.get_parent(); parent != nullptr;
         parent = parent->get_parent()) {
        path = path.empty() ? parent->get_name() : parent->get_name() + " " + path;
    }
    return path;
}

// Bad usage: one line saying what is wrong, then the usage of the command concerned.
int ReportUsageError(const CLI::App& app, const CLI::ParseError& error) {
    std::fprintf(stderr, "tolvex-host: %s\n", error.what());
    const CLI::App& command = ReachedCommand(app);
    std::cerr << command.help(ParentPath(command)) << std::flush;
    return ExitUsage;
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app("tolvex-host: the host application's stand-in; manages the object store "
                 "that Tolvex edits. Exit codes: 0 done, 1 failure, 2 bad usage.",
                 "tolvex-host");
    app.require_subcommand(1);

    HostOptions options;
    AddHostOptions(app, options);
    CommandRun run;
    AddStoreCommands(app, options, run);
    AddStoreGenerateCommand(*app.get_subcommand("store"), options, run);
    AddStoreCheckCommand(*app.get_subcommand("store"), options, run);
    AddOpenCommands(app, options, run);

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& help) {
        return app.exit(help);
    } catch (const CLI::CallForAllHelp& help) {
        return app.exit(help);
    } catch (const CLI::CallForVersion&) {
        return run();
    } catch (const CLI::ParseError& error) {
        return ReportUsageError(app, error);
    }
    if (!run) {
        return ExitUsage;
    }
    if (const int applied = ApplyHostOptions(options); applied != ExitDone) {
        return applied;
    }
    return run();
}
