// SPDX-License-Identifier: MIT
// The floors check (scripts/floors): the tree as it is passes, and a copy of its sources
// and public headers with one include planted against the floors fails, naming the file,
// the line and the arrow, and nothing else.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "support/run_program.h"

namespace {

namespace fs = std::filesystem;

// Runs the floors script on a source tree and compares its exit code and error text with the
// expected ones: 0 and no text for a tree that passes, 1 for a breach, 2 for an argument that is
// no tree. A test that needs a breach makes a TreeCopy, lets Plant append the include and hands
// the copy's top folder to the script, so the real tree is only read. The line number Plant
// returns goes into the expected message. The script itself is run from the source tree, as the
// copy holds no scripts folder. Each such test has its own copy, so no breach carries over to
// another test.
const std::string FloorsCheck = std::string(TOLVEX_SOURCE_DIR) + "/scripts/floors";

// A copy of the tree's src/, tools/ and include/ in a folder of its own, removed at the end.
class TreeCopy {
public:
    TreeCopy() {
        // mkdtemp writes the name it chose over the six X characters in place, so the pattern has
        // to be a string that can be changed and has to end in them.
        std::string pattern = (fs::temp_directory_path() / "tolvex-floors-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot make a scratch folder for the tree's copy");
        }
        top_ = pattern;
        for (const char* folder : {"src", "tools", "include"}) {
            // Without the recursive option only the files directly in each folder would be copied,
            // not the rooms below it.
            fs::copy(fs::path(TOLVEX_SOURCE_DIR) / folder, top_ / folder,
                     fs::copy_options::recursive);
        }
    }
    ~TreeCopy() {
        // With an error code given, remove_all reports a failure there instead of throwing; an
        // exception leaving a destructor would end the whole test program.
        std::error_code ignored;
        fs::remove_all(top_, ignored);
    }
    // Two objects with the same folder would both remove it, the first while the other still needs
    // it. Declaring this also rules out an implicit move.
    TreeCopy(const TreeCopy&) = delete;
    TreeCopy& operator=(const TreeCopy&) = delete;

    const fs::path& top() const { return top_; }

    // Appends the line to the file (made when absent) and gives its line number.
    int Plant(const std::string& file, const std::string& line) {
        // The name must be relative to the top of the tree: joining an absolute path with / would
        // drop top_ and reach outside the copy.
        const fs::path path = top_ / file;
        // An output stream makes a missing file but not its folder; src/reports/summary.cpp needs
        // this. For a folder that is there it does nothing.
        fs::create_directories(path.parent_path());
        int lines = 0;
        {
            std::ifstream in(path);
            for (std::string text; std::getline(in, text);) {
                ++lines;
            }
        }
        // Append mode keeps the text already there. The file must end in a newline, or the planted
        // text would join its last line and the returned number would be one too high. The
        // temporary stream closes at the end of this statement, so the script finds the line
        // written.
        std::ofstream(path, std::ios::app) << line << '\n';
        // A file of 120 lines gives 121.
        return lines + 1;
    }

private:
    fs::path top_;
};

// An include planted in one file (its header as written: "..." or <tolvex/...>), and what
// the check says of it after "FILE:LINE: ".
struct PlantedCase {
    // Becomes the last part of the test's name, so it must be unique and hold only letters and
    // digits.
    const char* name;
    // Relative to the top, with forward slashes; it is also compared as written with the path in
    // the script's message.
    const char* file;
    const char* header;
    // Compared byte for byte, the arrow character and the header's quotes or angle brackets
    // included.
    const char* said;
};

class FloorsCheckOfAPlantedInclude : public testing::TestWithParam<PlantedCase> {};

TEST_P(FloorsCheckOfAPlantedInclude, FailsNamingTheFileTheLineAndTheArrow) {
    const PlantedCase& c = GetParam();
    TreeCopy tree;
    // The planting has to come before the run, and its line number is known only from here.
    const int line = tree.Plant(c.file, std::string("#include ") + c.header);

    const ProgramResult result = RunProgram(FloorsCheck, {tree.top().string()});

    EXPECT_EQ(result.exitCode, 1) << result.err;
    const std::string expected =
        "floors: " + std::string(c.file) + ":" + std::to_string(line) + ": " + c.said + "\n";
    // The whole error text is compared, so a second finding or another count fails the test. This
    // relies on the unchanged tree having no breach of its own.
    EXPECT_EQ(result.err, expected + "floors: 1 include against the floors; an arrow may only "
                                     "point down (see scripts/floors)\n");
}

