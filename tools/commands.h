// How the commands of tolvex-host join the program: each group adds its subcommands to
// the top command and, when one of them is chosen, leaves its work to be run once the
// whole command line has been read.
#pragma once

#include <functional>

namespace CLI {
class App;
}
struct HostOptions;

// The work of the chosen command; gives the program's exit code.
using CommandRun = std::function<int()>;

// "store" and its subcommands: init, demo, add, set, unset, show, project, generate, check.
void AddStoreCommands(CLI::App& app, const HostOptions& options, CommandRun& run);

// The "store show" subcommand (its own file: the output formats).
void AddStoreShowCommand(CLI::App& store, const HostOptions& options, CommandRun& run);
// The "store generate" subcommand: large stores for measuring (store_generate.cpp).
void AddStoreGenerateCommand(CLI::App& store, const HostOptions& options, CommandRun& run);

// The "store check" subcommand: the whole file read and checked (store_check.cpp).
void AddStoreCheckCommand(CLI::App& store, const HostOptions& options, CommandRun& run);

// "open" and its forms, and the global --library option and --version flag, whose work
// is left in `run` before the parse stops with CLI::CallForVersion.
void AddOpenCommands(CLI::App& app, const HostOptions& options, CommandRun& run);
