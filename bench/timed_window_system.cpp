// SPDX-License-Identifier: MIT
// The stopwatch around the scripted user.
#include "timed_window_system.h"

#include <utility>

// Installs itself as the window system while it lives and times the outermost modal loop around
// the base class's script run.
TimedWindowSystem::TimedWindowSystem(std::string_view script, std::ostream& transcript, Step first)
    : CScriptedWindowSystem(script, transcript), first_(std::move(first)) {
    AfxSetWindowSystem(this);
}

TimedWindowSystem::~TimedWindowSystem() {
    AfxSetWindowSystem(nullptr);
}

void TimedWindowSystem::RunModalLoop(CDialog& dialog) {
    // Counted before first_ runs, so a dialog opened inside sees depth 1 or more and leaves the
    // times alone.
    const bool outermost = depth_++ == 0;
    if (outermost) {
        loopStarted_ = BenchClock::now();
        if (first_) {
            first_(dialog);
        }
        // Set even without a first step.
        firstStepDone_ = BenchClock::now();
    }
    CScriptedWindowSystem::RunModalLoop(dialog);
    --depth_;
    if (outermost) {
        loopEnded_ = BenchClock::now();
    }
}
