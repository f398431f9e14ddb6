// SPDX-License-Identifier: MIT
// The recording window system of the tests.
#include "support/recording_window_system.h"

// Makes itself the process's window system for its lifetime and hands the place back at the end,
// so nested recorders must end in reverse order. Calls from the framework become counters or
// entries in one event list, and Texts filters that list by kind without changing its order.
RecordingWindowSystem::RecordingWindowSystem() : previous_(AfxGetWindowSystem()) {
    AfxSetWindowSystem(this);
}

RecordingWindowSystem::~RecordingWindowSystem() {
    AfxSetWindowSystem(previous_);
}

void RecordingWindowSystem::RunModalLoop(CDialog& dialog) {
    ++modalLoops_;
    if (onModalLoop) {
        onModalLoop(dialog);
    }
}

int RecordingWindowSystem::ShowMessageBox(const char* text, UINT type) {
    events_.push_back(Event{Kind::MessageBox, text ? text : "", type});
    return IDOK;
}

void RecordingWindowSystem::ShowGridWarning(const char* text) {
    events_.push_back(Event{Kind::GridWarning, text ? text : "", 0});
}

void RecordingWindowSystem::ShowNotice(const char* text) {
    events_.push_back(Event{Kind::Notice, text ? text : "", 0});
}

void RecordingWindowSystem::Invalidate(CWnd& /*window*/) {
    ++invalidations_;
}

std::vector<std::string> RecordingWindowSystem::Texts(Kind kind) const {
    std::vector<std::string> texts;
    for (const Event& event : events_) {
        if (event.kind == kind) {
            texts.push_back(event.text);
        }
    }
    return texts;
}

// Leaves onModalLoop and the installed window system as they are, so a test can clear between two
// steps.
void RecordingWindowSystem::Clear() {
    events_.clear();
    modalLoops_ = 0;
    invalidations_ = 0;
}
