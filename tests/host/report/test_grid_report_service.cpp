// SPDX-License-Identifier: MIT
// The grid report service: starting and stopping, the print folder setting, a print
// that makes a new PDF and tells the window system its path, and the messages that say
// what went wrong when no printout could be made.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "host/report/grid_report.h"
#include "host/report/grid_report_test_hooks.h"
#include "host/report/test_grid_report_support.h"

namespace {

// Drives the report service through its free functions and checks where a result shows: the return
// value, the files in a scratch folder, and what a recording window system was told. The running
// state and the print folder belong to the process, so tests that set the folder clear it again
// with a null, and a service that was started is stopped before its test ends. Messages and
// notices reach the recorder just while a WindowSystemInUse holds it in place; one test leaves
// that out to see the path go to standard error. Folder problems and folder sources run as tables
// of parameters.
Printout OneRow(const std::string& title) {
    Printout printout;
    printout.title = title;
    printout.columns.assign(2, PrintColumn{40});
    PrintCell label;
    label.text = "Range 1";
    label.header = true;
    PrintCell value;
    value.text = "42.5";
    printout.rows = {{label, value}};
    return printout;
}

// Keeps TOLVEX_PRINT_DIR as it was before the test.
class PrintDirEnvironment {
public:
    PrintDirEnvironment() {
        // Copied at once, because the pointer getenv gives may not survive the setenv calls that
        // follow in the test.
        if (const char* value = std::getenv("TOLVEX_PRINT_DIR")) {
            saved_ = value;
            had_ = true;
        }
    }
    ~PrintDirEnvironment() {
        if (had_) {
            ::setenv("TOLVEX_PRINT_DIR", saved_.c_str(), 1);
        } else {
            ::unsetenv("TOLVEX_PRINT_DIR");
        }
    }
    PrintDirEnvironment(const PrintDirEnvironment&) = delete;
    PrintDirEnvironment& operator=(const PrintDirEnvironment&) = delete;

private:
    std::string saved_;
    // Tells a variable set to an empty text from one not set; saved_ is empty in both cases, yet
    // the destructor must restore them differently.
    bool had_ = false;
};

// A running service printing into a scratch folder, watched by a recording window system.
class ReportService : public testing::Test {
protected:
    void SetUp() override {
        GRInit();
        GRSetPrintFolder(folder.path().c_str());
    }
    // Clears the setting so that the next test does not inherit the path of a scratch folder that
    // is about to be removed.
    void TearDown() override {
        GRTerminate();
        GRSetPrintFolder(nullptr);
    }

