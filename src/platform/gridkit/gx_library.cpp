// SPDX-License-Identifier: MIT
// The grid library's process-wide state.
#include "platform/gridkit/gx_library.h"

namespace {
int terminateCount = 0;
void* lastAppData = nullptr;
} // namespace

void GXTerminate(void* appData) {
    ++terminateCount;
    // Just the pointer is kept and nothing here reads through it. Each call overwrites it, so a
    // null argument replaces an earlier non-null one.
    lastAppData = appData;
}

bool GXIsTerminated() {
    return terminateCount > 0;
}

int GXTerminateCount() {
    return terminateCount;
}

void* GXLastTerminatedAppData() {
    return lastAppData;
}

void GXResetTerminateState() {
    terminateCount = 0;
    lastAppData = nullptr;
}
