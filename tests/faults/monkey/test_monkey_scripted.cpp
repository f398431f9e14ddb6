// SPDX-License-Identifier: MIT
// The scripted monkey: for the run's time, random scripts of the scripted user's actions
// (good ones, with texts nobody would enter, and now and then one bad line) run through
// `tolvex-host open ... --script -` on every kind of dialog. A script with a bad line must
// end with exit code 2 and store nothing; any other must end with 0; and the store must be
// sound afterwards, each object as it was or as a stored OK left it.
#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <vector>

#include "support/monkey_run.h"
#include "support/run_program.h"
#include "support/temp_store.h"

namespace {

// The dialogs a script may open, as the arguments after `open`, and the object whose
// criteria each may store.
struct MonkeyDialog {
    std::vector<std::string> args;
    std::vector<MonkeyObject> stores;
};

const std::vector<MonkeyDialog> Dialogs = {
    {{"pressure", "--object", "V-101"}, {{"V-101"}}},
    {{"temperature", "--object", "V-101"}, {{"V-101"}}},
    {{"pressure", "--object", "V-102"}, {{"V-102"}}},
    {{"temperature", "--object", "Area 100"}, {{"Area 100"}}},
    {{"pressure", "--object", "Plant", "--scope", "Global"}, {{"Plant", "Global"}}},
    {{"pressure", "--object", "Design Criteria"}, {{"Design Criteria"}}},
    {{"pressure-old", "--user", "1"}, {{"Design Criteria"}}},
    {{"legacy", "--object", "V-102"}, {{"V-102"}}},
    {{"test"}, {{"Design Criteria"}}},
    {{"test-delete"}, {}},
};

const std::vector<std::string> UnitsChoices = {"english", "metric", "0", "1", "7"};
const std::vector<std::string> Buttons = {"OK", "Cancel", "Reset", "Print", "Add",   "Delete",
                                          "1",  "2",      "3",     "1003",  "999999"};

// Lines that no script may hold: each stops the run with exit code 2.
const std::vector<std::string> BadLines = {
    "clik OK",
    "edit x 1 5",
    "edit 1 1",
    "edit -1 1 5",
    "start 1",
    "spin 1 1 sideways",
    "spin 1 1",
    "click Frobnicate",
    "click 99999999999",
    "set abc 5",
    "set 4294967296 5",
    "escape now",
    "dump all",
    "edit 1 1 \"abc",
    "edit 1 1 \"a\\q\"",
    "edit 1 1 \"a\"b",
    std::string("edit 1 1 a\0b", 12),
    "type",
};

// A text argument as a script writes it: quoted (with \" and \\) when it must be, or
// now and then for no reason; else the rest of the line.
std::string TextArgument(MonkeyRun& monkey, const std::string& text) {
    const bool plain =
        !text.empty() && text.front() != '"' && text.front() != '#' && text.front() != ' ' &&
        text.back() != '\r' && text.front() != '\t' && text.back() != ' ' && text.back() != '\t' &&
        text.find(" #") == std::string::npos && text.find("\t#") == std::string::npos &&
        text.find('\n') == std::string::npos;
    if (plain && monkey.Chance(0.7)) {
        return text;
    }
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            quoted += '\\';
        }
        quoted += c;
    }
    return quoted + "\"";
}

std::string Cell(MonkeyRun& monkey) {
    return std::to_string(monkey.Between(0, 6)) + " " + std::to_string(monkey.Between(0, 5));
}