    ScratchFolder folder;
    RecordingReportWindowSystem screen;
};

TEST(ReportServiceLifecycle, StartsAndStopsAndCountsTheCalls) {
    // Other tests in the same process may have raised the counts already, so the test compares
    // differences and not totals.
    const int inits = GRInitCount();
    const int terminates = GRTerminateCount();
    EXPECT_EQ(GRInit(), 1);
    EXPECT_TRUE(GRIsRunning());
    EXPECT_EQ(GRInit(), 1); // a second start changes nothing
    EXPECT_TRUE(GRIsRunning());
    EXPECT_EQ(GRTerminate(), 1);
    EXPECT_FALSE(GRIsRunning());
    EXPECT_EQ(GRTerminate(), 0); // already stopped
    // Calls are counted, not changes of state: the second start and the refused second stop count
    // too, which makes two of each.
    EXPECT_EQ(GRInitCount(), inits + 2);
    EXPECT_EQ(GRTerminateCount(), terminates + 2);
}

TEST(ReportServiceLifecycle, NothingOfARunOutlivesTheStop) {
    ScratchFolder folder;
    GRSetPrintFolder(folder.path().c_str());
    GRInit();
    SetGridHeader(nullptr, "Old title", 1);
    // Gives the run a title and a printed file, so that the empty values after the stop show
    // something was cleared.
    ASSERT_EQ(GRPrintPrintout(OneRow("Old title")), 1);
    GRTerminate();
    EXPECT_EQ(GRCurrentTitle(), "");
    EXPECT_EQ(GRLastPrintoutPath(), "");
    GRInit();
    EXPECT_EQ(GRCurrentTitle(), "");
    EXPECT_EQ(GRLastPrintoutPath(), "");
    EXPECT_EQ(GRPrintFolder(), folder.path()); // the host's setting stays
    GRTerminate();
    GRSetPrintFolder(nullptr);
}

TEST(ReportServiceLifecycle, StoppedServiceRefusesWithAMessageAndMakesNoFile) {
    ScratchFolder folder;
    GRSetPrintFolder(folder.path().c_str());
    RecordingReportWindowSystem screen;
    WindowSystemInUse inUse(screen);
    // A service left running by an earlier test would accept the calls below, so the test goes no
    // further in that case.
    ASSERT_FALSE(GRIsRunning());
    EXPECT_EQ(SetGridHeader(nullptr, "Title", 1), 0);
    EXPECT_EQ(GRPrintPrintout(OneRow("Title")), 0);
    // Two calls are refused, but one message is expected for both together.
    ASSERT_EQ(screen.messages.size(), 1u);
    EXPECT_NE(screen.messages[0].find("not running"), std::string::npos) << screen.messages[0];
    EXPECT_TRUE(screen.notices.empty());
    EXPECT_TRUE(folder.Names().empty());
    GRSetPrintFolder(nullptr);
}

TEST_F(ReportService, SetGridHeaderKeepsTheLastTitle) {
    EXPECT_EQ(SetGridHeader(nullptr, "First", 1), 1);
    EXPECT_EQ(SetGridHeader(nullptr, "P1(Base) - Design Pressure Specifications", 1), 1);
    EXPECT_EQ(GRCurrentTitle(), "P1(Base) - Design Pressure Specifications");
    // A null title is accepted and clears the kept one; it does not leave the previous title
    // standing.
    EXPECT_EQ(SetGridHeader(nullptr, nullptr, 1), 1);
    EXPECT_EQ(GRCurrentTitle(), "");
}

TEST_F(ReportService, PrintTellsTheWindowSystemThePathOfTheNewFile) {
    WindowSystemInUse inUse(screen);
    ASSERT_EQ(GRPrintPrintout(OneRow("P1(Base) - Design Pressure Specifications")), 1);
    // In the file name each blank becomes a hyphen and the brackets stay, so " - " turns into
    // "---"; the final -1 is the first number tried in an empty folder. The title inside the PDF
    // keeps its blanks, as the text check below shows.
    const std::string path = folder.path() + "/P1(Base)---Design-Pressure-Specifications-1.pdf";
    EXPECT_EQ(screen.notices, (std::vector<std::string>{"print: " + path}));
    EXPECT_TRUE(screen.messages.empty());
    EXPECT_EQ(GRLastPrintoutPath(), path);
    EXPECT_TRUE(std::filesystem::is_regular_file(path));
    const std::string text = PdfText(path);
    EXPECT_NE(text.find("P1(Base) - Design Pressure Specifications"), std::string::npos) << text;
    EXPECT_NE(text.find("42.5"), std::string::npos) << text;
}

TEST_F(ReportService, PrintingTwiceMakesTwoFiles) {
    WindowSystemInUse inUse(screen);
    ASSERT_EQ(GRPrintPrintout(OneRow("Twice")), 1);
    ASSERT_EQ(GRPrintPrintout(OneRow("Twice")), 1);
    // The same title takes the next number, 2, and leaves the first file in place; each print
    // sends its own notice, in order.
    EXPECT_EQ(screen.notices,
              (std::vector<std::string>{"print: " + folder.path() + "/Twice-1.pdf",
                                        "print: " + folder.path() + "/Twice-2.pdf"}));
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"Twice-1.pdf", "Twice-2.pdf"}));
}

TEST_F(ReportService, WithoutAWindowSystemThePathGoesToStandardError) {
    testing::internal::CaptureStderr();
    const int printed = GRPrintPrintout(OneRow("Quiet"));
    const std::string said = testing::internal::GetCapturedStderr();
    // Checked after the capture has ended: a failing ASSERT_EQ leaves the test at once, and
    // standard error would stay captured.
    ASSERT_EQ(printed, 1);
    EXPECT_EQ(said, "print: " + folder.path() + "/Quiet-1.pdf\n");
}

TEST_F(ReportService, TitleOfTwoThousandCharactersIsPrintedWhole) {
    std::string title;
    for (int i = 0; title.size() < 2000; ++i) {
        // The running number makes each word different, so a missing or repeated stretch of the
        // title cannot pass for the whole.
        title += "Scenario" + std::to_string(i) + " ";
    }
    // The loop stops at the first word that reaches 2000, usually a little beyond it; this cuts
    // the title to exactly 2000.
    title.resize(2000);
    // The cut could leave a blank at the end, which the comparison ignores; a Z there makes the
    // loss of the last character show.
    title.back() = 'Z';
    WindowSystemInUse inUse(screen);
    ASSERT_EQ(GRPrintPrintout(OneRow(title)), 1);
    // The page breaks so long a title into lines, so both sides are compared without blanks and
    // line breaks.
    const std::string text = WithoutWhitespace(PdfText(GRLastPrintoutPath()));
    EXPECT_NE(text.find(WithoutWhitespace(title)), std::string::npos) << text;
    const std::string name = std::filesystem::path(GRLastPrintoutPath()).filename().string();
    // The title's part of the name may take up to 80 bytes; with the six of "-1.pdf" the limit is
    // 86.
    EXPECT_LE(name.size(), 80u + std::string("-1.pdf").size());
}

