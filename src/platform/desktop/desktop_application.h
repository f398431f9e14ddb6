// SPDX-License-Identifier: MIT
// The Qt application object for as long as the desktop shows something: the host's
// running QApplication when there is one, else one made here and removed again when the
// outermost dialog or box has closed.
#pragma once

#include <memory>

class QApplication;

class CDesktopApplicationScope {
public:
    CDesktopApplicationScope();
    ~CDesktopApplicationScope();
    CDesktopApplicationScope(const CDesktopApplicationScope&) = delete;
    CDesktopApplicationScope& operator=(const CDesktopApplicationScope&) = delete;

private:
    std::unique_ptr<QApplication> made_; // null when the host's application is used
};
