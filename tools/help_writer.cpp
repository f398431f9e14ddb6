// SPDX-License-Identifier: MIT
// The manual page and the shell completions of tolvex-host, written from its own command
// line (the commands, their help, their options and the values these take), so that they
// cannot drift from what --help says. The build writes them with --write-help.
#include "help_writer.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>

#include "commands.h"
#include "host_options.h"

namespace {

// Adds a command before its subcommands. A subcommand with an empty group, which help does not
// list, is left out with everything below it; `app` itself is added without that test.
void CollectCommands(const CLI::App& app, std::vector<const CLI::App*>* commands) {
    commands->push_back(&app);
    for (const CLI::App* sub :
         app.get_subcommands([](const CLI::App* s) { return !s->get_group().empty(); })) {
        CollectCommands(*sub, commands);
    }
}

// The words of option types that name no check: a units system.
const std::map<std::string, std::vector<std::string>>& TypeWords() {
    static const std::map<std::string, std::vector<std::string>> words{
        {"SYSTEM", {"english", "metric"}}};
    return words;
}

// The options whose value is the name of an object in the store.
bool NamesAnObject(const CLI::Option& option) {
    // CLI11 keeps long names without their dashes, so "object" here stands for --object.
    for (const std::string& name : option.get_lnames()) {
        if (name == "object" || name == "parent") {
            return true;
        }
    }
    return false;
}

// What a completion shows beside an option: its description's first sentence, short.
std::string FirstSentence(const std::string& description) {
    // Cuts at the first full stop followed by a blank, then at the first opening bracket after a
    // blank: "At most N changes (0: all)" becomes "At most N changes". What is still longer than
    // 70 is cut to 67 and three dots.
    std::string summary = description.substr(0, description.find(". "));
    summary = summary.substr(0, summary.find(" ("));
    return summary.size() <= 70 ? summary : summary.substr(0, 67) + "...";
}

} // namespace

std::vector<const CLI::App*> ListedCommands(const CLI::App& app) {
    std::vector<const CLI::App*> commands;
    CollectCommands(app, &commands);
    return commands;
}

std::string CommandWords(const CLI::App& command) {
    std::string words;
    // Climbs from the command to the program, putting each name in front: "set", then "store set".
    // The program has no parent, so its own name is left out.
    for (const CLI::App* at = &command; at->get_parent() != nullptr; at = at->get_parent()) {
        words = words.empty() ? at->get_name() : at->get_name() + " " + words;
    }
    return words;
}

std::vector<const CLI::Option*> ListedOptions(const CLI::App& command) {
    return command.get_options([&command](const CLI::Option* option) {
        return option != command.get_help_ptr() && !option->get_group().empty();
    });
}

// CLI11 appends a check's description to the type name, so a set of words appears there in braces.
// Changing the type name or check of an option therefore also changes what the completions offer.
std::vector<std::string> ValueWords(const CLI::Option& option) {
    const std::string type = option.get_type_name();
    const std::size_t open = type.find(":{");
    if (open != std::string::npos && type.back() == '}') {
        std::vector<std::string> words;
        // The length leaves out the two opening characters and the closing brace.
        // "FORMAT:{table,tsv,json}" has 23 characters with the mark at 6, so 14 are taken from 8
        // on: "table,tsv,json".
        const std::string members = type.substr(open + 2, type.size() - open - 3);
        for (std::size_t start = 0; start <= members.size();) {
            // Without a further comma the end of the list closes the last word, and the next start
            // lies beyond it, which ends the loop.
            const std::size_t comma = std::min(members.find(',', start), members.size());
            words.push_back(members.substr(start, comma - start));
            start = comma + 1;
        }
        return words;
    }
    const auto known = TypeWords().find(type);
    return known == TypeWords().end() ? std::vector<std::string>() : known->second;
}

std::vector<CompletionCommand> CompletionCommands(const CLI::App& app) {
    std::vector<CompletionCommand> table;
    for (const CLI::App* command : ListedCommands(app)) {
        CompletionCommand entry;
        const std::string words = CommandWords(*command);
        entry.path = words.empty() ? "" : " " + words;
        // Unlike ListedOptions, this takes the help option too, so that it can be completed like
        // the others.
        for (const CLI::Option* option : command->get_options()) {
            if (option->get_positional()) {
                // Where the object's arguments are (object_args.h), the first is its name.
                entry.takesObjectName = entry.takesObjectName || option->get_name() == "NAME";
                continue;
            }
            CompletionOption completion;
            for (const std::string& name : option->get_lnames()) {
                completion.names.push_back("--" + name);
            }
            for (const std::string& name : option->get_snames()) {
                completion.names.push_back("-" + name);
            }
            // A flag expects no value, so its maximum is 0. An option whose value may be left out
            // still has a higher maximum and counts as taking one.
            completion.takesValue = option->get_expected_max() != 0;
            completion.valueWords = ValueWords(*option);
            completion.objectName = NamesAnObject(*option);
            completion.summary = FirstSentence(option->get_description());
            entry.options.push_back(completion);
        }
        // The same test as in CollectCommands, so each name offered here also has an entry of its
        // own in the table.
        for (const CLI::App* sub :
             command->get_subcommands([](const CLI::App* s) { return !s->get_group().empty(); })) {
            entry.subcommands.push_back(sub->get_name());
        }
        table.push_back(entry);
    }
    return table;
}

// Unlike CommandWords, this includes the program's name and leaves out the command's own: for
// "store set" it gives the program's name and "store". The program itself gives an empty path.
std::string ParentPath(const CLI::App& command) {
    std::string path;
    for (const CLI::App* parent = command.get_parent(); parent != nullptr;
         parent = parent->get_parent()) {
        path = path.empty() ? parent->get_name() : parent->get_name() + " " + path;
    }
    return path;
}

int WriteHelpFile(const CLI::App& app, const std::string& format, const std::string& path) {
    const std::map<std::string, std::function<std::string(const CLI::App&)>> writers{
        {"man", ManPage},
        {"bash", BashCompletion},
        {"zsh", ZshCompletion},
        {"fish", FishCompletion}};
    const auto writer = writers.find(format);
    // The format is checked before the file is opened, so a wrong one does not empty an existing
    // file.
    if (writer == writers.end()) {
        std::fprintf(stderr, "tolvex-host: --write-help takes man, bash, zsh or fish, not '%s'\n",
                     format.c_str());
        return ExitUsage;
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << writer->second(app);
    // Closed before the state is tested, so that a failure to write the last buffered bytes is
    // reported too. A file that could not be opened ends in the same message.
    file.close();
    return file ? ExitDone : Fail("cannot write " + path);
}