struct FolderProblemCase {
    const char* name;
    // Gets the scratch folder's path, prepares what the case needs there and gives the path to set
    // as print folder.
    std::string (*make)(const std::string& scratch);
    const char* says; // what the message tells of the problem
};

class ReportServiceFolderProblems : public ReportService,
                                    public testing::WithParamInterface<FolderProblemCase> {};

TEST_P(ReportServiceFolderProblems, GiveAMessageAndNoFile) {
    const std::string target = GetParam().make(folder.path());
    GRSetPrintFolder(target.c_str());
    WindowSystemInUse inUse(screen);
    // Listed after make has run, since the PlainFile case puts a file of its own into the folder.
    const auto before = folder.Names();
    EXPECT_EQ(GRPrintPrintout(OneRow("Title")), 0);
    ASSERT_EQ(screen.messages.size(), 1u);
    const std::string& message = screen.messages[0];
    EXPECT_NE(message.find("The printout was not made"), std::string::npos) << message;
    EXPECT_NE(message.find("\"" + target + "\""), std::string::npos) << message;
    EXPECT_NE(message.find(GetParam().says), std::string::npos) << message;
    EXPECT_NE(message.find("--print-dir"), std::string::npos) << message;
    EXPECT_NE(message.find("then print again"), std::string::npos) << message;
    EXPECT_TRUE(screen.notices.empty());
    EXPECT_EQ(GRLastPrintoutPath(), "");
    EXPECT_EQ(folder.Names(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Folders, ReportServiceFolderProblems,
    testing::Values(
        FolderProblemCase{"Missing", [](const std::string& scratch) { return scratch + "/absent"; },
                          "does not exist"},
        FolderProblemCase{"PlainFile",
                          [](const std::string& scratch) {
                              // The temporary stream closes at the end of this statement, so the
                              // file is there before its path is returned.
                              std::ofstream(scratch + "/file") << "x";
                              return scratch + "/file";
                          },
                          "is not a folder"},
        FolderProblemCase{"Unwritable",
                          [](const std::string& /*scratch*/) {
                              return std::string("/sys"); // refuses new files, even to root
                          },
                          "cannot be written to"}),
    [](const testing::TestParamInfo<FolderProblemCase>& info) {
        return std::string(info.param.name);
    });

struct FolderSettingCase {
    const char* name;
    const char* setting;     // null: none
    const char* environment; // null: unset
    const char* expected;    // null: the current folder
};

class PrintFolderSetting : public testing::TestWithParam<FolderSettingCase> {};

TEST_P(PrintFolderSetting, FollowsSettingThenEnvironmentThenCurrentFolder) {
    const FolderSettingCase& c = GetParam();
    // Must come before the variable is changed below, or the destructor would put back the test's
    // value.
    PrintDirEnvironment keep;
    if (c.environment != nullptr) {
        ::setenv("TOLVEX_PRINT_DIR", c.environment, 1);
    } else {
        ::unsetenv("TOLVEX_PRINT_DIR");
    }
    GRSetPrintFolder(c.setting);
    // The current folder is known only at run time, so the table marks it with a null and it is
    // looked up here.
    const std::string expected =
        c.expected != nullptr ? c.expected : std::filesystem::current_path().string();
    EXPECT_EQ(GRPrintFolder(), expected);
    GRSetPrintFolder(nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Sources, PrintFolderSetting,
    testing::Values(FolderSettingCase{"SettingWins", "/from/flag", "/from/env", "/from/flag"},
                    FolderSettingCase{"EnvironmentWithoutSetting", nullptr, "/from/env",
                                      "/from/env"},
                    FolderSettingCase{"EmptySettingIsNone", "", "/from/env", "/from/env"},
                    FolderSettingCase{"EmptyEnvironmentIsNone", nullptr, "", nullptr},
                    FolderSettingCase{"NeitherGivesTheCurrentFolder", nullptr, nullptr, nullptr}),
    [](const testing::TestParamInfo<FolderSettingCase>& info) {
        return std::string(info.param.name);
    });

} // namespace
