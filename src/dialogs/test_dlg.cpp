// SPDX-License-Identifier: MIT
// The test dialog.
#include "dialogs/test_dlg.h"

#include "dialogs/dialog_ids.h"
#include "host/text/str_list.h"
#include <tolvex/entry/tolvex_exports.h>

CTestDlg::CTestDlg(CGReportCore* reportCore_, CWnd* parent)
    : CDialog(TestDialogResource, parent), reportCore(reportCore_) {}

CTestDlg::~CTestDlg() = default;

const CMessageMap* CTestDlg::GetMessageMap() const {
    // The map adds no entries of its own and passes everything on to CDialog's; being static, it
    // outlives the call that returns its address.
    static const CMessageMap map{CDialog::GetMessageMap(), {}};
    return &map;
}

void CTestDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
}

BOOL CTestDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    return TRUE;
}

void CTestDlg::OnOK() {
    CStrList first;
    CStrList second;
    constexpr std::int32_t MetricUnits = 1;
    // The lists only fill ignored parameters. With a null reportCore this returns at once without
    // a dialog.
    design_crit_pres_gui_open_old(&first, &second, nullptr, 0, MetricUnits, reportCore);
    // Reached after the pressure dialog has closed, so the test dialog stays open until then.
    CDialog::OnOK();
}
