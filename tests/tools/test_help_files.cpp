// SPDX-License-Identifier: MIT
// The manual page and the shell completions that the build writes from tolvex-host's own
// command line: every command that --help lists has its section in the manual page, with
// its help, and a place in the completions; the help itself fits the width it is read at,
// and bad usage is told as GNU programs tell it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/temp_store.h"

namespace {

// The columns a line of help takes: one for each character (help is written in
// characters one column wide), none for a carriage return that a terminal adds.
std::size_t Columns(const std::string& line) {
    std::size_t columns = 0;
    for (const char c : line) {
        const bool continuation = (static_cast<unsigned char>(c) & 0xC0U) == 0x80U;
        columns += continuation || c == '\r' ? 0 : 1;
    }
    return columns;
}

const std::string ManualPage = TOLVEX_HELP_DIR "/tolvex-host.1";

// The manual page holds its sections in the order man pages keep, and a date.
TEST(ManualPage, HasEverySectionInOrderAndADate) {
    const std::string page = ReadFileBytes(ManualPage);
    std::size_t at = 0;
    for (const char* section : {"NAME", "SYNOPSIS", "DESCRIPTION", "COMMANDS", "OPTIONS",
                                "ENVIRONMENT", "EXIT STATUS", "FILES", "EXAMPLES", "SEE ALSO"}) {
        const std::size_t found = page.find(std::string("\n.SH ") + section + "\n", at);
        ASSERT_NE(found, std::string::npos) << section << " missing or out of order";
        at = found;
    }
    const std::string title = Lines(page).front();
    EXPECT_TRUE(
        std::regex_search(title, std::regex("^\\.TH TOLVEX-HOST 1 [0-9]{4}-[0-9]{2}-[0-9]{2} ")))
        << title;
}

// Every TOLVEX_ variable the program's sources read (an option's environment variable or
// a getenv), and NO_COLOR, is named in ENVIRONMENT.
TEST(ManualPage, NamesEveryEnvironmentVariableTheProgramReads) {
    const std::string page = ReadFileBytes(ManualPage);
    const std::size_t start = page.find("\n.SH ENVIRONMENT\n");
    ASSERT_NE(start, std::string::npos);
    const std::string environment = page.substr(start, page.find("\n.SH ", start + 1) - start);
    const std::regex read(R"re((getenv|envname)\("(TOLVEX_[A-Z_]+)"\))re");
    std::set<std::string> names{"NO_COLOR"};
    for (const char* folder : {"/src", "/tools"}) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(
                 TOLVEX_SOURCE_DIR + std::string(folder))) {
            if (entry.path().extension() != ".cpp") {
                continue;
            }
            const std::string text = ReadFileBytes(entry.path().string());
            for (auto match = std::sregex_iterator(text.begin(), text.end(), read);
                 match != std::sregex_iterator(); ++match) {
                names.insert((*match)[2]);
            }
        }
    }
    ASSERT_TRUE(names.count("TOLVEX_STORE")) << "the sources were not read";
    for (const std::string& name : names) {
        EXPECT_NE(environment.find(".B " + name + "\n"), std::string::npos) << name;
    }
}

// What the system's own tools make of the page: no warning from groff, a NAME line that
// lexgrog reads, and lines that fit 80 columns when man shows it at that width.
struct PageToolCase {
    const char* name;
    const char* program;
    std::vector<std::string> args; // the page follows them
    std::vector<std::pair<std::string, std::string>> environment;
    const char* outHas; // standard output holds this
    bool showsThePage;  // standard output is the page as shown: each line fits 80 columns
};

class ManualPageTool : public ::testing::TestWithParam<PageToolCase> {};