std::string GoodLine(MonkeyRun& monkey) {
    switch (monkey.Below(11)) {
    case 0:
        return "edit " + Cell(monkey) + " " + TextArgument(monkey, monkey.Text());
    case 1:
    case 2:
        // A number a user would enter, into a data cell.
        return "edit " + std::to_string(monkey.Between(1, 5)) + " " +
               std::to_string(monkey.Between(1, 4)) + " " + std::to_string(monkey.Between(0, 500));
    case 3:
        return "type " + TextArgument(monkey, monkey.Text());
    case 4:
        return "start " + Cell(monkey);
    case 5:
        return "spin " + Cell(monkey) + (monkey.Chance(0.5) ? " up" : " down");
    case 6:
        return "escape";
    case 7:
        return "click " + monkey.Pick(Buttons);
    case 8:
        return "set " + std::to_string(monkey.Chance(0.7) ? 1003 : monkey.Between(0, 2000)) + " " +
               TextArgument(monkey, monkey.Text());
    case 9:
        return "dump";
    default:
        return monkey.Chance(0.5) ? "" : "# " + monkey.Pick(Buttons);
    }
}

struct Script {
    std::string text;
    bool bad = false;
};

Script RandomScript(MonkeyRun& monkey) {
    Script script;
    const int lines = monkey.Between(1, 25);
    const int badAt = monkey.Chance(0.25) ? monkey.Between(0, lines - 1) : -1;
    for (int i = 0; i < lines; ++i) {
        script.text += (i == badAt ? monkey.Pick(BadLines) : GoodLine(monkey)) + "\n";
    }
    if (monkey.Chance(0.5)) {
        script.text += "click OK\n";
    }
    script.bad = badAt >= 0;
    return script;
}

std::string Shortened(const std::string& text) {
    return text.size() <= 3000
               ? text
               : text.substr(0, 3000) + "... (" + std::to_string(text.size()) + " bytes)";
}

TEST(ScriptedMonkey, ScriptsEndWellAndTheStoreStaysSound) {
    MonkeyRun monkey;
    TempStore scratch;
    const std::string store = scratch.dir() + "/plant.db";
    ASSERT_EQ(RunHostProgram({"--store", store, "store", "demo"}).exitCode, 0);
    const std::vector<MonkeyObject> objects = {
        {"V-101"}, {"V-102"}, {"Area 100"}, {"Design Criteria"}, {"Plant", "Global"}};

    int scripts = 0;
    std::size_t stored = 0;
    while (monkey.TimeLeft() && !HasFailure()) {
        const Script script = RandomScript(monkey);
        std::vector<std::string> args = {"--store", store, "--print-dir", scratch.dir(), "open"};
        const MonkeyDialog& dialog = monkey.Pick(Dialogs);
        args.insert(args.end(), dialog.args.begin(), dialog.args.end());
        const bool takesUnits =
            dialog.args.front() != "test" && dialog.args.front() != "test-delete";
        if (takesUnits && monkey.Chance(0.5)) {
            args.insert(args.end(), {"--units", monkey.Pick(UnitsChoices)});
        }
        args.insert(args.end(), {"--script", "-"});
        const MonkeyStoreOutcome beforeScript(store, script.bad ? objects : dialog.stores);
        const ProgramResult run = RunHostProgram(args, {}, script.text);
        ++scripts;
        monkey.Count();
        const std::string what = "script " + std::to_string(scripts) + " on '" +
                                 dialog.args.front() + "' (seed " + std::to_string(monkey.Seed()) +
                                 ")";
        EXPECT_EQ(run.exitCode, script.bad ? 2 : 0)
            << what << "\n"
            << Shortened(script.text) << "\nstandard error: " << Shortened(run.err);
        if (script.bad) {
            EXPECT_TRUE(beforeScript.Unchanged()) << what << " ended with exit code 2 but stored\n"
                                                  << Shortened(script.text);
        } else {
            stored += beforeScript.Check("after " + what);
        }
    }
    const ProgramResult check = RunHostProgram({"--store", store, "store", "check"});
    EXPECT_EQ(check.exitCode, 0) << "at the end: the store is not sound: " << check.err;
    std::cout << "scripted monkey: " << monkey.Events() << " scripts in "
              << monkey.Duration().count() << " s, " << stored << " of them stored" << std::endl;
}

} // namespace
