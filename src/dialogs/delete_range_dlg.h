// SPDX-License-Identifier: MIT
// CDeleteRangeDlg: asks which range to delete. It only collects the number; a criteria
// dialog's Delete button hands it to the grid after OK.
#pragma once

#include "platform/framework/afx_controls.h"
#include "platform/framework/afx_dialog.h"

class CDeleteRangeDlg : public CDialog {
public:
    // rangeCount: the number of ranges, the upper end of the spin arrows.
    explicit CDeleteRangeDlg(int rangeCount, CWnd* parent = nullptr);
    ~CDeleteRangeDlg() override;

    const CMessageMap* GetMessageMap() const override;

    CEdit rangeEdit;
    CSpinButtonCtrl rangeSpin;
    // The range to delete; read it after DoModal gave IDOK. Not checked against
    // rangeCount: a typed number may lie outside the table.
    int rangeNumber = 1;
    int rangeCount;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    // Shows the number and sets the spin range 1 to rangeCount.
    BOOL OnInitDialog() override;
    // Reads the number; an edit box that holds none keeps the dialog open.
    void OnOK() override;
};
