// SPDX-License-Identifier: MIT
// Whether Qt's platform can start in this process's environment. Qt ends a process
// whose platform cannot start (a display that is gone, a platform that is not
// installed) by aborting it, so the desktop tries the start in a child process first and
// says in one line why it cannot be used.
#pragma once

#include <optional>
#include <string>

// Nothing when a Qt application can be made here (or one runs already); else why not,
// in one line that says what to do.
std::optional<std::string> DesktopPlatformProblem();
