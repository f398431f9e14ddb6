// SPDX-License-Identifier: MIT
// The manual page and the bash and zsh completions of tolvex-host, written from its own
// command line (the commands, their help and their options), so that they cannot drift
// from what --help says. The build writes them with --write-help.
#include <CLI/CLI.hpp>

#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include "commands.h"
#include "host_options.h"

namespace {

// The commands under `app` that --help lists, depth first, `app` included.
void CollectCommands(const CLI::App& app, std::vector<const CLI::App*>* commands) {
    commands->push_back(&app);
    for (const CLI::App* sub :
         app.get_subcommands([](const CLI::App* s) { return !s->get_group().empty(); })) {
        CollectCommands(*sub, commands);
    }
}

// "store set" for the command set under store; empty for the program itself.
std::string CommandWords(const CLI::App& command) {
    std::string words;
    for (const CLI::App* at = &command; at->get_parent() != nullptr; at = at->get_parent()) {
        words = words.empty() ? at->get_name() : at->get_name() + " " + words;
    }
    return words;
}

// Text for a roff no-fill block: backslashes escaped, no line read as a request.
std::string RoffText(const std::string& text) {
    std::string out;
    bool lineStart = true;
    for (const char c : text) {
        if (lineStart && (c == '.' || c == '\'')) {
            out += "\\&";
        }
        out += c == '\\' ? std::string("\\e") : std::string(1, c);
        lineStart = c == '\n';
    }
    return out;
}

std::string ManPage(const CLI::App& app) {
    std::vector<const CLI::App*> commands;
    CollectCommands(app, &commands);
    std::ostringstream page;
    page << ".TH TOLVEX-HOST 1 \"\" \"Tolvex " << TOLVEX_VERSION << "\" \"User Commands\"\n"
         << ".SH NAME\ntolvex-host \\- manage a Tolvex object store and open the design "
            "criteria dialogs\n"
         << ".SH SYNOPSIS\n.B tolvex-host\n[\\fIglobal options\\fR] \\fICOMMAND\\fR ...\n"
         << ".SH DESCRIPTION\n"
         << RoffText(app.get_description()) << "\n"
         << ".SH COMMANDS\nEach command's own help, as \\fB--help\\fR shows it.\n";
    for (const CLI::App* command : commands) {
        const std::string words = CommandWords(*command);
        page << ".SS " << (words.empty() ? "tolvex-host" : "tolvex-host " + words) << "\n.nf\n"
             << RoffText(command->help(ParentPath(*command))) << "\n.fi\n";
    }
    page << ".SH ENVIRONMENT\n";
    for (const CLI::Option* option : app.get_options()) {
        if (!option->get_envname().empty()) {
            page << ".TP\n.B " << option->get_envname() << "\nstands in for \\fB"
                 << option->get_name() << "\\fR: " << RoffText(option->get_description()) << "\n";
        }
    }
    page << ".SH EXIT STATUS\n0 done, 1 failure (one line on standard error saying why), 2 bad "
            "usage.\n";
    return page.str();
}

// The words that may follow each command, and the options that take a value (after which
// a file or other value is completed).
struct CompletionTable {
    std::vector<std::pair<std::string, std::string>> wordsByCommand; // " store" -> "init demo ..."
    std::set<std::string> valueOptions;
};

CompletionTable Completions(const CLI::App& app) {
    std::vector<const CLI::App*> commands;
    CollectCommands(app, &commands);
    CompletionTable table;
    for (const CLI::App* command : commands) {
        std::string words;
        const auto add = [&words](const std::string& word) {
            words += words.empty() ? word : " " + word;
        };
        for (const CLI::Option* option : command->get_options()) {
            for (const std::string& name : option->get_lnames()) {
                add("--" + name);
                if (option->get_type_size() != 0) {
                    table.valueOptions.insert("--" + name);
                }
            }
        }
        for (const CLI::App* sub :
             command->get_subcommands([](const CLI::App* s) { return !s->get_group().empty(); })) {
            add(sub->get_name());
        }
        const std::string path = CommandWords(*command);
        table.wordsByCommand.emplace_back(path.empty() ? "" : " " + path, words);
    }
    return table;
}

// The case patterns of the command paths: " store"|" store set"|...
std::string CommandPatterns(const CompletionTable& table) {
    std::string patterns;
    for (const auto& [path, words] : table.wordsByCommand) {
        if (!path.empty()) {
            patterns += (patterns.empty() ? "\"" : "|\"") + path + "\"";
        }
    }
    return patterns;
}

std::string OptionPattern(const CompletionTable& table) {
    std::string pattern;
    for (const std::string& option : table.valueOptions) {
        pattern += (pattern.empty() ? "" : "|") + option;
    }
    return pattern;
}

std::string BashCompletion(const CLI::App& app) {
    const CompletionTable table = Completions(app);
    std::ostringstream out;
    out << "# bash completion for tolvex-host, written from its command line\n"
        << "_tolvex_host() {\n"
        << "    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}\n"
        << "    local cmdpath=\"\" i words\n"
        << "    for ((i = 1; i < COMP_CWORD; i++)); do\n"
        << "        case \"$cmdpath ${COMP_WORDS[i]}\" in\n"
        << "            " << CommandPatterns(table)
        << ") cmdpath=\"$cmdpath ${COMP_WORDS[i]}\" ;;\n"
        << "        esac\n"
        << "    done\n"
        << "    case \"$prev\" in\n"
        << "        " << OptionPattern(table) << ")\n"
        << "            COMPREPLY=($(compgen -f -- \"$cur\"))\n"
        << "            return ;;\n"
        << "    esac\n"
        << "    case \"$cmdpath\" in\n";
    for (const auto& [path, words] : table.wordsByCommand) {
        out << "        \"" << path << "\") words=\"" << words << "\" ;;\n";
    }
    out << "    esac\n"
        << "    COMPREPLY=($(compgen -W \"$words\" -- \"$cur\"))\n"
        << "}\n"
        << "complete -o default -F _tolvex_host tolvex-host\n";
    return out.str();
}

std::string ZshCompletion(const CLI::App& app) {
    const CompletionTable table = Completions(app);
    std::ostringstream out;
    out << "#compdef tolvex-host\n"
        << "# zsh completion for tolvex-host, written from its command line\n"
        << "local cmdpath=\"\" i\n"
        << "local -a candidates\n"
        << "for ((i = 2; i < CURRENT; i++)); do\n"
        << "    case \"$cmdpath ${words[i]}\" in\n"
        << "        (" << CommandPatterns(table) << ") cmdpath=\"$cmdpath ${words[i]}\" ;;\n"
        << "    esac\n"
        << "done\n"
        << "case \"${words[CURRENT-1]}\" in\n"
        << "    (" << OptionPattern(table) << ") _files; return ;;\n"
        << "esac\n"
        << "case \"$cmdpath\" in\n";
    for (const auto& [path, words] : table.wordsByCommand) {
        out << "    (\"" << path << "\") candidates=(" << words << ") ;;\n";
    }
    out << "esac\n"
        << "compadd -a candidates\n"
        << "_files\n";
    return out.str();
}

} // namespace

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
        {"man", ManPage}, {"bash", BashCompletion}, {"zsh", ZshCompletion}};
    const auto writer = writers.find(format);
    if (writer == writers.end()) {
        std::fprintf(stderr, "tolvex-host: --write-help takes man, bash or zsh, not '%s'\n",
                     format.c_str());
        return ExitUsage;
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << writer->second(app);
    file.close();
    return file ? ExitDone : Fail("cannot write " + path);
}
