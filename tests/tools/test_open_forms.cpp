// SPDX-License-Identifier: MIT
// Each form of `tolvex-host open` reaches its export: the dialog it opens, for which
// object and in which units, as the scripted user's transcript shows it; exit code 0
// however the dialog ended.
#include <gtest/gtest.h>

#include "test_open_support.h"

namespace {

// Runs the host program with a dialog script and compares its transcript with expected line
// starts. A table row gives the arguments, the script and the lines that must and must not appear;
// one parameterized test body serves three tables: the current forms, the older forms and the test
// dialogs. The fixture builds a new store for each test, so limits such as 100 or 42 in the tables
// trace back to that store, converted where the dialog shows metric units. Separate tests cover a
// run without a store, a script on standard input and the choice of library.
struct FormCase {
    const char* label;
    std::vector<std::string> args; // after `open`
    const char* script;
    std::vector<std::string> lines;  // line starts the transcript shows, in this order
    std::vector<std::string> absent; // line starts it must not show
};

// OpenProgram already derives from testing::Test, so only WithParamInterface is added;
// TestWithParam would bring in a second Test base.
class OpenForms : public OpenProgram, public testing::WithParamInterface<FormCase> {};

TEST_P(OpenForms, TranscriptShowsTheDialogOfTheForm) {
    const FormCase& c = GetParam();
    const ProgramResult result = Open(c.args, c.script);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, "");
    // The lines are searched in one forward pass, so a row must list them in the order of the
    // transcript: dialog title, button, header, cells, then the end.
    EXPECT_TRUE(HasLinesInOrder(result.out, c.lines));
    // Each unwanted start is searched on its own from the top of the transcript, so its position
    // does not matter. `message: ` therefore rules out a message of any wording.
    for (const std::string& line : c.absent) {
        EXPECT_FALSE(HasLinesInOrder(result.out, {line})) << "'" << line << "' shown";
    }
}

const char* const Pressure = "dialog: Design Pressure Specifications";
const char* const Temperature = "dialog: Design Temperature Specifications";
const char* const ResetShown = "button 5 \"Reset\" visible=1";
const char* const ResetHidden = "button 5 \"Reset\" visible=0";

// Row 0 of the grid holds the headers and column 1 the lower limit. Header("KPA") gives `cell 0 1
// "Lower Limit (KPA)"`, which is how a row checks the units that reached the dialog.
std::string Header(const std::string& units) {
    return "cell 0 1 \"Lower Limit (" + units + ")\"";
}

