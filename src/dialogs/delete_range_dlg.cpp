// SPDX-License-Identifier: MIT
// The Delete Range dialog.
#include "dialogs/delete_range_dlg.h"

#include "dialogs/dialog_ids.h"

CDeleteRangeDlg::CDeleteRangeDlg(int rangeCount_, CWnd* parent)
    : CDialog(DeleteRangeDialogResource, parent), rangeCount(rangeCount_) {}

CDeleteRangeDlg::~CDeleteRangeDlg() = default;

const CMessageMap* CDeleteRangeDlg::GetMessageMap() const {
    static const CMessageMap map{CDialog::GetMessageMap(), {}};
    return &map;
}

void CDeleteRangeDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, RangeEditId, rangeEdit);
    DDX_Control(pDX, RangeSpinId, rangeSpin);
    DDX_Text(pDX, RangeEditId, rangeNumber);
}

BOOL CDeleteRangeDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // The up-down control's range message: the upper end in the low word, the lower end
    // in the high word, 16 bits each.
    rangeSpin.SetRangePacked(CSpinButtonCtrl::PackRange(1, rangeCount));
    return TRUE;
}

void CDeleteRangeDlg::OnOK() {
    CDialog::OnOK();
}
