// SPDX-License-Identifier: MIT
// `tolvex-host open` refusing to run: bad usage and bad scripts give 2, a store or a
// library that cannot be used gives 1, each with one line saying why; the script is
// checked before the store or the library is touched, and nothing is stored.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "test_open_support.h"

namespace {

struct RefusalCase {
    const char* label;
    std::vector<std::string> args; // after the program's name; see Fill for the marks
    const char* script;            // the text of {script}
    Environment env;
    int exitCode;
    const char* errHas;
};

class OpenRefusal : public OpenProgram, public testing::WithParamInterface<RefusalCase> {
protected:
    // {store} the fixture's store, {dir} its folder, {script} the case's script file,
    // {platform} a shared library that is not the design criteria library.
    std::string Fill(const std::string& text) {
        std::string filled = text;
        const std::pair<std::string, std::string> marks[] = {{"{store}", temp.path()},
                                                             {"{dir}", temp.dir()},
                                                             {"{script}", Path("user.script")},
                                                             {"{platform}", PlatformLibrary()}};
        for (const auto& [mark, value] : marks) {
            for (std::size_t at = filled.find(mark); at != std::string::npos;
                 at = filled.find(mark)) {
                filled.replace(at, mark.size(), value);
            }
        }
        return filled;
    }

    static std::string PlatformLibrary() {
        return (std::filesystem::path(TOLVEX_HOST_PROGRAM).parent_path() / "libtolvex_platform.so")
            .string();
    }
};

TEST_P(OpenRefusal, ExitsWithItsCodeAndOneLineWhy) {
    const RefusalCase& c = GetParam();
    ScriptFile(c.script);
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

    EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
    EXPECT_EQ(result.err.rfind("tolvex-host: ", 0), 0U) << result.err;
    EXPECT_NE(result.err.find(Fill(c.errHas)), std::string::npos) << result.err;
    EXPECT_EQ(result.out.find("dialog: "), std::string::npos) << "a dialog ran:\n" << result.out;
    for (const auto& [name, attribute] : Show("Tank")) {
        EXPECT_NE(attribute.source, "own") << name << " was stored";
    }
}

const char* const GoodScript = "dump\nedit 3 1 150\nclick OK\n";

// No display and no Qt platform, so that a run without --script cannot reach a desktop.
const Environment NoDisplay = {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"QT_QPA_PLATFORM", ""}};

