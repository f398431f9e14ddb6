// SPDX-License-Identifier: MIT
// How the commands of tolvex-host join the program: each group adds its subcommands to
// the top command and, when one of them is chosen, leaves its work to be run once the
// whole command line has been read.
#pragma once

#include <functional>
#include <string>

namespace CLI {
class App;
}
struct HostOptions;

// The work of the chosen command; gives the program's exit code.
using CommandRun = std::function<int()>;

// The groups of commands add their subcommands and options when the command line reaches
// them (lazy_command.h).

// "store" and its subcommands: init, demo, add, set, unset, show, project, generate, check,
// names.
void AddStoreCommands(CLI::App& app, const HostOptions& options, CommandRun& run);

// The "store show" subcommand (its own file: the output formats).
void AddStoreShowCommand(CLI::App& store, const HostOptions& options, CommandRun& run);
// The "store generate" subcommand: large stores for measuring (store_generate.cpp).
void AddStoreGenerateCommand(CLI::App& store, const HostOptions& options, CommandRun& run);

// The "store check" subcommand: the whole file read and checked (store_check.cpp).
void AddStoreCheckCommand(CLI::App& store, const HostOptions& options, CommandRun& run);

// The "store names" subcommand: the objects' names, for the completions (store_names.cpp).
void AddStoreNamesCommand(CLI::App& store, const HostOptions& options, CommandRun& run);

// "criteria show", "criteria set" and "design-value" (criteria_commands.cpp).
void AddCriteriaCommands(CLI::App& app, const HostOptions& options, CommandRun& run);

// "history" (history_command.cpp) and "criteria revert" (criteria_revert.cpp).
void AddHistoryCommand(CLI::App& app, const HostOptions& options, CommandRun& run);
void AddCriteriaRevert(CLI::App& criteria, const HostOptions& options, CommandRun& run);

// The manual page and the shell completions of the whole command line, written by
// --write-help man|bash|zsh FILE (help_writer.cpp).
int WriteHelpFile(const CLI::App& app, const std::string& format, const std::string& path);

// The command words that lead to `command`, without its own: "tolvex-host store" for
// "set"; a usage line adds the command's own word.
std::string ParentPath(const CLI::App& command);

// "open" and its forms, and the global --library option and --version flag, whose work
// is left in `run` before the parse stops with CLI::CallForVersion.
void AddOpenCommands(CLI::App& app, const HostOptions& options, CommandRun& run);
