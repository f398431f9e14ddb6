// SPDX-License-Identifier: MIT
// The grid library's process-wide state: its end, which a module that used grids calls
// once when it unloads, and what tests observe of it.
#pragma once

// Ends the grid library's state for the module whose application data is given (null
// is accepted). Calling it again counts again; grids may still be made afterwards.
void GXTerminate(void* appData = nullptr);

// Whether GXTerminate was called in this process, and how often.
bool GXIsTerminated();
int GXTerminateCount();
// The application data given to the last GXTerminate (null before the first).
void* GXLastTerminatedAppData();
// Forgets the calls above, so that a test starts from a library that was never ended.
void GXResetTerminateState();
