// SPDX-License-Identifier: MIT
// CGReportCore: the user instance and window handed over by the host.
#include "host/report/report_core.h"

CGReportCore::CGReportCore(unsigned long userInstance, CWnd* window)
    : userInstance_(userInstance), window_(window) {}

unsigned long CGReportCore::GetUserInstance() const {
    return userInstance_;
}

CWnd* CGReportCore::GetWindow() const {
    return window_;
}