// The cases go by kind of answer: up a floor, across to a closed room, no arrow in the table, a
// header that is not found, and the rules for public headers. To get an answer about an arrow, the
// planted header must exist in the tree; otherwise the script says it is not in the tree.
INSTANTIATE_TEST_SUITE_P(
    Breaches, FloorsCheckOfAPlantedInclude,
    testing::Values(
        PlantedCase{"StoreOnCriteria", "src/host/store/kv_store.cpp", "\"criteria/range_table.h\"",
                    "host/store → criteria (\"criteria/range_table.h\") goes up a floor"},
        PlantedCase{"BaseOnTheFramework", "src/base/utf8.cpp", "\"platform/framework/afx_types.h\"",
                    "base → platform/framework (\"platform/framework/afx_types.h\") goes up a "
                    "floor"},
        PlantedCase{"GridOnTheDialogs", "src/grid/design_grid.h", "\"dialogs/dialog_ids.h\"",
                    "grid → dialogs (\"dialogs/dialog_ids.h\") goes up a floor"},
        PlantedCase{"AnotherDialogOnTheExports", "src/dialogs/delete_range_dlg.cpp",
                    "<tolvex/entry/tolvex_exports.h>",
                    "dialogs → entry (<tolvex/entry/tolvex_exports.h>) goes up a floor"},
        PlantedCase{"TheTestDialogOnAnotherEntryHeader", "src/dialogs/test_dlg.cpp",
                    "\"entry/tolvex_module.h\"",
                    "dialogs → entry (\"entry/tolvex_module.h\") goes up a floor"},
        PlantedCase{"StoreOnTheFramework", "src/host/store/kv_object.cpp",
                    "\"platform/framework/afx_wnd.h\"",
                    "host/store → platform/framework (\"platform/framework/afx_wnd.h\") goes "
                    "across to a room it may not use"},
        PlantedCase{"TextOnTheStore", "src/host/text/kv_string.cpp",
                    "<tolvex/host/store/kv_store.h>",
                    "host/text → host/store (<tolvex/host/store/kv_store.h>) goes across to a "
                    "room it may not use"},
        PlantedCase{"FrameworkOnTheGridKit", "src/platform/framework/afx_wnd.cpp",
                    "\"platform/gridkit/gx_style.h\"",
                    "platform/framework → platform/gridkit (\"platform/gridkit/gx_style.h\") "
                    "goes across to a room it may not use"},
        PlantedCase{"DialogsOnTheCriteriaLibrary", "src/dialogs/test_dlg.cpp",
                    "\"criteria_api/criteria_table.h\"",
                    "dialogs → criteria_api (\"criteria_api/criteria_table.h\") goes across to a "
                    "room it may not use"},
        PlantedCase{"CriteriaLibraryOnADialog", "src/criteria_api/criteria_read.cpp",
                    "\"dialogs/design_criteria_dlg.h\"",
                    "criteria_api → dialogs (\"dialogs/design_criteria_dlg.h\") goes across to a "
                    "room it may not use"},
        PlantedCase{"CriteriaOnAWindowSystem", "src/criteria/range_table.cpp",
                    "<tolvex/platform/scripted/scripted_window_system.h>",
                    "criteria → platform/scripted "
                    "(<tolvex/platform/scripted/scripted_window_system.h>) goes across to a room "
                    "it may not use"},
        PlantedCase{"ExportsOnAWindowSystem", "src/entry/tolvex_module.cpp",
                    "\"platform/terminal/terminal_window_system.h\"",
                    "entry → platform/terminal (\"platform/terminal/terminal_window_system.h\") is "
                    "not an arrow of the floors table"},
        PlantedCase{"WindowSystemOnTheStore", "src/platform/terminal/terminal_screen.cpp",
                    "<tolvex/host/store/kv_store.h>",
                    "platform/terminal → host/store (<tolvex/host/store/kv_store.h>) is not an "
                    "arrow of the floors table"},
        PlantedCase{"StoreOnItsFileEngine", "src/host/store/kv_store.cpp",
                    "\"host/store/sqlite/kv_store_db.h\"",
                    "host/store → host/store/sqlite (\"host/store/sqlite/kv_store_db.h\") goes "
                    "across to a room it may not use"},
        PlantedCase{"ReportServiceOnItsPdfModule", "src/host/report/report_core.cpp",
                    "\"host/report/pdf/print_footer.h\"",
                    "host/report → host/report/pdf (\"host/report/pdf/print_footer.h\") goes "
                    "across to a room it may not use"},
        PlantedCase{"TerminalTextOnTheTerminal", "src/platform/terminal_text/terminal_text.cpp",
                    "\"platform/terminal/terminal_screen.h\"",
                    "platform/terminal_text → platform/terminal "
                    "(\"platform/terminal/terminal_screen.h\") goes up a floor"},
        PlantedCase{"AHeaderOutsideTheTree", "src/host/units/unit32.cpp",
                    "\"host/units/nowhere.h\"",
                    "includes \"host/units/nowhere.h\", which is not in the tree"},
        PlantedCase{"APublicHeaderOutsideTheTree", "src/host/units/unit32.cpp",
                    "<tolvex/host/units/nowhere.h>",
                    "includes <tolvex/host/units/nowhere.h>, which is not in the tree"},
        PlantedCase{"APublicHeaderByItsOldPath", "src/dialogs/test_dlg.cpp",
                    "\"host/store/kv_store.h\"",
                    "includes \"host/store/kv_store.h\", which is a public header now: include it "
                    "as <tolvex/host/store/kv_store.h>"},
        PlantedCase{"APublicHeaderOnASourceHeader", "include/tolvex/host/store/kv_object.h",
                    "\"base/utf8.h\"",
                    "a public header includes \"base/utf8.h\"; it may include only <tolvex/...> "
                    "and standard headers"},
        PlantedCase{"APublicHeaderUpAFloor", "include/tolvex/host/store/kv_store.h",
                    "<tolvex/entry/tolvex_exports.h>",
                    "host/store → entry (<tolvex/entry/tolvex_exports.h>) goes up a floor"},
        PlantedCase{"TheTopHeaderOnAWindowSystem", "include/tolvex/tolvex.h",
                    "<tolvex/platform/scripted/script_action.h>",
                    "entry → platform/scripted (<tolvex/platform/scripted/script_action.h>) is "
                    "not an arrow of the floors table"}),
    [](const auto& info) { return std::string(info.param.name); });

