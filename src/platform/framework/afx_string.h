// SPDX-License-Identifier: MIT
// CString as the window framework offers it: the class itself lives in base (cstring.h),
// below the framework, so that the host's libraries have it without the framework.
#pragma once

#include "base/cstring.h"
