// SPDX-License-Identifier: MIT
// The legacy forms of the design pressure dialog and the two test exports, end to end
// with a scripted user.
#include <gtest/gtest.h>

#include "entry_test_support.h"
#include "host/report/report_core.h"
#include "platform/framework/afx_wnd.h"
#include "platform/gridkit/gx_library.h"

namespace {

using Attributes = std::map<std::string, std::string>;

// Reads results back out of the transcript text, by line prefix or by cell, for the tests of the
// older entry points below.
class LegacyExports : public ExportTest {
protected:
    // Transcript lines that start with `prefix`.
    std::vector<std::string> LinesStartingWith(const std::string& prefix) const {
        std::vector<std::string> found;
        for (const std::string& line : Transcript()) {
            if (line.starts_with(prefix)) {
                found.push_back(line);
            }
        }
        return found;
    }
    // The text of a cell in the last dump.
    std::string CellText(int row, int col) const {
        // The space after the column number matters: without it "cell 1 1" would also match a line
        // for column 10.
        const std::string prefix = "cell " + std::to_string(row) + " " + std::to_string(col) + " ";
        const std::vector<std::string> cells = LinesStartingWith(prefix);
        if (cells.empty()) {
            return "(no cell)";
        }
        // The transcript keeps earlier dumps, so the last match is the most recent state of the
        // cell.
        const std::string& line = cells.back();
        // The text lies between the first two quotation marks: cell 0 1 "Lower Limit (KPA)" gives
        // Lower Limit (KPA).
        const std::size_t open = line.find('"');
        const std::size_t close = line.find('"', open + 1);
        return line.substr(open + 1, close - open - 1);
    }
};

// The same object exists for users 7 and 1, and only the one of user 7 has ranges. Finding its
// values on screen shows that the user number came from the report core.
TEST_F(LegacyExports, PresOpenOldShowsDesignCriteriaOfTheReportCoresUser) {
    store.AddObject("Design Criteria", DefaultScope, nullptr, DefaultScope, 7);
    store.AddObject("Design Criteria", DefaultScope, nullptr, DefaultScope, 1);
    StoreFiveRanges("Design Criteria", true, DefaultScope, 7);
    // Replaces the 10 that StoreFiveRanges wrote, so that cell 3 3 has a value no other range has.
    store.SetNumber("Design Criteria", "DESIGN PRESSURE PARAMETER A RANGE 3", 42, "", DefaultScope,
                    7);
    CWnd window;
    CGReportCore core(7, &window);
    Script("dump\nclick Cancel\n");

    EXPECT_EQ(PresOpenOld()(nullptr, nullptr, nullptr, 0, 1, &core), 0);

    EXPECT_TRUE(Saw("dialog: Design Pressure Specifications")) << transcript.str();
    EXPECT_TRUE(Saw("button 5 \"Reset\" visible=1 enabled=1"));
    EXPECT_EQ(CellText(0, 1), "Lower Limit (KPA)");
    // The stored number 42 appears in the grid with six decimals.
    EXPECT_EQ(CellText(3, 3), "42.000000");
    EXPECT_EQ(user->owners, std::vector<CWnd*>{&window});
    EXPECT_TRUE(OwnAttributes("Design Criteria", DefaultScope, 1).empty());
}

// Nothing opens, so the script is never followed and the transcript stays empty; the result is 0
// as in the successful case.
TEST_F(LegacyExports, PresOpenOldWithoutAReportCoreOpensNothing) {
    Script("click OK\n");

    EXPECT_EQ(PresOpenOld()(nullptr, nullptr, nullptr, 0, 0, nullptr), 0);

    EXPECT_TRUE(Transcript().empty()) << transcript.str();
}

TEST_F(LegacyExports, GuiOpenOldOffersResetAndEndsTheGridLibraryAfterTheDialog) {
    store.AddObject("V-1");
    StoreFiveRanges("V-1");
    CWnd parent;
    char name[] = "V-1";
    // The counter is not reset for a test, so the checks compare against its value before the
    // call.
    const int endsBefore = GXTerminateCount();
    Script("dump\nedit 3 1 150\nclick OK\n");

    GuiOpenOld()(name, 1, nullptr, 0, &parent);

    EXPECT_TRUE(Saw("dialog: Design Pressure Specifications")) << transcript.str();
    EXPECT_TRUE(Saw("button 5 \"Reset\" visible=1 enabled=1"));
    EXPECT_EQ(CellText(0, 1), "Lower Limit (PSIA)");
    // When the dialog's loop started the grid library had not yet been ended by this call; the
    // next check finds it ended exactly once afterwards.
    EXPECT_EQ(user->gridLibraryEnds, std::vector<int>{endsBefore});
    EXPECT_EQ(GXTerminateCount(), endsBefore + 1);
    EXPECT_EQ(GXLastTerminatedAppData(), nullptr);
    EXPECT_EQ(user->owners, std::vector<CWnd*>{&parent});
    // The edit changed the lower limit of range 3, and the upper limit of range 2 follows it.
    EXPECT_EQ(OwnAttributes("V-1").at("DESIGN PRESSURE UPPER LIMIT RANGE 2"), "150");
}

TEST_F(LegacyExports, GuiOpenOldUsesTheMetricTextsForAnyNonzeroCode) {
    store.AddObject("V-1");
    char name[] = "V-1";
    Script("dump\nclick Cancel\n");

    GuiOpenOld()(name, 1, nullptr, 3, nullptr);

    EXPECT_EQ(CellText(0, 2), "Upper Limit (KPA)");
}

// One script for the Delete Range dialog. The member end is any line that must appear, which for a
// refused OK is the message and not an end line.
struct DeleteRangeCase {
    const char* name;
    const char* script;
    const char* end;
    const char* shown; // the edit box in the last dump
};

void PrintTo(const DeleteRangeCase& c, std::ostream* out) {
    *out << c.name;
}

class PresGuiTest : public LegacyExports, public testing::WithParamInterface<DeleteRangeCase> {};

TEST_P(PresGuiTest, OpensDeleteRangeWithTheSpinFromOneToTwo) {
    const DeleteRangeCase& c = GetParam();
    Script(c.script);

    // The qualification is needed: inside this fixture the plain name PresGuiTest means the
    // fixture class and hides the inherited method.
    EXPECT_EQ(ExportTest::PresGuiTest()(nullptr, nullptr, nullptr, 0), 0);

    EXPECT_TRUE(Saw("dialog: Delete Range"));
    EXPECT_TRUE(Saw("spin 1002 1 2")) << transcript.str();
    const std::vector<std::string> edits = LinesStartingWith("edit 1003 ");
    // Guards back() below, which must not be called on an empty vector.
    ASSERT_FALSE(edits.empty());
    EXPECT_EQ(edits.back(), std::string("edit 1003 \"") + c.shown + "\"");
    EXPECT_TRUE(Saw(c.end)) << transcript.str();
}

// The box starts with 1. The typed 7 lies outside the spin's 1 to 2 and OK still ends the dialog.
// The emptied box is refused, and the dump after OK shows it still empty.
INSTANTIATE_TEST_SUITE_P(
    Answers, PresGuiTest,
    testing::Values(
        DeleteRangeCase{"Ok", "dump\nclick OK\n", "end: IDOK", "1"},
        DeleteRangeCase{"Cancel", "dump\nclick Cancel\n", "end: IDCANCEL", "1"},
        DeleteRangeCase{"TypedNumber", "set 1003 7\ndump\nclick OK\n", "end: IDOK", "7"},
        DeleteRangeCase{"EmptiedBoxStaysOpen", "set 1003 \"\"\nclick OK\ndump\nclick Cancel\n",
                        "message: Please enter an integer.", ""}),
    [](const testing::TestParamInfo<DeleteRangeCase>& info) {
        return std::string(info.param.name);
    });

// The first click answers the test dialog, whose OK opens the pressure dialog; the dump and the
// Cancel then go to that one.
TEST_F(LegacyExports, TestDialogsOkOpensThePressureDialogInMetricUnits) {
    store.AddObject("Design Criteria", DefaultScope, nullptr, DefaultScope, 3);
    CGReportCore core(3, nullptr);
    Script("click OK\ndump\nclick Cancel\n");

    EXPECT_EQ(Test()(nullptr, nullptr, nullptr, 0, &core), 0);

    const std::vector<std::string> flow = LinesStartingWith("dialog: ");
    EXPECT_EQ(flow,
              (std::vector<std::string>{"dialog: Test", "dialog: Design Pressure Specifications"}));
    EXPECT_EQ(CellText(0, 1), "Lower Limit (KPA)");
    EXPECT_TRUE(Saw("button 5 \"Reset\" visible=1 enabled=1"));
    // The inner dialog ends first with Cancel, and the outer one still ends with OK: its result
    // does not depend on the inner answer.
    EXPECT_EQ(LinesStartingWith("end: "), (std::vector<std::string>{"end: IDCANCEL", "end: IDOK"}));
}

TEST_F(LegacyExports, TestDialogsEscapeOpensNothing) {
    CGReportCore core(3, nullptr);
    Script("escape\n");

    EXPECT_EQ(Test()(nullptr, nullptr, nullptr, 0, &core), 0);

    // The whole transcript is compared, so neither a second dialog nor a message may appear.
    EXPECT_EQ(Transcript(), (std::vector<std::string>{"dialog: Test", "end: IDCANCEL"}));
}

} // namespace
