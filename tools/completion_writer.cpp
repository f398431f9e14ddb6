// SPDX-License-Identifier: MIT
// The bash, zsh and fish completions of tolvex-host: the commands, each command's
// options, and the values an option takes (its words, such as the kinds, formats, screens
// and units systems, or a file), from the command line's own table.
#include <algorithm>
#include <sstream>

#include "help_writer.h"

namespace {

// Turns the program's command table into three shell scripts. BashCompletion, ZshCompletion and
// FishCompletion each take the table from CompletionCommands and print a script from it; no state
// is kept between calls. The bash and zsh scripts first rebuild the typed command path in cmdpath,
// then look at the word before the cursor, and only then offer what may follow the command. The
// fish script instead holds separate `complete` lines, each with a condition on the path. A path
// starts with a space, because the scripts build it by adding a space and a word to an empty text.
std::string Joined(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& word : words) {
        text += text.empty() ? word : " " + word;
    }
    return text;
}

// What may follow the command: its options and subcommands.
std::string FollowingWords(const CompletionCommand& command) {
    std::vector<std::string> words;
    for (const CompletionOption& option : command.options) {
        for (const std::string& name : option.names) {
            // Only names with two dashes are offered: an option named -f and --from adds just
            // --from.
            if (name.rfind("--", 0) == 0) {
                words.push_back(name);
            }
        }
    }
    words.insert(words.end(), command.subcommands.begin(), command.subcommands.end());
    return Joined(words);
}

// The case patterns of the command paths: " store"|" store set"|...
std::string CommandPatterns(const std::vector<CompletionCommand>& table) {
    std::vector<std::string> patterns;
    for (const CompletionCommand& command : table) {
        // The empty path is left out because the loop compares these patterns with "$cmdpath
        // word", which holds at least a space and so could never equal it.
        if (!command.path.empty()) {
            patterns.push_back("\"" + command.path + "\"");
        }
    }
    std::string text;
    for (const std::string& pattern : patterns) {
        text += text.empty() ? pattern : "|" + pattern;
    }
    return text;
}

// The options whose value is an object's name (`objectNames`), or else a file or any
// text: "--store|--from|...".
std::string ValueOptionPattern(const std::vector<CompletionCommand>& table, bool objectNames) {
    std::vector<std::string> names;
    for (const CompletionCommand& command : table) {
        for (const CompletionOption& option : command.options) {
            // Options with value words are left out in both modes. ForEachValueWords gives them
            // cases that also name the command, so one option can offer different words under
            // different commands.
            const bool wanted =
                option.takesValue && option.valueWords.empty() && option.objectName == objectNames;
            for (const std::string& name : option.names) {
                // The scripts test these names without looking at the command, so a name that
                // several commands share is needed once only.
                const bool listed = std::find(names.begin(), names.end(), name) != names.end();
                if (wanted && !listed) {
                    names.push_back(name);
                }
            }
        }
    }
    std::string pattern;
    for (const std::string& name : names) {
        pattern += pattern.empty() ? name : "|" + name;
    }
    return pattern;
}

// Calls `each(path, name, words)` for every option of a command that takes words.
template <typename Each>
void ForEachValueWords(const std::vector<CompletionCommand>& table, Each each) {
    for (const CompletionCommand& command : table) {
        for (const CompletionOption& option : command.options) {
            for (const std::string& name : option.names) {
                // An option with several names gives one call for each name, since the script
                // compares with the spelling that was typed.
                if (option.takesValue && !option.valueWords.empty()) {
                    each(command.path, name, Joined(option.valueWords));
                }
            }
        }
    }
}

// The shell loop's text that follows the command words typed so far into cmdpath.
std::string PathLoop(const std::vector<CompletionCommand>& table, const char* indent,
                     const char* openPattern) {
    // The path grows only when the longer path is a known command, so options and their values are
    // passed over. For "--store f store show" the loop tries " --store" and " f", which match
    // nothing, then takes " store" and " store show". WORDS stands for the shell's own array,
    // which the caller puts in with Replaced; `openPattern` is the "(" that the zsh script writes
    // before its patterns.
    std::ostringstream out;
    out << indent << "    case \"$cmdpath ${WORDS[i]}\" in\n"
        << indent << "        " << openPattern << CommandPatterns(table)
        << ") cmdpath=\"$cmdpath ${WORDS[i]}\" ;;\n"
        << indent << "    esac\n";
    return out.str();
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    // The search goes on behind the text just put in. Replacing WORDS by COMP_WORDS would
    // otherwise find the new WORDS again and never end. `from` must not be empty, as an empty text
    // is found at every place.
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// A text inside single quotes for fish, where \ and ' are escaped.
std::string FishQuoted(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) {
        // The backslash itself must be escaped too, or one at the end of the text would escape the
        // closing quote.
        if (c == '\\' || c == '\'') {
            quoted += '\\';
        }
        quoted += c;
    }
    return quoted + "'";
}

} // namespace

