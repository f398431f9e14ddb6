// SPDX-License-Identifier: MIT
// What a scripted run of `tolvex-host open` leaves in the store: OK stores the edited
// table, anything else stores nothing; the global options reach the dialogs (number
// locale, print folder).
#include <gtest/gtest.h>

#include <filesystem>

#include "test_open_support.h"

namespace {

// Drives the pressure dialog by scripts and then checks what is left behind, in the store or in
// the print folder. Show reads the store back through another run of the program, after the first
// has ended, so the tests see what was written and not a state in memory. The source of an
// attribute tells the outcome: Tank starts with inherited values alone, so `own` can appear there
// only if the dialog stored something.
const char* const Columns[] = {"LOWER LIMIT", "UPPER LIMIT", "PARAMETER A", "PARAMETER B"};

enum class ScriptSource { File, StandardInput };

class OpenSave : public OpenProgram, public testing::WithParamInterface<ScriptSource> {
protected:
    // Passes the same arguments and script by either route, so one set of expectations holds for
    // both sources.
    ProgramResult OpenTank(const std::string& script) {
        const std::vector<std::string> args{"pressure", "--object", "Tank"};
        return GetParam() == ScriptSource::File ? Open(args, script) : OpenWithInput(args, script);
    }
};

// The edit of range 3's lower limit is copied into range 2's upper limit; OK stores the
// count, the base units and the twenty per-range attributes as the object's own.
TEST_P(OpenSave, OkStoresTheEditedTable) {
    // Row 3, column 1 is the lower limit of range 3. The value 150 lies between range 2's lower
    // limit 100 and range 3's upper limit 300, so both ranges stay valid after the copy.
    const ProgramResult result = OpenTank("edit 3 1 150\nclick OK\n");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_TRUE(
        HasLinesInOrder(result.out, {"dialog: Design Pressure Specifications", "end: IDOK"}));

    const ShownAttributes seen = Show("Tank");
    for (const char* name : {PressureCount, PressureBaseUnits}) {
        // at() throws for a missing name, so presence is asserted first; a gap then ends the test
        // with the attribute's name shown.
        ASSERT_EQ(seen.count(name), 1U) << name;
        EXPECT_EQ(seen.at(name).source, "own") << name;
    }
    EXPECT_EQ(seen.at(PressureCount).value, "5");
    EXPECT_EQ(seen.at(PressureBaseUnits).value, "PSIA");
    for (int range = 1; range <= 5; ++range) {
        for (const char* column : Columns) {
            const std::string name = PressureAttribute(column, range);
            ASSERT_EQ(seen.count(name), 1U) << name;
            EXPECT_EQ(seen.at(name).source, "own") << name;
        }
    }
    EXPECT_EQ(seen.at(PressureAttribute("LOWER LIMIT", 3)).value, "150");
    EXPECT_EQ(seen.at(PressureAttribute("UPPER LIMIT", 2)).value, "150");
    // Limits that the edit did not touch are compared as numbers, so both 100 and 100.000000 pass;
    // the edited ones above must match as text.
    EXPECT_EQ(std::stod(seen.at(PressureAttribute("LOWER LIMIT", 2)).value), 100.0);
    EXPECT_EQ(std::stod(seen.at(PressureAttribute("UPPER LIMIT", 3)).value), 300.0);
    // The last range has no end, and OK keeps it that way by storing an empty text; the attribute
    // itself is still present.
    EXPECT_EQ(seen.at(PressureAttribute("UPPER LIMIT", 5)).value, "");
}

struct NothingStoredCase {
    const char* label;
    const char* script;
};

class OpenStoresNothing : public OpenProgram,
                          public testing::WithParamInterface<NothingStoredCase> {};

TEST_P(OpenStoresNothing, TankKeepsOnlyWhatItInherits) {
    const ProgramResult result = Open({"pressure", "--object", "Tank"}, GetParam().script);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_TRUE(HasLinesInOrder(result.out, {"dialog: ", "end: IDCANCEL"}));
    // Show lists inherited attributes too, so the check is on their source and not on whether they
    // exist.
    for (const auto& [name, attribute] : Show("Tank")) {
        EXPECT_NE(attribute.source, "own") << name;
    }
}

INSTANTIATE_TEST_SUITE_P(ScriptSources, OpenSave,
                         testing::Values(ScriptSource::File, ScriptSource::StandardInput),
                         [](const testing::TestParamInfo<ScriptSource>& info) {
                             return info.param == ScriptSource::File ? "file" : "standardInput";
                         });

// The first three cases make the same edit that OkStoresTheEditedTable finds stored, so only the
// way the dialog ends makes the difference. In the last case 50 goes into the upper limit of range
// 2, whose lower limit is 100.
INSTANTIATE_TEST_SUITE_P(
    EndsWithoutOk, OpenStoresNothing,
    testing::Values(NothingStoredCase{"cancel", "edit 3 1 150\nclick Cancel\n"},
                    NothingStoredCase{"escape", "edit 3 1 150\nescape\n"},
                    NothingStoredCase{"scriptRunsOut", "edit 3 1 150\n"},
                    // Upper limit below the lower one: the message keeps the dialog open,
                    // then the script runs out.
                    NothingStoredCase{"validationError", "edit 2 2 50\nclick OK\n"}),
    [](const testing::TestParamInfo<NothingStoredCase>& info) { return info.param.label; });

// A rejected entry is the dialog's matter and not a failure of the program. After the message the
// script goes on in the same dialog, so Cancel can still end it.
TEST_F(OpenProgram, ValidationErrorIsShownAndTheRunStillSucceeds) {
    const ProgramResult result =
        Open({"pressure", "--object", "Tank"}, "edit 2 2 50\nclick OK\nclick Cancel\n");
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_TRUE(HasLinesInOrder(result.out, {"dialog: ", "message: ", "end: IDCANCEL"}));
}

// The number locale of --locale is the library's: a German entry is stored in US form.
TEST_F(OpenProgram, LocaleReachesTheDialog) {
    // The dump comes before the edit and shows the limit 100 with a decimal comma. `edit 2 3`
    // addresses parameter A of range 2, so 2,5 must be read as two and a half to come back as 2.5.
    const ProgramResult result = Open({"pressure", "--object", "Tank"},
                                      "dump\nedit 2 3 2,5\nclick OK\n", {"--locale", "de_DE"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_TRUE(HasLinesInOrder(result.out, {"cell 1 2 \"100,000000\"", "end: IDOK"}));
    EXPECT_EQ(Show("Tank").at(PressureAttribute("PARAMETER A", 2)).value, "2.5");
}

struct PrintFolderCase {
    const char* label;
    bool byFlag; // else by TOLVEX_PRINT_DIR
};

class OpenPrint : public OpenProgram, public testing::WithParamInterface<PrintFolderCase> {};

TEST_P(OpenPrint, PrintoutGoesToThePrintFolder) {
    const std::string folder = Path("prints");
    // The folder is new and empty before the run, so a file found in it afterwards comes from this
    // printout.
    std::filesystem::create_directory(folder);
    // Just one route is filled per case: the flag with an empty environment list, or the variable
    // with no extra global options.
    const std::vector<std::string> globals = GetParam().byFlag
                                                 ? std::vector<std::string>{"--print-dir", folder}
                                                 : std::vector<std::string>{};
    const Environment env =
        GetParam().byFlag ? Environment{} : Environment{{"TOLVEX_PRINT_DIR", folder}};
    const ProgramResult result =
        Open({"pressure", "--object", "Tank"}, "click Print\nclick Cancel\n", globals, env);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    ASSERT_TRUE(HasLinesInOrder(result.out, {"dialog: ", "print: " + folder + "/", "end: "}));
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        files.push_back(entry.path());
    }
    // Asserted before files[0] is read; it also catches a second printout.
    ASSERT_EQ(files.size(), 1U);
    EXPECT_EQ(files[0].extension(), ".pdf");
    // The transcript must name the file that is really on disk, not merely some path within the
    // folder.
    EXPECT_TRUE(HasLinesInOrder(result.out, {"print: " + files[0].string()}));
}

INSTANTIATE_TEST_SUITE_P(Settings, OpenPrint,
                         testing::Values(PrintFolderCase{"flag", true},
                                         PrintFolderCase{"environment", false}),
                         [](const testing::TestParamInfo<PrintFolderCase>& info) {
                             return info.param.label;
                         });

} // namespace