// In a `cell` line the row is the range number and column 1 is the lower limit, so `cell 1 2` is
// the upper limit of range 1: 100 for Plant's pressure, 150 for its temperature. Without --units
// the headers are in PSIA or DEG F. A script without a closing click still ends in IDCANCEL. The
// label becomes part of the test name, so it must be unique within its table and hold just
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    CurrentForms, OpenForms,
    testing::Values(
        FormCase{"pressureCancel",
                 {"pressure", "--object", "Tank"},
                 "dump\nclick Cancel\n",
                 {Pressure, ResetShown, Header("PSIA"), "cell 1 2 \"100.000000\" origin=2003",
                  "end: IDCANCEL"},
                 {Temperature}},
        FormCase{"pressureOk",
                 {"pressure", "--object", "Tank"},
                 "click OK\n",
                 {Pressure, "end: IDOK"},
                 {"message: "}},
        FormCase{"pressureScriptEndsWithTheDialogOpen",
                 {"pressure", "--object", "Tank"},
                 "dump\n",
                 {Pressure, "grid: 5 rows", "end: IDCANCEL"},
                 {}},
        FormCase{"temperature",
                 {"temperature", "--object", "Tank"},
                 "dump\nclick Cancel\n",
                 {Temperature, ResetShown, Header("DEG F"), "end: IDCANCEL"},
                 {Pressure}},
        FormCase{"pressureMetric",
                 {"pressure", "--object", "Tank", "--units", "metric"},
                 "dump\n",
                 {Pressure, Header("KPA")},
                 {}},
        FormCase{"pressureMetricInCapitals",
                 {"pressure", "--object", "Tank", "--units", "METRIC"},
                 "dump\n",
                 {Pressure, Header("KPA")},
                 {}},
        FormCase{"pressureEnglishCode",
                 {"pressure", "--object", "Tank", "--units", "0"},
                 "dump\n",
                 {Pressure, Header("PSIA")},
                 {}},
        FormCase{"pressureAnyOtherCodeIsMetric",
                 {"pressure", "--object", "Tank", "--units", "7"},
                 "dump\n",
                 {Pressure, Header("KPA")},
                 {}},
        FormCase{"temperatureMetric",
                 {"temperature", "--object", "Tank", "--units", "metric"},
                 "dump\n",
                 {Temperature, Header("DEG C")},
                 {}},
        FormCase{"scopeGlobalHidesReset",
                 {"pressure", "--object", "Plant", "--scope", "Global"},
                 "dump\n",
                 {Pressure, ResetHidden, "cell 1 2 \"100.000000\" origin=2004"},
                 {}},
        FormCase{"scopeCommonHidesReset",
                 {"temperature", "--object", "Site", "--scope", "Common"},
                 "dump\n",
                 {Temperature, ResetHidden, "cell 1 2 \"150.000000\" origin=2003"},
                 {}},
        // The object store names objects per user: user 2 has no Tank, so the dialog
        // shows default ranges and OK is told that there is no object to store into; the
        // dialog stays open (nothing was stored) until the script's end presses Escape.
        FormCase{"otherUserHasNoSuchObject",
                 {"pressure", "--object", "Tank", "--user", "2"},
                 "dump\nclick OK\n",
                 {Pressure, "cell 1 3 \"-100\" origin=2004",
                  "message: Error obtaining object name. Please contact KORVEN.", "end: IDCANCEL"},
                 {"cell 1 2 \"100.000000\""}},
        FormCase{"missingObjectIsToldOnOk",
                 {"pressure", "--object", "Nothing"},
                 "click OK\n",
                 {Pressure, "message: Error obtaining object name. Please contact KORVEN.",
                  "end: IDCANCEL"},
                 {}}),
    [](const testing::TestParamInfo<FormCase>& info) { return info.param.label; });

// User 1's limit 7 shows as 48.263133 KPA and user 2's 42 as 289.578797, both by a factor of about
// 6.8947. User 1's `cell 2 1` is the inherited lower limit 100, shown as 689.473326: the object's
// own upper limit for range 1 does not alter the start of range 2.
INSTANTIATE_TEST_SUITE_P(
    LegacyForms, OpenForms,
    testing::Values(
        // The object "Design Criteria" of the report core's user: user 2's own ranges,
        // user 1's own first upper limit.
        FormCase{"pressureOldOfUser2",
                 {"pressure-old", "--user", "2"},
                 "dump\nclick Cancel\n",
                 {Pressure, ResetShown, Header("PSIA"), "cell 1 2 \"42.000000\" origin=2004",
                  "end: IDCANCEL"},
                 {}},
        FormCase{"pressureOldOfUser1Metric",
                 {"pressure-old", "--user", "1", "--units", "metric"},
                 "dump\n",
                 {Pressure, Header("KPA"), "cell 1 2 \"48.263133\" origin=2004",
                  "cell 2 1 \"689.473326\" origin=2003"},
                 {}},
        FormCase{"legacyOfTank",
                 {"legacy", "--object", "Tank"},
                 "dump\nclick OK\n",
                 {Pressure, ResetShown, Header("PSIA"), "cell 1 2 \"100.000000\" origin=2003",
                  "end: IDOK"},
                 {}},
        FormCase{"legacyOfUser2Metric",
                 {"legacy", "--object", "Design Criteria", "--user", "2", "--units", "metric"},
                 "dump\n",
                 {Pressure, Header("KPA"), "cell 1 2 \"289.578797\""},
                 {}}),
    [](const testing::TestParamInfo<FormCase>& info) { return info.param.label; });

