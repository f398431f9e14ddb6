// SPDX-License-Identifier: MIT
// The test dialog: its OK runs the legacy design pressure entry point in metric units.
// The entry point is the library's; here a stand-in notes how it was called.
#include <gtest/gtest.h>

#include "dialog_test_support.h"
#include "dialogs/test_dlg.h"
#include "host/report/report_core.h"
#include "host/text/str_list.h"
#include <tolvex/entry/tolvex_exports.h>

namespace {

struct LegacyCall {
    void* first = nullptr;
    void* second = nullptr;
    void* third = nullptr;
    std::int32_t fourth = -1;
    std::int32_t unitsSystem = -1;
    CGReportCore* reportCore = nullptr;
    bool listsEmpty = false;
    bool testDialogOpen = false;
};

std::vector<LegacyCall> legacyCalls;
CDialog* runningTestDialog = nullptr;

} // namespace

extern "C" int design_crit_pres_gui_open_old(void* first, void* second, void* third,
                                             std::int32_t fourth, std::int32_t unitsSystem,
                                             CGReportCore* reportCore) {
    // The six arguments fill the first six members in declaration order, so reordering LegacyCall
    // would mix them up. The two flags start as false and are worked out below.
    LegacyCall call{first, second, third, fourth, unitsSystem, reportCore};
    auto* firstList = static_cast<CStrList*>(first);
    auto* secondList = static_cast<CStrList*>(second);
    // The null checks come first, so a null list gives false instead of being read.
    call.listsEmpty = firstList != nullptr && secondList != nullptr &&
                      firstList->GetLength() == 0 && secondList->GetLength() == 0;
    call.testDialogOpen = runningTestDialog != nullptr && !runningTestDialog->HasEnded();
    legacyCalls.push_back(call);
    return 0;
}

namespace {

class TestDialog : public DialogTest {
protected:
    // The vector outlives a test, and the tests count its entries from zero.
    TestDialog() { legacyCalls.clear(); }
    // The dialog is a local of the test body and already destroyed here, so the pointer must not
    // reach the next test.
    ~TestDialog() override { runningTestDialog = nullptr; }
};

TEST_F(TestDialog, OkRunsTheLegacyPressureDialogInMetricUnitsThenEnds) {
    CGReportCore core(4, nullptr);
    CTestDlg dialog(&core);
    runningTestDialog = &dialog;
    user.Click(IDOK);

    EXPECT_EQ(dialog.DoModal(), IDOK);

    // Stops the test when there is no call, since element 0 is read next.
    ASSERT_EQ(legacyCalls.size(), 1u);
    const LegacyCall& call = legacyCalls[0];
    EXPECT_NE(call.first, nullptr);
    EXPECT_NE(call.second, nullptr);
    EXPECT_NE(call.first, call.second);
    EXPECT_TRUE(call.listsEmpty);
    EXPECT_EQ(call.unitsSystem, 1);
    EXPECT_EQ(call.reportCore, &core);
    EXPECT_TRUE(call.testDialogOpen) << "the criteria dialog runs before the test dialog ends";
    EXPECT_EQ(user.Lines("dialog: "), std::vector<std::string>{"Test"});
}

TEST_F(TestDialog, EnterPressesItsDefaultOk) {
    CGReportCore core(1, nullptr);
    CTestDlg dialog(&core);
    user.Enter();

    EXPECT_EQ(dialog.DoModal(), IDOK);

    EXPECT_EQ(legacyCalls.size(), 1u);
}

TEST_F(TestDialog, EscapeOpensNothing) {
    CGReportCore core(1, nullptr);
    CTestDlg dialog(&core);
    user.Escape();

    EXPECT_EQ(dialog.DoModal(), IDCANCEL);

    EXPECT_TRUE(legacyCalls.empty());
}

} // namespace