// The names function uses the `cur` of the function that calls it, which bash allows because a
// caller's locals are visible in the functions it calls. It only appends to COMPREPLY, so the
// caller must set that array first. Names are read a line at a time, so that spaces in them
// survive.
std::string BashCompletion(const CLI::App& app) {
    const std::vector<CompletionCommand> table = CompletionCommands(app);
    std::ostringstream out;
    out << "# bash completion for tolvex-host, written from its command line\n"
        << "# Adds the names of the objects that start with $cur, quoted for the shell, from\n"
        << "# the store the command line names with --store (else TOLVEX_STORE's).\n"
        << "_tolvex_host_names() {\n"
        << "    local i name store=()\n"
        << "    for ((i = 1; i < COMP_CWORD; i++)); do\n"
        << "        case \"${COMP_WORDS[i]}\" in\n"
        << "            --store) store=(--store \"${COMP_WORDS[i+1]}\") ;;\n"
        << "            --store=*) store=(\"${COMP_WORDS[i]}\") ;;\n"
        << "        esac\n"
        << "    done\n"
        << "    while IFS= read -r name; do\n"
        << "        [[ $name == \"$cur\"* ]] && COMPREPLY+=(\"$(printf '%q' \"$name\")\")\n"
        << "    done < <(\"${COMP_WORDS[0]}\" \"${store[@]}\" store names 2>/dev/null)\n"
        << "}\n"
        << "_tolvex_host() {\n"
        << "    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}\n"
        << "    local cmdpath=\"\" i words names\n"
        << "    for ((i = 1; i < COMP_CWORD; i++)); do\n"
        << Replaced(PathLoop(table, "    ", ""), "WORDS", "COMP_WORDS") << "    done\n"
        << "    case \"$cmdpath|$prev\" in\n";
    // These cases need both the command path and the option before the cursor, and they return, so
    // they must stand before the cases that look at the option alone.
    ForEachValueWords(
        table, [&out](const std::string& path, const std::string& name, const std::string& words) {
            out << "        \"" << path << "|" << name << "\") COMPREPLY=($(compgen -W \"" << words
                << "\" -- \"$cur\")); return ;;\n";
        });
    out << "    esac\n"
        << "    case \"$prev\" in\n"
        << "        " << ValueOptionPattern(table, true) << ")\n"
        << "            COMPREPLY=()\n"
        << "            _tolvex_host_names\n"
        << "            return ;;\n"
        << "        " << ValueOptionPattern(table, false) << ")\n"
        << "            COMPREPLY=($(compgen -f -- \"$cur\"))\n"
        << "            return ;;\n"
        << "    esac\n"
        << "    case \"$cmdpath\" in\n";
    // The top command has an empty path, so its case matches as long as no command word has been
    // typed.
    for (const CompletionCommand& command : table) {
        out << "        \"" << command.path << "\") words=\"" << FollowingWords(command) << "\""
            << (command.takesObjectName ? "; names=1" : "") << " ;;\n";
    }
    // The words are assigned before the names are appended; the other way round the assignment
    // would wipe the names out. A word that starts with "-" can only become an option here, so the
    // store is not asked for names then.
    out << "    esac\n"
        << "    COMPREPLY=($(compgen -W \"$words\" -- \"$cur\"))\n"
        << "    if [[ -n $names && $cur != -* ]]; then\n"
        << "        _tolvex_host_names\n"
        << "    fi\n"
        << "}\n"
        << "complete -o default -F _tolvex_host tolvex-host\n";
    return out.str();
}