// OK in the test dialog opens the pressure dialog, in KPA although no --units is given. The inner
// dialog ends first, so its IDCANCEL comes before the outer IDOK. In testOfUser2 the script runs
// out inside the inner dialog, yet the outer one ends with IDOK because its button was clicked
// earlier.
INSTANTIATE_TEST_SUITE_P(
    TestForms, OpenForms,
    testing::Values(FormCase{"testOkOpensThePressureDialogInMetric",
                             {"test"},
                             "click OK\ndump\nclick Cancel\n",
                             {"dialog: Test", Pressure, ResetShown, Header("KPA"),
                              "cell 1 2 \"48.263133\"", "end: IDCANCEL", "end: IDOK"},
                             {}},
                    FormCase{"testOfUser2",
                             {"test", "--user", "2"},
                             "click OK\ndump\n",
                             {"dialog: Test", Pressure, Header("KPA"), "cell 1 2 \"289.578797\"",
                              "end: IDCANCEL", "end: IDOK"},
                             {}},
                    FormCase{"testEscapeOpensNothing",
                             {"test"},
                             "escape\n",
                             {"dialog: Test", "end: IDCANCEL"},
                             {Pressure}},
                    FormCase{"testDelete",
                             {"test-delete"},
                             "dump\nclick OK\n",
                             {"dialog: Delete Range", "spin 1002 1 2", "end: IDOK"},
                             {Pressure}}),
    [](const testing::TestParamInfo<FormCase>& info) { return info.param.label; });

TEST_F(OpenProgram, TestDeleteNeedsNoStore) {
    // Calls RunHostProgram directly because Open would add --store; the fixture is used here for
    // its script file.
    const ProgramResult result =
        RunHostProgram({"open", "test-delete", "--script", ScriptFile("click Cancel\n")});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_TRUE(HasLinesInOrder(result.out, {"dialog: Delete Range", "end: IDCANCEL"}));
}

TEST_F(OpenProgram, ScriptOnStandardInputRunsAsFromAFile) {
    const char* const script = "dump\nclick Cancel\n";
    // Both scripts end with Cancel, so the first run leaves the store as the second must find it.
    // OK would turn inherited values into the object's own and could change the second transcript.
    const ProgramResult fromFile = Open({"pressure", "--object", "Tank"}, script);
    const ProgramResult fromInput = OpenWithInput({"pressure", "--object", "Tank"}, script);
    EXPECT_EQ(fromInput.exitCode, 0) << fromInput.err;
    EXPECT_TRUE(HasLinesInOrder(fromInput.out, {Pressure, Header("PSIA"), "end: IDCANCEL"}));
    // Whole transcripts are compared, so nothing in them may depend on where the script came from.
    EXPECT_EQ(fromInput.out, fromFile.out);
}

TEST_F(OpenProgram, LibraryNamedByFlagOrEnvironmentIsLoaded) {
#ifndef TOLVEX_LIBRARY
    // Without the macro there is no library path to pass, so the test reports itself as skipped
    // and not as passed.
    GTEST_SKIP() << "the library is not built";
#else
    // The environment names a file that this test never creates, so a successful run shows that
    // --library takes precedence over TOLVEX_LIBRARY.
    const ProgramResult byFlag = Open({"test-delete"}, "click OK\n", {"--library", TOLVEX_LIBRARY},
                                      {{"TOLVEX_LIBRARY", Path("none.so")}});
    EXPECT_EQ(byFlag.exitCode, 0) << byFlag.err;
    EXPECT_TRUE(HasLinesInOrder(byFlag.out, {"dialog: Delete Range", "end: IDOK"}));
    // No flag this time, so the variable alone names the library.
    const ProgramResult byEnvironment =
        Open({"test-delete"}, "click OK\n", {}, {{"TOLVEX_LIBRARY", TOLVEX_LIBRARY}});
    EXPECT_EQ(byEnvironment.exitCode, 0) << byEnvironment.err;
    EXPECT_TRUE(HasLinesInOrder(byEnvironment.out, {"dialog: Delete Range", "end: IDOK"}));
#endif
}

} // namespace