// If this fails, look here first: the copies carry the same breach, so the planted cases fail with
// it.
TEST(FloorsCheck, PassesTheTreeAsItIs) {
    const ProgramResult result = RunProgram(FloorsCheck, {TOLVEX_SOURCE_DIR});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, "");
}

TEST(FloorsCheck, NamesASourceInAFolderTheTableDoesNotKnow) {
    TreeCopy tree;
    // The returned line number is not needed, as this message names the file without a line.
    tree.Plant("src/reports/summary.cpp", "#include \"base/utf8.h\"");
    const ProgramResult result = RunProgram(FloorsCheck, {tree.top().string()});
    EXPECT_EQ(result.exitCode, 1) << result.err;
    // Searched for rather than compared whole, so the script may print other lines around it.
    EXPECT_NE(result.err.find("floors: src/reports/summary.cpp: its folder is no room of the "
                              "floors table (scripts/floors); add it there\n"),
              std::string::npos)
        << result.err;
}

TEST(FloorsCheck, RefusesAnArgumentThatIsNoTree) {
    const ProgramResult result = RunProgram(FloorsCheck, {"/nonexistent-tolvex-tree"});
    // Exit code 2 keeps a wrong argument apart from a tree with breaches, which gives 1.
    EXPECT_EQ(result.exitCode, 2) << result.err;
    EXPECT_EQ(result.err, "floors: /nonexistent-tolvex-tree has no src folder; give the top of a "
                          "Tolvex tree\n");
}

} // namespace
