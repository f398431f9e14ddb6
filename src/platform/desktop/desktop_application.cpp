// SPDX-License-Identifier: MIT
// Making a QApplication when the host runs none.
#include "platform/desktop/desktop_application.h"

#include <QApplication>

namespace {

// QApplication keeps references to its argument count and vector for its lifetime.
int applicationArgc = 1;
char applicationName[] = "tolvex";
char* applicationArgv[] = {applicationName, nullptr};

} // namespace

CDesktopApplicationScope::CDesktopApplicationScope() {
    if (QApplication::instance() != nullptr) {
        return;
    }
    made_ = std::make_unique<QApplication>(applicationArgc, applicationArgv);
    // Closing the last window must not end anything: the caller decides when it is done.
    QApplication::setQuitOnLastWindowClosed(false);
}

CDesktopApplicationScope::~CDesktopApplicationScope() = default;
