// SPDX-License-Identifier: MIT
// The store commands of tolvex-host, run as a child process: their outputs, and exit
// codes 0 (done), 1 (failure, one line on standard error) and 2 (bad usage, with the
// usage).
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/temp_store.h"

namespace {

using Environment = std::vector<std::pair<std::string, std::string>>;

bool HasLine(const std::string& text, const std::string& line) {
    const std::vector<std::string> lines = Lines(text);
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// A folder with a store (Plant@Global holding "p" = "1"; V-101 inheriting from it) that
// only the program has open.
class HostProgram : public ::testing::Test {
protected:
    void SetUp() override {
        temp.AddObject("Plant", "Global");
        temp.AddObject("V-101", DefaultScope, "Plant", "Global");
        temp.SetText("Plant", "p", "1", "Global");
        KvStore_Close();
    }

    // Runs the program with --store naming the store, before `args`.
    ProgramResult Run(const std::vector<std::string>& args, const Environment& env = {}) {
        std::vector<std::string> full{"--store", temp.path()};
        full.insert(full.end(), args.begin(), args.end());
        return RunHostProgram(full, env);
    }

    // Runs the program and expects it to succeed, quietly on standard error.
    std::string RunOk(const std::vector<std::string>& args) {
        const ProgramResult result = Run(args);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(result.err, "");
        return result.out;
    }

    std::string ShowTsv(const std::string& name, const std::vector<std::string>& more = {}) {
        std::vector<std::string> args{"store", "show", name, "--format", "tsv"};
        args.insert(args.end(), more.begin(), more.end());
        return RunOk(args);
    }

    std::string Path(const std::string& name) const { return temp.dir() + "/" + name; }

    TempStore temp;
};

// ---- exit codes and messages, as a table -------------------------------------------------

struct CommandCase {
    const char* label;
    std::vector<std::string> args; // "{store}" and "{dir}" stand for the fixture's paths
    Environment env;
    int exitCode;
    const char* outHas; // a text standard output holds; "" for any
    const char* errHas; // a text standard error holds; "" for any
};

class CommandOutcome : public HostProgram, public ::testing::WithParamInterface<CommandCase> {
protected:
    std::string Fill(const std::string& text) const {
        std::string filled = text;
        for (const auto& [mark, value] :
             {std::pair<std::string, std::string>{"{store}", temp.path()}, {"{dir}", temp.dir()}}) {
            for (std::size_t at = filled.find(mark); at != std::string::npos;
                 at = filled.find(mark)) {
                filled.replace(at, mark.size(), value);
            }
        }
        return filled;
    }
};

TEST_P(CommandOutcome, GivesItsExitCodeAndSaysWhy) {
    const CommandCase& c = GetParam();
    WriteFileBytes(Path("notes.txt"), "not a store\n");
    std::vector<std::string> args;
    for (const std::string& arg : c.args) {
        args.push_back(Fill(arg));
    }
    Environment env;
    for (const auto& [name, value] : c.env) {
        env.emplace_back(name, Fill(value));
    }
    const ProgramResult result = RunHostProgram(args, env);
    EXPECT_EQ(result.exitCode, c.exitCode) << result.out << result.err;
    EXPECT_NE(result.out.find(Fill(c.outHas)), std::string::npos) << result.out;
    EXPECT_NE(result.err.find(Fill(c.errHas)), std::string::npos) << result.err;
    if (c.exitCode == 1) {
        // One line that says what went wrong.
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
        EXPECT_EQ(result.err.rfind("tolvex-host: ", 0), 0U) << result.err;
    }
    if (c.exitCode == 2) {
        EXPECT_EQ(result.err.rfind("tolvex-host: ", 0), 0U) << result.err;
        EXPECT_NE(result.err.find("Usage: "), std::string::npos) << result.err;
    }
}

const std::vector<std::string> Show{"--store", "{store}", "store", "show", "V-101"};

std::vector<std::string> With(std::vector<std::string> args, const std::vector<std::string>& more) {
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

INSTANTIATE_TEST_SUITE_P(
    Commands, CommandOutcome,
    ::testing::Values(
        CommandCase{"noArguments", {}, {}, 2, "", "A subcommand is required"},
        CommandCase{"help", {"--help"}, {}, 0, "--store FILE", ""},
        CommandCase{"storeHelp", {"store", "--help"}, {}, 0, "project", ""},
        CommandCase{"showHelp", {"store", "show", "--help"}, {}, 0, "inherited:NAME@SCOPE", ""},
        CommandCase{"showHelpEscapes", {"store", "show", "--help"}, {}, 0, "\\t, \\n", ""},
        CommandCase{"demoHelp", {"store", "demo", "--help"}, {}, 0, "empty store", ""},
        CommandCase{"setHelp", {"store", "set", "--help"}, {}, 0, "--units", ""},
        CommandCase{"checkHelp", {"store", "check", "--help"}, {}, 0, "every page", ""},
        CommandCase{"checkSound",
                    {"--store", "{store}", "store", "check"},
                    {},
                    0,
                    "{store} is sound\n",
                    ""},
        CommandCase{"checkNotAStore",
                    {"--store", "{dir}/notes.txt", "store", "check"},
                    {},
                    1,
                    "",
                    "is not a Tolvex store"},
        CommandCase{"checkMissing",
                    {"--store", "{dir}/missing.db", "store", "check"},
                    {},
                    1,
                    "",
                    "cannot open store {dir}/missing.db"},
        // A server that is not there: said in one line, the password masked.
        CommandCase{"checkServer",
                    {"--store", "postgresql://eng:s3cret@127.0.0.1:1/plant", "store", "check"},
                    {},
                    1,
                    "",
                    "tolvex-host: cannot connect to the store server "
                    "postgresql://eng:***@127.0.0.1:1/plant"},
        CommandCase{
            "storeAlone", {"--store", "{store}", "store"}, {}, 2, "", "A subcommand is required"},
        CommandCase{"unknownCommand",
                    {"--store", "{store}", "stor"},
                    {},
                    2,
                    "",
                    "tolvex-host: unknown command 'stor'; the commands of tolvex-host are: "
                    "store open criteria design-value history\n"},
        CommandCase{"unknownStoreCommand",
                    {"--store", "{store}", "store", "drop"},
                    {},
                    2,
                    "",
                    "unknown command 'drop'; the commands of tolvex-host store are: init demo "
                    "add set unset show project generate check names\n"},
        CommandCase{"usageOfTheCommandConcerned",
                    {"--store", "{store}", "store", "show"},
                    {},
                    2,
                    "",
                    "Usage: tolvex-host store show [OPTIONS] NAME"},
        CommandCase{"noStoreGiven",
                    {"store", "show", "V-101"},
                    {},
                    1,
                    "",
                    "tolvex-host: no store given; pass --store FILE or set TOLVEX_STORE\n"},
        CommandCase{"storeFromEnvironment",
                    {"store", "show", "V-101", "--format", "tsv"},
                    {{"TOLVEX_STORE", "{store}"}},
                    0,
                    "p\t1\t\tinherited:Plant@Global\n",
                    ""},
        CommandCase{"flagBeforeEnvironment",
                    With(Show, {"--format", "tsv"}),
                    {{"TOLVEX_STORE", "{dir}/missing.db"}},
                    0,
                    "p\t1\t\tinherited:Plant@Global\n",
                    ""},
        CommandCase{"globalOptionAfterCommand",
                    {"store", "show", "V-101", "--store", "{store}"},
                    {},
                    2,
                    "",
                    "--store"},
        CommandCase{"unknownFormat", With(Show, {"--format", "csv"}), {}, 2, "", "csv"},
        CommandCase{"userNegative", With(Show, {"--user", "-1"}), {}, 2, "", "--user"},
        CommandCase{"userNotANumber", With(Show, {"--user", "abc"}), {}, 2, "", "--user"},
        CommandCase{"userFraction", With(Show, {"--user", "1.5"}), {}, 2, "", "--user"},
        CommandCase{"userTooLarge",
                    With(Show, {"--user", "99999999999999999999999"}),
                    {},
                    2,
                    "",
                    "is not a user instance"},
        CommandCase{"showMissingObject",
                    {"--store", "{store}", "store", "show", "V-404"},
                    {},
                    1,
                    "",
                    "V-404@Design Criteria (user 1) is not stored in {store}"},
        CommandCase{"showOtherUser", With(Show, {"--user", "2"}), {}, 1, "", "(user 2)"},
        CommandCase{"setUnitsNotANumber",
                    {"--store", "{store}", "store", "set", "V-101", "x", "abc", "--units", "PSIG"},
                    {},
                    2,
                    "",
                    "\"abc\" is not a number"},
        CommandCase{
            "setUnitsPartNumber",
            {"--store", "{store}", "store", "set", "V-101", "x", "12abc", "--units", "PSIG"},
            {},
            2,
            "",
            "is not a number"},
        CommandCase{"setWithoutValue",
                    {"--store", "{store}", "store", "set", "V-101", "x"},
                    {},
                    2,
                    "",
                    "VALUE"},
        CommandCase{"setMissingObject",
                    {"--store", "{store}", "store", "set", "V-404", "x", "1"},
                    {},
                    1,
                    "",
                    "no object V-404@Design Criteria (user 1) in {store}; add it with 'store "
                    "add'\n"},
        CommandCase{"unsetMissingObject",
                    {"--store", "{store}", "store", "unset", "V-404", "x"},
                    {},
                    1,
                    "",
                    "no object V-404"},
        CommandCase{"addDuplicate",
                    {"--store", "{store}", "store", "add", "V-101"},
                    {},
                    1,
                    "",
                    "tolvex-host: V-101@Design Criteria (user 1) exists already\n"},
        CommandCase{"addMissingParent",
                    {"--store", "{store}", "store", "add", "V-102", "--parent", "Plant"},
                    {},
                    1,
                    "",
                    "the parent Plant@Design Criteria (user 1) is not stored"},
        CommandCase{"parentScopeWithoutParent",
                    {"--store", "{store}", "store", "add", "V-102", "--parent-scope", "Global"},
                    {},
                    2,
                    "",
                    "--parent"},
        CommandCase{"initExistingFile",
                    {"--store", "{store}", "store", "init"},
                    {},
                    1,
                    "",
                    "{store} exists already"},
        CommandCase{"initMissingFolder",
                    {"--store", "{dir}/no/such.db", "store", "init"},
                    {},
                    1,
                    "",
                    "No such file or directory"},
        CommandCase{"notAStore",
                    {"--store", "{dir}/notes.txt", "store", "show", "V-101"},
                    {},
                    1,
                    "",
                    "{dir}/notes.txt is not a Tolvex store"},
        CommandCase{"missingStoreFile",
                    {"--store", "{dir}/missing.db", "store", "show", "V-101"},
                    {},
                    1,
                    "",
                    "cannot open store {dir}/missing.db: No such file or directory; make a "
                    "store with 'store init' or 'store demo'"},
        CommandCase{"demoOnStoreWithObjects",
                    {"--store", "{store}", "store", "demo"},
                    {},
                    1,
                    "",
                    "holds objects already"},
        CommandCase{"demoOnNotAStore",
                    {"--store", "{dir}/notes.txt", "store", "demo"},
                    {},
                    1,
                    "",
                    "is not a Tolvex store"},
        CommandCase{"unknownLocaleFlag",
                    {"--store", "{store}", "--locale", "zz_ZZ", "store", "show", "V-101"},
                    {},
                    1,
                    "",
                    "zz_ZZ"},
        CommandCase{"unknownLocaleEnvironment",
                    With(Show, {}),
                    {{"TOLVEX_LOCALE", "zz_ZZ"}},
                    1,
                    "",
                    "zz_ZZ"},
        CommandCase{"knownLocale",
                    {"--locale", "de_DE", "--store", "{store}", "store", "show", "V-101"},
                    {},
                    0,
                    "inherited:Plant@Global",
                    ""},
        CommandCase{"projectWithoutScenario",
                    {"--store", "{store}", "store", "project", "P1"},
                    {},
                    2,
                    "",
                    "SCENARIO"}),
    [](const ::testing::TestParamInfo<CommandCase>& info) {
        return std::string(info.param.label);
    });

// ---- the demo project -----------------------------------------------------------------------

class DemoStore : public HostProgram {
protected:
    void SetUp() override {
        demo = Path("demo.db");
        const ProgramResult made = RunHostProgram({"--store", demo, "store", "demo"});
        ASSERT_EQ(made.exitCode, 0) << made.err;
        EXPECT_EQ(made.err, "");
    }

    std::string ShowDemo(const std::string& name, const std::string& scope = DefaultScope) {
        const ProgramResult shown = RunHostProgram(
            {"--store", demo, "store", "show", name, "--scope", scope, "--format", "tsv"});
        EXPECT_EQ(shown.exitCode, 0) << shown.err;
        return shown.out;
    }

    std::string demo;
};

TEST_F(DemoStore, VesselShowsItsOwnRangesAndInheritsTheRest) {
    const std::string shown = ShowDemo("V-101");
    for (const char* line : {
             "DESIGN PRESSURE LOWER LIMIT RANGE 1\t0.000000\t\town",
             "DESIGN PRESSURE UPPER LIMIT RANGE 1\t75.000000\t\town",
             "DESIGN PRESSURE LOWER LIMIT RANGE 2\t75.000000\t\town",
             "DESIGN PRESSURE UPPER LIMIT RANGE 2\t150.000000\t\town",
             "DESIGN PRESSURE PARAMETER A RANGE 2\t8.000000\t\town",
             "DESIGN PRESSURE LOWER LIMIT RANGE 3\t150.000000\t\tinherited:Plant@Global",
             "DESIGN PRESSURE UPPER LIMIT RANGE 5\t\t\tinherited:Plant@Global",
             "Number of Design Pressure Ranges\t5\t\tinherited:Plant@Global",
             "Design Pressure Base Units\tPSIA\t\tinherited:Plant@Global",
             "Number of Design Temperature Ranges\t5\t\tinherited:Plant@Global",
             "Design Temperature Base Units\tDEG F\t\tinherited:Plant@Global",
         }) {
        EXPECT_TRUE(HasLine(shown, line)) << line << "\n" << shown;
    }
    const std::vector<std::string> lines = Lines(shown);
    // Count, base units and twenty per-range attributes of each kind.
    EXPECT_EQ(lines.size(), 44U) << shown;
    EXPECT_TRUE(std::is_sorted(lines.begin(), lines.end()));
    for (const std::string& line : lines) {
        EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 3) << line;
    }
}

TEST_F(DemoStore, ObjectsInheritAsDescribed) {
    struct Expected {
        const char* name;
        const char* scope;
        const char* line;
    };
    const Expected expected[] = {
        {"Plant", "Global", "DESIGN PRESSURE LOWER LIMIT RANGE 3\t150.000000\t\town"},
        {"Plant", "Global", "DESIGN TEMPERATURE UPPER LIMIT RANGE 5\t\t\town"},
        {"Area 100", DefaultScope, "Number of Design Pressure Ranges\t5\t\tinherited:Plant@Global"},
        {"V-102", DefaultScope,
         "DESIGN PRESSURE LOWER LIMIT RANGE 1\t0.000000\t\tinherited:Plant@Global"},
        {"Design Criteria", DefaultScope,
         "DESIGN TEMPERATURE LOWER LIMIT RANGE 1\t-20.000000\t\tinherited:Plant@Global"},
    };
    for (const Expected& e : expected) {
        EXPECT_TRUE(HasLine(ShowDemo(e.name, e.scope), e.line)) << e.name << ": " << e.line;
    }
    for (const char* name : {"Area 100", "V-102", "Design Criteria"}) {
        EXPECT_EQ(ShowDemo(name).find("\town\n"), std::string::npos) << name;
    }
}

TEST_F(DemoStore, PumpHoldsOnlyTheSourcesOfTheDefaultRanges) {
    EXPECT_EQ(ShowDemo("P-201"), "Design Pressure - Multiplier\t1.25\t\town\n"
                                 "Minimum Design Pressure\t50\tPSIG\town\n");
}

TEST_F(DemoStore, HasTheCurrentProjectAndScenario) {
    std::string error;
    ASSERT_TRUE(KvStore_Open(demo.c_str(), &error)) << error;
    std::string project;
    std::string scenario;
    ASSERT_TRUE(KvStore_GetCurrentProjectScenario(&project, &scenario));
    EXPECT_EQ(project, "Demo");
    EXPECT_EQ(scenario, "Base");
}

TEST_F(DemoStore, SecondDemoRefusesAndLeavesTheStoreAsItWas) {
    const std::string before = ReadFileBytes(demo);
    const ProgramResult again = RunHostProgram({"--store", demo, "store", "demo"});
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_EQ(again.err, "tolvex-host: " + demo +
                             " holds objects already; 'store demo' fills a new file or an "
                             "empty store, so name a new file\n");
    EXPECT_TRUE(ReadFileBytes(demo) == before);
}

TEST_F(HostProgram, DemoFillsAStoreThatHoldsNoObject) {
    const std::string path = Path("empty.db");
    ASSERT_EQ(RunHostProgram({"--store", path, "store", "init"}).exitCode, 0);
    const ProgramResult filled = RunHostProgram({"--store", path, "store", "demo"});
    EXPECT_EQ(filled.exitCode, 0) << filled.err;
    const ProgramResult shown =
        RunHostProgram({"--store", path, "store", "show", "P-201", "--format", "tsv"});
    EXPECT_EQ(shown.exitCode, 0) << shown.err;
    EXPECT_TRUE(HasLine(shown.out, "Minimum Design Pressure\t50\tPSIG\town"));
}

// ---- changing a store ------------------------------------------------------------------------

TEST_F(HostProgram, InitMakesAnEmptyStore) {
    const std::string path = Path("new.db");
    const ProgramResult made = RunHostProgram({"--store", path, "store", "init"});
    EXPECT_EQ(made.exitCode, 0) << made.err;
    EXPECT_EQ(made.out, "");
    std::string error;
    ASSERT_TRUE(KvStore_Open(path.c_str(), &error)) << error;
    bool empty = false;
    ASSERT_TRUE(KvStore_IsEmpty(&empty, &error));
    EXPECT_TRUE(empty);
}

TEST_F(HostProgram, AddSetUnsetAndShowWorkTogether) {
    RunOk({"store", "add", "Area", "--parent", "Plant", "--parent-scope", "Global"});
    RunOk({"store", "add", "V-1", "--parent", "Area"});
    RunOk({"store", "set", "Area", "pressure", "100"});
    RunOk({"store", "set", "V-1", "pressure", "50"});
    RunOk({"store", "set", "V-1", "minimum", "29.6960", "--units", "PSIA"});
    RunOk({"store", "set", "V-1", "offset", "-5", "--units", ""});
    EXPECT_EQ(ShowTsv("V-1"), "minimum\t29.696\tPSIA\town\n"
                              "offset\t-5\t\town\n"
                              "p\t1\t\tinherited:Plant@Global\n"
                              "pressure\t50\t\town\n");

    RunOk({"store", "unset", "V-1", "pressure"});
    RunOk({"store", "unset", "V-1", "never held"});
    EXPECT_TRUE(HasLine(ShowTsv("V-1"), "pressure\t100\t\tinherited:Area@Design Criteria"));
}

TEST_F(HostProgram, ScopeAndUserNameTheObject) {
    RunOk({"store", "add", "V-1", "--scope", "Equipment", "--user", "7"});
    RunOk({"store", "set", "V-1", "x", "seven", "--scope", "Equipment", "--user", "7"});
    EXPECT_EQ(ShowTsv("V-1", {"--scope", "Equipment", "--user", "7"}), "x\tseven\t\town\n");
    EXPECT_EQ(Run({"store", "show", "V-1", "--scope", "Equipment"}).exitCode, 1);
    EXPECT_EQ(Run({"store", "show", "V-1", "--user", "7"}).exitCode, 1);
}

TEST_F(HostProgram, ParentIsLookedUpWithTheSameUserInstance) {
    RunOk({"store", "add", "Plant", "--scope", "Global", "--user", "2"});
    RunOk({"store", "set", "Plant", "p", "two", "--scope", "Global", "--user", "2"});
    RunOk({"store", "add", "V-2", "--user", "2", "--parent", "Plant", "--parent-scope", "Global"});
    EXPECT_EQ(ShowTsv("V-2", {"--user", "2"}), "p\ttwo\t\tinherited:Plant@Global\n");
}

TEST_F(HostProgram, TsvEscapesTabsLineBreaksAndBackslashes) {
    RunOk({"store", "set", "V-101", "a\tb", "line 1\nline 2\\end\r"});
    EXPECT_TRUE(HasLine(ShowTsv("V-101"), "a\\tb\tline 1\\nline 2\\\\end\\r\t\town"))
        << ShowTsv("V-101");
}

TEST_F(HostProgram, ProjectCommandSetsTheCurrentProject) {
    RunOk({"store", "project", "P1", "Base"});
    std::string error;
    ASSERT_TRUE(KvStore_Open(temp.path().c_str(), &error)) << error;
    std::string project;
    std::string scenario;
    ASSERT_TRUE(KvStore_GetCurrentProjectScenario(&project, &scenario));
    EXPECT_EQ(project, "P1");
    EXPECT_EQ(scenario, "Base");
}

TEST_F(HostProgram, ReadableTableLinesUpItsColumns) {
    RunOk({"store", "set", "V-101", "Größe", "groß"});
    RunOk({"store", "set", "V-101", "Maß", "3", "--units", "m"});
    RunOk({"store", "set", "V-101", "a much longer attribute name", "x"});
    const std::vector<std::string> lines = Lines(RunOk({"store", "show", "V-101"}));
    ASSERT_EQ(lines.size(), 5U);
    EXPECT_EQ(lines[0].rfind("NAME ", 0), 0U) << lines[0];
    // Where a column starts, counted in characters, is the same on every line.
    auto columnStart = [](const std::string& line, const std::string& cell) {
        const std::size_t bytes = line.find(cell);
        return std::count_if(line.begin(), line.begin() + static_cast<long>(bytes),
                             [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
    };
    const auto sourceColumn = columnStart(lines[0], "SOURCE");
    EXPECT_EQ(columnStart(lines[1], "own"), sourceColumn) << lines[1];
    EXPECT_EQ(columnStart(lines[2], "own"), sourceColumn) << lines[2];
    EXPECT_EQ(columnStart(lines[3], "own"), sourceColumn) << lines[3];
    EXPECT_EQ(columnStart(lines[4], "inherited:Plant@Global"), sourceColumn) << lines[4];
}

} // namespace
