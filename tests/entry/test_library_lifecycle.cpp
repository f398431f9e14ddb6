// SPDX-License-Identifier: MIT
// The library as a host sees it: exactly six exports, the report service started once
// at load and stopped once at unload, and the framework state of the library current
// only inside its exports.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "entry_test_support.h"
#include "host/report/grid_report.h"
#include "host/report/grid_report_test_hooks.h"
#include "platform/framework/afx_module_state.h"
#include "support/run_program.h"

namespace {

// What `nm -D --defined-only LIBRARY` writes.
std::string DefinedDynamicSymbols() {
    // The test asks nm about the file itself, because dlsym could confirm the expected names but
    // not reveal additional ones.
    const ProgramResult result = RunProgram("nm", {"-D", "--defined-only", LibraryPath()});
    EXPECT_EQ(result.exitCode, 0) << "nm failed: " << result.err;
    return result.out;
}

TEST(ExportedSymbols, AreExactlyTheSixEntryPoints) {
    std::vector<std::string> names;
    std::istringstream lines(DefinedDynamicSymbols());
    for (std::string line; std::getline(lines, line);) {
        // A line reads address, type, name. One with fewer than three words leaves the name empty
        // and is skipped.
        std::istringstream words(line);
        std::string address, type, name;
        words >> address >> type >> name;
        if (!name.empty()) {
            names.push_back(name);
        }
    }
    // The vectors are compared element by element, and the expected names are written in sorted
    // order.
    std::sort(names.begin(), names.end());
    const std::vector<std::string> expected = {
        DesignCritGuiOpenOldSymbol,  "design_crit_pres_gui_open", "design_crit_pres_gui_open_old",
        "design_crit_pres_gui_test", "design_crit_temp_gui_open", "design_crit_test"};
    EXPECT_EQ(names, expected);
}

TEST(LibraryLifecycle, LoadStartsTheReportServiceOnceAndUnloadStopsItOnce) {
    // The counters run on for the whole process, so the test measures the change and not the
    // absolute values.
    const int initsBefore = GRInitCount();
    const int terminatesBefore = GRTerminateCount();
    {
        // Lives in a block of its own: the closing brace unloads the library, and the checks after
        // it see the effect.
        LoadedLibrary library;
        ASSERT_TRUE(library.IsLoaded()) << library.Error();
        EXPECT_EQ(GRInitCount(), initsBefore + 1);
        EXPECT_EQ(GRTerminateCount(), terminatesBefore);
        EXPECT_TRUE(GRIsRunning());

        // Dialogs opened in between start and stop nothing.
        auto testExport = library.Get<DesignCritPresGuiTestFunction>("design_crit_pres_gui_test");
        ASSERT_NE(testExport, nullptr);
        std::ostringstream transcript;
        CScriptedWindowSystem user("click Cancel\n", transcript);
        AfxSetWindowSystem(&user);
        testExport(nullptr, nullptr, nullptr, 0);
        testExport(nullptr, nullptr, nullptr, 0);
        // The user is a local of this block, so it is detached before it is destroyed.
        AfxSetWindowSystem(nullptr);
        EXPECT_EQ(GRInitCount(), initsBefore + 1);
        EXPECT_EQ(GRTerminateCount(), terminatesBefore);
    }
    EXPECT_EQ(GRInitCount(), initsBefore + 1);
    EXPECT_EQ(GRTerminateCount(), terminatesBefore + 1);
    EXPECT_FALSE(GRIsRunning());
}

// Each pass unloads the library at its end. If it stayed loaded, the second dlopen would just add
// a reference to it and run no start-up code, and the count would not reach initsBefore + 2.
TEST(LibraryLifecycle, EachLoadIsAStartOfItsOwn) {
    const int initsBefore = GRInitCount();
    const int terminatesBefore = GRTerminateCount();
    for (int load = 1; load <= 2; ++load) {
        LoadedLibrary library;
        ASSERT_TRUE(library.IsLoaded()) << library.Error();
        EXPECT_EQ(GRInitCount(), initsBefore + load);
    }
    EXPECT_EQ(GRTerminateCount(), terminatesBefore + 2);
}

class ModuleState : public ExportTest {};

TEST_F(ModuleState, IsTheLibrarysInsideAnExportAndTheCallersAfter) {
    // Kept as a reference and compared by address later, so another state with the same name would
    // not pass.
    CModuleState& before = AfxGetModuleState();
    Script("click Cancel\n");

    PresGuiTest()(nullptr, nullptr, nullptr, 0);

    // The scripted user noted this name when the modal loop started, which is inside the export.
    EXPECT_EQ(user->moduleNames, std::vector<std::string>{"Tolvex"});
    EXPECT_EQ(&AfxGetModuleState(), &before);
}

// A window system that fails in the middle of a dialog.
class FailingWindowSystem : public CWindowSystem {
public:
    // The exception starts below the dialog code and has to pass through it before the export can
    // catch it.
    void RunModalLoop(CDialog&) override { throw std::runtime_error("screen lost"); }
    int ShowMessageBox(const char* text, UINT /*type*/) override {
        // Message boxes still work here, so a failure reported through one can be checked.
        messages.emplace_back(text);
        return IDOK;
    }
    void ShowGridWarning(const char*) override {}
    void ShowNotice(const char*) override {}
    std::vector<std::string> messages;
};

// Two exports fail the same way in turn, so the second call also shows that the first left the
// library usable.
TEST_F(ModuleState, IsRestoredAndNoExceptionLeavesAnExport) {
    store.AddObject("V-1");
    CModuleState& before = AfxGetModuleState();
    FailingWindowSystem failing;
    AfxSetWindowSystem(&failing);

    EXPECT_NO_THROW(PresOpen()(CkvString("V-1"), 1, 0, CkvString(""), nullptr));
    EXPECT_NO_THROW(PresGuiTest()(nullptr, nullptr, nullptr, 0));

    // The failing window system is a local and is destroyed before the fixture's destructor would
    // detach it.
    AfxSetWindowSystem(nullptr);
    EXPECT_EQ(&AfxGetModuleState(), &before);
    // One message per failed export; the count is asserted because the first one is read next.
    ASSERT_EQ(failing.messages.size(), 2u);
    EXPECT_NE(failing.messages[0].find("screen lost"), std::string::npos) << failing.messages[0];
    EXPECT_TRUE(OwnAttributes("V-1").empty());
}

} // namespace
