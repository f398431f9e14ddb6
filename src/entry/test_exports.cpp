// SPDX-License-Identifier: MIT
// The two test exports: the Delete Range dialog with two ranges, and the test dialog.
#include "dialogs/delete_range_dlg.h"
#include "dialogs/test_dlg.h"
#include "entry/tolvex_module.h"
#include <tolvex/entry/tolvex_exports.h>

extern "C" int design_crit_pres_gui_test(void* /*ignored1*/, void* /*ignored2*/, void* /*ignored3*/,
                                         std::int32_t /*ignored4*/) {
    RunInTolvexModule([] {
        constexpr int TestRangeCount = 2;
        CDeleteRangeDlg dialog(TestRangeCount, nullptr);
        dialog.DoModal();
    });
    return 0;
}

extern "C" int design_crit_test(void* /*ignored1*/, void* /*ignored2*/, void* /*ignored3*/,
                                std::int32_t /*ignored4*/, CGReportCore* reportCore) {
    RunInTolvexModule([&] {
        CTestDlg dialog(reportCore, nullptr);
        dialog.DoModal();
    });
    return 0;
}