std::vector<std::string> OpenTank(std::vector<std::string> more) {
    std::vector<std::string> args{"--store", "{store}", "open", "pressure", "--object", "Tank"};
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

const std::vector<std::string> WithScript{"--script", "{script}"};

std::vector<std::string> Plus(std::vector<std::string> args, const std::vector<std::string>& more) {
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

INSTANTIATE_TEST_SUITE_P(
    BadUsage, OpenRefusal,
    testing::Values(
        RefusalCase{"noForm",
                    {"--store", "{store}", "open"},
                    GoodScript,
                    {},
                    2,
                    "A subcommand is required"},
        RefusalCase{"unknownForm",
                    {"--store", "{store}", "open", "pressures", "--script", "{script}"},
                    GoodScript,
                    {},
                    2,
                    ""},
        RefusalCase{"noObject",
                    {"--store", "{store}", "open", "pressure", "--script", "{script}"},
                    GoodScript,
                    {},
                    2,
                    "--object is required"},
        RefusalCase{"legacyWithoutObject",
                    {"--store", "{store}", "open", "legacy", "--script", "{script}"},
                    GoodScript,
                    {},
                    2,
                    "--object is required"},
        RefusalCase{"userWithSign",
                    OpenTank(Plus({"--user", "-1"}, WithScript)),
                    GoodScript,
                    {},
                    2,
                    "is not a user instance"},
        RefusalCase{"userWithFraction",
                    OpenTank(Plus({"--user", "1.5"}, WithScript)),
                    GoodScript,
                    {},
                    2,
                    "is not a user instance"},
        RefusalCase{"userBeyondTheExportsInt",
                    OpenTank(Plus({"--user", "2147483648"}, WithScript)),
                    GoodScript,
                    {},
                    2,
                    "too large"},
        RefusalCase{"unitsWord",
                    OpenTank(Plus({"--units", "imperial"}, WithScript)),
                    GoodScript,
                    {},
                    2,
                    "is not a units system"},
        RefusalCase{"unitsCodeWithTail",
                    OpenTank(Plus({"--units", "1x"}, WithScript)),
                    GoodScript,
                    {},
                    2,
                    "is not a units system"},
        RefusalCase{"unitsEmpty",
                    OpenTank(Plus({"--units", ""}, WithScript)),
                    GoodScript,
                    {},
                    2,
                    "is not a units system"},
        RefusalCase{"pressureOldWithoutUser",
                    {"--store", "{store}", "open", "pressure-old", "--script", "{script}"},
                    GoodScript,
                    {},
                    2,
                    "--user is required"},
        RefusalCase{"pressureOldWithObject",
                    {"--store", "{store}", "open", "pressure-old", "--user", "1", "--object",
                     "Tank", "--script", "{script}"},
                    GoodScript,
                    {},
                    2,
                    "--object"},
        RefusalCase{
            "testWithUnits",
            {"--store", "{store}", "open", "test", "--units", "metric", "--script", "{script}"},
            GoodScript,
            {},
            2,
            "--units"},
        RefusalCase{"legacyWithScope",
                    {"--store", "{store}", "open", "legacy", "--object", "Tank", "--scope",
                     "Global", "--script", "{script}"},
                    GoodScript,
                    {},
                    2,
                    "--scope"},
        RefusalCase{"noScript", OpenTank({}), GoodScript, NoDisplay, 2, "open needs --script FILE"},
        RefusalCase{"noScriptBeforeAMissingStore",
                    {"--store", "{dir}/none.db", "open", "pressure", "--object", "Tank"},
                    GoodScript,
                    NoDisplay,
                    2,
                    "open needs --script FILE"},
        RefusalCase{"screenScriptWithoutScript", OpenTank({"--screen", "script"}), GoodScript,
                    NoDisplay, 2, "--screen script needs --script FILE"},
        RefusalCase{"scriptOnTheDesktopScreen",
                    OpenTank({"--screen", "desktop", "--script", "{script}"}),
                    GoodScript,
                    {},
                    2,
                    "--script runs the scripted user"},
        RefusalCase{"unknownScreen",
                    OpenTank({"--screen", "paper", "--script", "{script}"}),
                    GoodScript,
                    {},
                    2,
                    "--screen"},
        RefusalCase{"terminalScreenOffATerminal", OpenTank({"--screen", "terminal"}), GoodScript,
                    NoDisplay, 2, "open needs --script FILE"},
        // Built or not, a desktop screen that cannot be had is a failure, not bad usage.
        RefusalCase{"desktopScreenWithoutADisplay", OpenTank({"--screen", "desktop"}), GoodScript,
                    NoDisplay, 1, "desktop screen"},
        RefusalCase{"scriptFileMissing",
                    OpenTank({"--script", "{dir}/none.script"}),
                    GoodScript,
                    {},
                    2,
                    "cannot read the script '{dir}/none.script'"}),
    [](const testing::TestParamInfo<RefusalCase>& info) { return info.param.label; });

INSTANTIATE_TEST_SUITE_P(
    BadScripts, OpenRefusal,
    testing::Values(
        RefusalCase{"unknownAction",
                    OpenTank(WithScript),
                    "dump\nclik OK\n",
                    {},
                    2,
                    "bad script {script}: line 2: unknown action"},
        RefusalCase{
            "badCellNumber", OpenTank(WithScript), "# user\n\nedit 3 one 150\n", {}, 2, "line 3:"},
        RefusalCase{
            "spinWithoutDirection", OpenTank(WithScript), "spin 1 2\nclick OK\n", {}, 2, "line 1:"},
        RefusalCase{"unclosedQuote",
                    OpenTank(WithScript),
                    "dump\nedit 3 1 \"150\nclick OK\n",
                    {},
                    2,
                    "line 2:"},
        // The script is read before the store is opened and the library loaded.
        RefusalCase{"badScriptBeforeAMissingStore",
                    {"--store", "{dir}/none.db", "open", "pressure", "--object", "Tank", "--script",
                     "{script}"},
                    "edit 3 1 150\nclik OK\n",
                    {},
                    2,
                    "line 2: unknown action"},
        RefusalCase{"badScriptBeforeAMissingLibrary",
                    {"--store", "{store}", "--library", "{dir}/none.so", "open", "pressure",
                     "--object", "Tank", "--script", "{script}"},
                    "edit 3 1 150\nclik OK\n",
                    {},
                    2,
                    "line 2: unknown action"}),
    [](const testing::TestParamInfo<RefusalCase>& info) { return info.param.label; });

INSTANTIATE_TEST_SUITE_P(
    StoreOrLibraryUnusable, OpenRefusal,
    testing::Values(RefusalCase{"noStore",
                                {"open", "pressure", "--object", "Tank", "--script", "{script}"},
                                GoodScript,
                                {},
                                1,
                                "no store given; pass --store FILE or set TOLVEX_STORE"},
                    RefusalCase{"storeMissing",
                                {"--store", "{dir}/none.db", "open", "pressure", "--object", "Tank",
                                 "--script", "{script}"},
                                GoodScript,
                                {},
                                1,
                                "make a store with 'store init' or 'store demo'"},
                    RefusalCase{
                        "notAStore",
                        {"--store", "{dir}/notes.txt", "open", "test", "--script", "{script}"},
                        GoodScript,
                        {},
                        1,
                        "{dir}/notes.txt"},
                    RefusalCase{"storeOfTheEnvironmentMissing",
                                {"open", "legacy", "--object", "Tank", "--script", "{script}"},
                                GoodScript,
                                {{"TOLVEX_STORE", "{dir}/none.db"}},
                                1,
                                "none.db"},
                    RefusalCase{"libraryFlagMissing",
                                {"--store", "{store}", "--library", "{dir}/none.so", "open",
                                 "pressure", "--object", "Tank", "--script", "{script}"},
                                GoodScript,
                                {},
                                1,
                                "cannot load the design criteria library: {dir}/none.so"},
                    RefusalCase{"libraryOfTheEnvironmentMissing",
                                OpenTank(WithScript),
                                GoodScript,
                                {{"TOLVEX_LIBRARY", "{dir}/none.so"}},
                                1,
                                "cannot load the design criteria library: {dir}/none.so"},
                    RefusalCase{"libraryIsAnotherLibrary",
                                {"--store", "{store}", "--library", "{platform}", "open",
                                 "temperature", "--object", "Tank", "--script", "{script}"},
                                GoodScript,
                                {},
                                1,
                                "is not the design criteria library: it has no function "
                                "design_crit_temp_gui_open"},
                    RefusalCase{"libraryIsNotALibrary",
                                {"--store", "{store}", "--library", "{dir}/notes.txt", "open",
                                 "test-delete", "--script", "{script}"},
                                GoodScript,
                                {},
                                1,
                                "cannot load the design criteria library"},
                    // A bare file name means the file in the current folder, never a search.
                    RefusalCase{"libraryBareNameIsNotSearched",
                                {"--store", "{store}", "--library", "libc.so.6", "open",
                                 "test-delete", "--script", "{script}"},
                                GoodScript,
                                {},
                                1,
                                "./libc.so.6"}),
    [](const testing::TestParamInfo<RefusalCase>& info) { return info.param.label; });

// A failure is one line; bad usage of the command line adds the usage of the form.
TEST_F(OpenProgram, FailureIsOneLine) {
    const ProgramResult result =
        Open({"pressure", "--object", "Tank"}, GoodScript, {"--library", Path("none.so")});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
}

TEST_F(OpenProgram, BadScriptIsOneLineNamingTheScriptLine) {
    const ProgramResult result = Open({"pressure", "--object", "Tank"}, "dump\n\nclik OK\n");
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    EXPECT_NE(result.err.find("line 3: unknown action 'clik'"), std::string::npos) << result.err;
}

TEST_F(OpenProgram, BadScriptOnStandardInputIsNamedSo) {
    const ProgramResult result = OpenWithInput({"test-delete"}, "dump\nescap\n");
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.err.find("bad script (standard input): line 2:"), std::string::npos)
        << result.err;
}

TEST_F(OpenProgram, BadUsageShowsTheFormsUsage) {
    const ProgramResult result = Open({"pressure", "--object", "Tank", "--units", "x"}, "dump\n");
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.err.find("Usage: tolvex-host open pressure"), std::string::npos) << result.err;
}

} // namespace
