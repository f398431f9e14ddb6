// SPDX-License-Identifier: MIT
// What the manual page and the shell completions read from tolvex-host's own command
// line: its commands, and for each the options and values that may follow.
#pragma once

#include <string>
#include <vector>

namespace CLI {
class App;
class Option;
} // namespace CLI

// The commands under `app` that --help lists, depth first, `app` included.
std::vector<const CLI::App*> ListedCommands(const CLI::App& app);

// "store set" for the command set under store; empty for the program itself.
std::string CommandWords(const CLI::App& command);

// The options of `command` that its help lists, the help option excepted.
std::vector<const CLI::Option*> ListedOptions(const CLI::App& command);

// The words an option's value may be: the members of its check ("{text,json}" in its
// type) or the words of its type (SYSTEM: english, metric); empty when any text may be.
std::vector<std::string> ValueWords(const CLI::Option& option);

// What may follow a command on the command line.
struct CompletionOption {
    std::vector<std::string> names; // "--kind", "-h"
    bool takesValue = false;
    std::vector<std::string> valueWords; // empty: a file, or any text
    bool objectName = false;             // the value is an object's name in the store
    std::string summary;                 // the description's first sentence
};
struct CompletionCommand {
    std::string path; // " store set"; empty for the program itself
    std::vector<std::string> subcommands;
    std::vector<CompletionOption> options;
    bool takesObjectName = false; // its first argument is an object's name (NAME)
};
std::vector<CompletionCommand> CompletionCommands(const CLI::App& app);

// The whole files, as --write-help writes them.
std::string ManPage(const CLI::App& app);
std::string BashCompletion(const CLI::App& app);
std::string ZshCompletion(const CLI::App& app);
std::string FishCompletion(const CLI::App& app);
