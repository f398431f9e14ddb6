// SPDX-License-Identifier: MIT
// The manual page and the shell completions that the build writes from tolvex-host's own
// command line: every command that --help lists has its section in the manual page, with
// its help, and a place in the completions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/temp_store.h"

namespace {

// The subcommands that `tolvex-host WORDS... --help` lists.
std::vector<std::string> ListedSubcommands(const std::vector<std::string>& words) {
    std::vector<std::string> args = words;
    args.push_back("--help");
    const ProgramResult result = RunHostProgram(args);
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

} // namespace
