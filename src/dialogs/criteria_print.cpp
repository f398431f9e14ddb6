// SPDX-License-Identifier: MIT
// The Print button of the criteria dialogs.
#include "dialogs/criteria_print.h"

#include "host/project/kv_zem_lib.h"
#include "host/report/grid_report.h"
#include "platform/framework/afx_wnd.h"
#include "platform/gridkit/gx_grid_core.h"

namespace {
// The size of each name buffer the project interface writes, terminator included.
constexpr int ProjectNameBufferSize = 256;
} // namespace

CString CriteriaPrintTitle(const CString& dialogTitle) {
    char project[ProjectNameBufferSize] = {};
    char scenario[ProjectNameBufferSize] = {};
    CString header;
    if (CkvZemLib::GetCurrentProjectScenario(project, scenario) == 0) {
        header.Format("%s", dialogTitle.GetString());
        return header;
    }
    project[ProjectNameBufferSize - 1] = '\0';
    scenario[ProjectNameBufferSize - 1] = '\0';
    header.Format("%s(%s) - %s", project, scenario, dialogTitle.GetString());
    return header;
}

void PrintCriteriaGrid(const CWnd& dialog, CGXGridCore* grid, const CkvString& objectName,
                       const CkvString& objectScope) {
    CString title;
    dialog.GetWindowText(title);
    const CString header = CriteriaPrintTitle(title);
    SetGridHeader(grid, header.GetString(), 1);
    SetGridObject(grid, objectName.Text(), objectScope.Text());
    if (grid != nullptr) {
        PrintGrid(grid, 0);
    }
}