// Follows the same steps as BashCompletion, but zsh arrays count from 1: words[1] is the program,
// and the loops start at 2. The part after the names function stands outside any function because
// zsh runs a #compdef file as the body of one, which is also why `local` and `return` work there.
std::string ZshCompletion(const CLI::App& app) {
    const std::vector<CompletionCommand> table = CompletionCommands(app);
    std::ostringstream out;
    out << "#compdef tolvex-host\n"
        << "# zsh completion for tolvex-host, written from its command line\n"
        << "# The names of the objects in the store the command line names with --store\n"
        << "# (else TOLVEX_STORE's).\n"
        << "_tolvex_host_names() {\n"
        << "    local i\n"
        << "    local -a store\n"
        << "    for ((i = 2; i < CURRENT; i++)); do\n"
        << "        [[ ${words[i]} == --store ]] && store=(--store ${words[i+1]})\n"
        << "    done\n"
        << "    compadd -- ${(f)\"$(${words[1]} $store store names 2>/dev/null)\"}\n"
        << "}\n"
        << "local cmdpath=\"\" i names\n"
        << "local -a candidates\n"
        << "for ((i = 2; i < CURRENT; i++)); do\n"
        << Replaced(PathLoop(table, "", "("), "WORDS", "words") << "done\n"
        << "case \"$cmdpath|${words[CURRENT-1]}\" in\n";
    ForEachValueWords(table, [&out](const std::string& path, const std::string& name,
                                    const std::string& words) {
        // The words are written bare, so each one becomes a candidate of its own.
        out << "    (\"" << path << "|" << name << "\") compadd -- " << words << "; return ;;\n";
    });
    out << "esac\n"
        << "case \"${words[CURRENT-1]}\" in\n"
        << "    (" << ValueOptionPattern(table, true) << ") _tolvex_host_names; return ;;\n"
        << "    (" << ValueOptionPattern(table, false) << ") _files; return ;;\n"
        << "esac\n"
        << "case \"$cmdpath\" in\n";
    for (const CompletionCommand& command : table) {
        out << "    (\"" << command.path << "\") candidates=(" << FollowingWords(command) << ")"
            << (command.takesObjectName ? "; names=1" : "") << " ;;\n";
    }
    // Here the candidates add up: words, then names if the command takes one, then files in every
    // case.
    out << "esac\n"
        << "compadd -a candidates\n"
        << "[[ -n $names && ${words[CURRENT]} != -* ]] && _tolvex_host_names\n"
        << "_files\n";
    return out.str();
}

// __tolvex_host_path rebuilds the path with the same rule as PathLoop, and compares the whole of
// it with its argument. A line for " store" is therefore no longer offered once " store show" has
// been typed.
std::string FishCompletion(const CLI::App& app) {
    const std::vector<CompletionCommand> table = CompletionCommands(app);
    std::ostringstream out;
    out << "# fish completion for tolvex-host, written from its command line\n"
        << "# True when the command words typed so far are $argv[1] (\" store show\").\n"
        << "function __tolvex_host_path\n"
        << "    set -l typed (commandline -opc)\n"
        << "    set -l cmdpath ''\n"
        << "    for word in $typed[2..-1]\n"
        << "        switch \"$cmdpath $word\"\n"
        << "            case";
    for (const CompletionCommand& command : table) {
        if (!command.path.empty()) {
            out << " " << FishQuoted(command.path);
        }
    }
    out << "\n"
        << "                set cmdpath \"$cmdpath $word\"\n"
        << "        end\n"
        << "    end\n"
        << "    test \"$cmdpath\" = \"$argv[1]\"\n"
        << "end\n"
        << "# The names of the objects in the store the command line names with --store\n"
        << "# (else TOLVEX_STORE's).\n"
        << "function __tolvex_host_names\n"
        << "    set -l typed (commandline -opc)\n"
        << "    set -l store\n"
        << "    for i in (seq (count $typed))\n"
        << "        if test \"$typed[$i]\" = --store\n"
        << "            set store --store $typed[(math $i + 1)]\n"
        << "        end\n"
        << "    end\n"
        << "    $typed[1] $store store names 2>/dev/null\n"
        << "end\n"
        << "complete -c tolvex-host -f\n";
    for (const CompletionCommand& command : table) {
        // The path is quoted twice, once as the argument of the function and once as part of the
        // condition: " store" becomes '__tolvex_host_path \' store\''.
        const std::string condition =
            "-n " + FishQuoted("__tolvex_host_path " + FishQuoted(command.path));
        if (!command.subcommands.empty()) {
            out << "complete -c tolvex-host " << condition << " -a "
                << FishQuoted(Joined(command.subcommands)) << "\n";
        }
        if (command.takesObjectName) {
            out << "complete -c tolvex-host " << condition << " -a '(__tolvex_host_names)'\n";
        }
        for (const CompletionOption& option : command.options) {
            out << "complete -c tolvex-host " << condition;
            for (const std::string& name : option.names) {
                // Fish wants the names without dashes: --store becomes "-l store" and -h becomes
                // "-s h".
                out << (name.rfind("--", 0) == 0 ? " -l " + name.substr(2)
                                                 : " -s " + name.substr(1));
            }
            // The script turns file names off for the whole program with -f. Options with names or
            // words keep it so with -x, which also demands a value; the last case turns files on
            // again with -F.
            if (option.objectName) {
                out << " -x -a '(__tolvex_host_names)'";
            } else if (option.takesValue && !option.valueWords.empty()) {
                out << " -x -a " << FishQuoted(Joined(option.valueWords));
            } else if (option.takesValue) {
                out << " -r -F";
            }
            if (!option.summary.empty()) {
                out << " -d " << FishQuoted(option.summary);
            }
            out << "\n";
        }
    }
    return out.str();
}
