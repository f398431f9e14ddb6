// SPDX-License-Identifier: MIT
// The scripted window system with a stopwatch: it notes when a dialog's modal loop
// starts (the dialog is built, loaded, laid out and filled: OnInitDialog has run), runs
// an optional step of the caller's there, then the script, and notes when the loop ends.
#pragma once

#include <chrono>
#include <functional>
#include <ostream>
#include <string_view>

#include <tolvex/platform/scripted/scripted_window_system.h>

using BenchClock = std::chrono::steady_clock;

class TimedWindowSystem : public CScriptedWindowSystem {
public:
    using Step = std::function<void(CDialog&)>;

    TimedWindowSystem(std::string_view script, std::ostream& transcript, Step first = {});
    ~TimedWindowSystem() override;

    void RunModalLoop(CDialog& dialog) override;

    // The times of the outermost dialog's loop.
    BenchClock::time_point LoopStarted() const { return loopStarted_; }
    BenchClock::time_point FirstStepDone() const { return firstStepDone_; }
    BenchClock::time_point LoopEnded() const { return loopEnded_; }

private:
    Step first_;
    int depth_ = 0;
    BenchClock::time_point loopStarted_{};
    BenchClock::time_point firstStepDone_{};
    BenchClock::time_point loopEnded_{};
};
