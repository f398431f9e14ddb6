// SPDX-License-Identifier: MIT
// A window system for tests: it records the message boxes, grid warnings and notices it
// is asked to show, in order, answers every box with OK, and runs a modal loop by
// calling a test's function (or by returning at once). It is the process's window
// system while it lives and puts the previous one back when it goes.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/framework/afx_types.h"
#include <tolvex/platform/framework/window_system.h>

class RecordingWindowSystem : public CWindowSystem {
public:
    enum class Kind { MessageBox, GridWarning, Notice };
    struct Event {
        Kind kind;
        std::string text;
        UINT type = 0; // the message-box type; 0 for the other kinds
        bool operator==(const Event&) const = default;
    };

    RecordingWindowSystem();
    ~RecordingWindowSystem() override;
    RecordingWindowSystem(const RecordingWindowSystem&) = delete;
    RecordingWindowSystem& operator=(const RecordingWindowSystem&) = delete;

    void RunModalLoop(CDialog& dialog) override;
    int ShowMessageBox(const char* text, UINT type) override;
    void ShowGridWarning(const char* text) override;
    void ShowNotice(const char* text) override;
    void Invalidate(CWnd& window) override;

    // What a modal loop does: called with the dialog; it should end the dialog. Without
    // one the loop returns at once.
    std::function<void(CDialog&)> onModalLoop;

    const std::vector<Event>& Events() const { return events_; }
    // The texts of the events of one kind, in order.
    std::vector<std::string> Texts(Kind kind) const;
    std::vector<std::string> MessageBoxes() const { return Texts(Kind::MessageBox); }
    std::vector<std::string> GridWarnings() const { return Texts(Kind::GridWarning); }
    std::vector<std::string> Notices() const { return Texts(Kind::Notice); }
    int ModalLoops() const { return modalLoops_; }
    int Invalidations() const { return invalidations_; }
    void Clear();

private:
    CWindowSystem* previous_;
    std::vector<Event> events_;
    int modalLoops_ = 0;
    int invalidations_ = 0;
};
