// SPDX-License-Identifier: MIT
// CTestDlg: the small dialog of the test entry point, whose OK opens the design pressure
// dialog through the legacy entry point, in metric units.
#pragma once

#include "platform/framework/afx_dialog.h"

class CGReportCore;

class CTestDlg : public CDialog {
public:
    // reportCore is kept, not owned; it must outlive the dialog.
    explicit CTestDlg(CGReportCore* reportCore, CWnd* parent = nullptr);
    ~CTestDlg() override;

    const CMessageMap* GetMessageMap() const override;

    CGReportCore* reportCore;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // Runs the design pressure dialog of the report core, then ends with IDOK.
    void OnOK() override;
};
