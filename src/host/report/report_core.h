// SPDX-License-Identifier: MIT
// CGReportCore: the host's report core object, through which the host hands an
// extension the user instance it works for and the window that owns its dialogs.
#pragma once

class CWnd;

class CGReportCore {
public:
    // `window` is not owned; it must outlive the uses of this object.
    CGReportCore(unsigned long userInstance, CWnd* window);

    unsigned long GetUserInstance() const;
    // The window the host keeps for the extension's dialogs; may be null.
    CWnd* GetWindow() const;

private:
    unsigned long userInstance_;
    CWnd* window_;
};