TEST_P(ManualPageTool, AcceptsThePage) {
    const PageToolCase& c = GetParam();
    std::vector<std::string> args = c.args;
    args.push_back(ManualPage);
    const ProgramResult result = RunProgram(c.program, args, c.environment);
    if (result.exitCode == 127) {
        GTEST_SKIP() << c.program << " is not installed";
    }
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_NE(result.out.find(c.outHas), std::string::npos) << result.out;
    for (const std::string& line :
         c.showsThePage ? Lines(result.out) : std::vector<std::string>{}) {
        EXPECT_LE(Columns(line), 80U) << line;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Tools, ManualPageTool,
    ::testing::Values(
        PageToolCase{"Groff", "groff", {"-ww", "-z", "-man"}, {}, "", false},
        PageToolCase{"Lexgrog", "lexgrog", {}, {}, "\"tolvex-host - manage a Tolvex", false},
        PageToolCase{
            "Man", "man", {"-l"}, {{"MANWIDTH", "80"}, {"MANPAGER", "cat"}}, "ENVIRONMENT", true},
        PageToolCase{"MandocLint", "mandoc", {"-Tlint", "-Wwarning"}, {}, "", false}),
    [](const auto& info) { return std::string(info.param.name); });

// A command line typed so far, and the words a completion offers for its last word.
struct CompletionCase {
    const char* name;
    const char* typed; // ends with a blank when a new word is started
    std::vector<std::string> offered;
};

// The words of a line, a last empty word when it ends with a blank.
std::vector<std::string> TypedWords(const std::string& typed) {
    std::vector<std::string> words;
    std::string word;
    for (const char c : typed) {
        if (c == ' ') {
            words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    words.push_back(word);
    return words;
}

std::vector<std::string> Sorted(std::vector<std::string> words) {
    std::sort(words.begin(), words.end());
    return words;
}

class Completion : public ::testing::TestWithParam<CompletionCase> {};

// The bash completion, as bash runs it.
TEST_P(Completion, BashOffersTheWords) {
    const std::vector<std::string> words = TypedWords(GetParam().typed);
    std::string array;
    for (const std::string& word : words) {
        array += " '" + word + "'";
    }
    const std::string script = std::string("source ") + TOLVEX_HELP_DIR +
                               "/tolvex-host.bash; COMP_WORDS=(" + array +
                               "); COMP_CWORD=" + std::to_string(words.size() - 1) +
                               "; _tolvex_host; printf '%s\\n' \"${COMPREPLY[@]}\"";
    const ProgramResult result = RunProgram("bash", {"-c", script});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(Sorted(Lines(result.out)), Sorted(GetParam().offered)) << result.out;
}

// The fish completion, as fish runs it, where fish is installed.
TEST_P(Completion, FishOffersTheWords) {
    if (RunProgram("fish", {"-c", "true"}).exitCode != 0) {
        GTEST_SKIP() << "fish is not installed";
    }
    const std::string script = std::string("source ") + TOLVEX_HELP_DIR +
                               "/tolvex-host.fish; complete -C '" + GetParam().typed + "'";
    const ProgramResult result = RunProgram("fish", {"-c", script});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    std::vector<std::string> offered;
    for (const std::string& line : Lines(result.out)) {
        offered.push_back(line.substr(0, line.find('\t')));
    }
    EXPECT_EQ(Sorted(offered), Sorted(GetParam().offered)) << result.out;
}

INSTANTIATE_TEST_SUITE_P(
    Typed, Completion,
    ::testing::Values(
        CompletionCase{"Command", "tolvex-host crit", {"criteria"}},
        CompletionCase{"Subcommand", "tolvex-host store sh", {"show"}},
        CompletionCase{"AfterGlobalOption", "tolvex-host --store plant.db store se", {"set"}},
        CompletionCase{"Option", "tolvex-host criteria show V-101 --ki", {"--kind"}},
        CompletionCase{
            "Kinds", "tolvex-host criteria show V-101 --kind ", {"pressure", "temperature"}},
        CompletionCase{
            "CriteriaFormats", "tolvex-host criteria set V-101 --format ", {"text", "json"}},
        CompletionCase{
            "StoreShowFormats", "tolvex-host store show V-101 --format ", {"tsv", "json"}},
        CompletionCase{"Screens", "tolvex-host open pressure --screen t", {"terminal"}},
        CompletionCase{
            "UnitsSystems", "tolvex-host design-value V-101 --units ", {"english", "metric"}},
        CompletionCase{"UnitsOfOpen", "tolvex-host open temperature --units m", {"metric"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Help read where standard output is no terminal and COLUMNS says nothing: 80 columns.
const std::vector<std::pair<std::string, std::string>> NoWidthGiven = {{"COLUMNS", ""}};

// The subcommands that `tolvex-host WORDS... --help` lists.
std::vector<std::string> ListedSubcommands(const std::vector<std::string>& words) {
    std::vector<std::string> args = words;
    args.push_back("--help");
    const ProgramResult result = RunHostProgram(args, NoWidthGiven);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    std::vector<std::string> names;
    bool inList = false;
    for (const std::string& line : Lines(result.out)) {
        if (line == "Subcommands:") {
            inList = true;
        } else if (inList && line.rfind("  ", 0) == 0 && line.size() > 2 && line[2] != ' ') {
            names.push_back(line.substr(2, line.find(' ', 2) - 2));
        } else if (line.empty()) {
            inList = false;
        }
    }
    return names;
}

// Every command path under `words`, depth first.
void CollectCommands(const std::vector<std::string>& words,
                     std::vector<std::vector<std::string>>* commands) {
    for (const std::string& name : ListedSubcommands(words)) {
        std::vector<std::string> path = words;
        path.push_back(name);
        commands->push_back(path);
        CollectCommands(path, commands);
    }
}

std::string Joined(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& word : words) {
        text += text.empty() ? word : " " + word;
    }
    return text;
}

TEST(HelpFiles, ListEveryCommandThatHelpLists) {
    std::vector<std::vector<std::string>> commands;
    CollectCommands({}, &commands);
    ASSERT_GT(commands.size(), 10U);
    const std::string page = ReadFileBytes(TOLVEX_HELP_DIR "/tolvex-host.1");
    const std::string bash = ReadFileBytes(TOLVEX_HELP_DIR "/tolvex-host.bash");
    const std::string zsh = ReadFileBytes(TOLVEX_HELP_DIR "/_tolvex-host");
    ASSERT_EQ(page.rfind(".TH TOLVEX-HOST 1", 0), 0U) << page.substr(0, 200);
    for (const std::vector<std::string>& command : commands) {
        const std::string words = Joined(command);
        EXPECT_NE(page.find("\n.SS tolvex-host " + words + "\n"), std::string::npos) << words;
        EXPECT_NE(page.find("Usage: tolvex-host " + words + " "), std::string::npos) << words;
        EXPECT_NE(bash.find("\" " + words + "\")"), std::string::npos) << words;
        EXPECT_NE(zsh.find("(\" " + words + "\")"), std::string::npos) << words;
    }
    EXPECT_NE(page.find("TOLVEX_STORE"), std::string::npos);
}

// The bash completion offers the commands and a command's options, as bash itself runs it.
TEST(HelpFiles, BashCompletionOffersCommandsAndOptions) {
    const std::string script = std::string("source ") + TOLVEX_HELP_DIR +
                               "/tolvex-host.bash; "
                               "COMP_WORDS=(tolvex-host crit); COMP_CWORD=1; _tolvex_host; "
                               "echo \"${COMPREPLY[*]}\"; "
                               "COMP_WORDS=(tolvex-host criteria show V-101 --ki); COMP_CWORD=4; "
                               "_tolvex_host; echo \"${COMPREPLY[*]}\"";
    const ProgramResult result = RunProgram("bash", {"-c", script});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, "criteria\n--kind\n");
}

// Where help is read, and the width it must fit.
struct WidthCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> environment;
    // On a terminal of this many columns (under `script`), or 0 for a pipe.
    int terminalColumns;
    std::size_t width;
};

class HelpWidth : public ::testing::TestWithParam<WidthCase> {
protected:
    ProgramResult Help(const std::vector<std::string>& words) {
        const WidthCase& c = GetParam();
        std::vector<std::string> args = words;
        args.push_back("--help");
        if (c.terminalColumns == 0) {
            return RunHostProgram(args, c.environment);
        }
        std::string command = "stty cols " + std::to_string(c.terminalColumns) + " && " +
                              std::string(TOLVEX_HOST_PROGRAM);
        for (const std::string& arg : args) {
            command += " '" + arg + "'";
        }
        return RunProgram("script", {"-qec", command, "/dev/null"}, c.environment);
    }
};

// Every help, the top one and each command's, fits the width, and a width above 80 is
// used: some description runs past column 80 instead of breaking there.
TEST_P(HelpWidth, EveryHelpFitsTheWidthAndUsesIt) {
    std::vector<std::vector<std::string>> commands{{}};
    CollectCommands({}, &commands);
    std::size_t widest = 0;
    for (const std::vector<std::string>& command : commands) {
        const ProgramResult result = Help(command);
        ASSERT_EQ(result.exitCode, 0) << Joined(command) << ": " << result.err;
        for (const std::string& line : Lines(result.out)) {
            EXPECT_LE(Columns(line), GetParam().width) << Joined(command) << ": " << line;
            widest = std::max(widest, Columns(line));
        }
    }
    EXPECT_GT(widest, GetParam().width - 10) << "the help does not use the width";
}

INSTANTIATE_TEST_SUITE_P(
    Widths, HelpWidth,
    ::testing::Values(WidthCase{"PipeWithoutColumns", {{"COLUMNS", ""}}, 0, 80},
                      WidthCase{"PipeWithBadColumns", {{"COLUMNS", "wide"}}, 0, 80},
                      WidthCase{"PipeWithColumns120", {{"COLUMNS", "120"}}, 0, 120},
                      WidthCase{"PipeWithColumns60", {{"COLUMNS", "60"}}, 0, 60},
                      WidthCase{"Terminal132OverColumns", {{"COLUMNS", "70"}}, 132, 132},
                      WidthCase{"Terminal80", {{"COLUMNS", "200"}}, 80, 80}),
    [](const auto& info) { return std::string(info.param.name); });

// Bad usage, as GNU programs give it: one line saying what is wrong, the usage line of the
// command concerned and where its help is; never the whole help, and nothing on standard
// output. A word that names no command is bad usage even with --help.
struct UsageCase {
    const char* name;
    std::vector<std::string> args;
    const char* what;    // the first line holds this
    const char* command; // the command whose usage and help are named
};

class UsageError : public ::testing::TestWithParam<UsageCase> {};

TEST_P(UsageError, IsOneLineTheUsageAndWhereHelpIs) {
    const UsageCase& c = GetParam();
    const ProgramResult result = RunHostProgram(c.args, NoWidthGiven);
    EXPECT_EQ(result.exitCode, 2) << result.err;
    EXPECT_EQ(result.out, "");
    const std::vector<std::string> lines = Lines(result.err);
    ASSERT_EQ(lines.size(), 3U) << result.err;
    EXPECT_EQ(lines[0].rfind("tolvex-host: ", 0), 0U) << result.err;
    EXPECT_NE(lines[0].find(c.what), std::string::npos) << result.err;
    EXPECT_EQ(lines[1].rfind(std::string("Usage: ") + c.command + " ", 0), 0U) << result.err;
    EXPECT_EQ(lines[2], std::string("Try '") + c.command + " --help' for more information.");
}

INSTANTIATE_TEST_SUITE_P(
    Commands, UsageError,
    ::testing::Values(
        UsageCase{"UnknownCommandWithHelp",
                  {"nosuchcommand", "--help"},
                  "unknown command 'nosuchcommand'",
                  "tolvex-host"},
        UsageCase{"UnknownStoreCommandWithHelp",
                  {"store", "drop", "--help"},
                  "unknown command 'drop'",
                  "tolvex-host store"},
        UsageCase{"UnknownCommand", {"nosuchcommand"}, "unknown command", "tolvex-host"},
        UsageCase{"NoCommand", {}, "A subcommand is required", "tolvex-host"},
        UsageCase{"UnknownOption", {"--colour"}, "--colour", "tolvex-host"},
        UsageCase{"MissingName", {"store", "show"}, "NAME is required", "tolvex-host store show"},
        UsageCase{"BadKind",
                  {"criteria", "show", "V-101", "--kind", "heat"},
                  "heat",
                  "tolvex-host criteria show"},
        UsageCase{"BadValue",
                  {"design-value", "V-101", "--kind", "pressure", "--value", "nan"},
                  "not an operating value",
                  "tolvex-host design-value"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
