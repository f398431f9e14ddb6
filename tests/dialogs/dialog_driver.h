// SPDX-License-Identifier: MIT
// A window system for the dialog tests: a user who carries out a list of steps, each
// against the dialog whose modal loop is running (the topmost one), through the
// framework's and the grid kit's user actions. A dialog opened by a step runs its own
// loop, which takes the steps that follow. What the user sees and could not do is
// logged, one event a line:
//   "dialog: CAPTION", "end: CODE", "message: TEXT", "warning: TEXT", "notice: TEXT",
//   "refused: WHAT (REASON)".
// When the steps run out, Escape is pressed on each open dialog; one that stays open is
// ended with IDCANCEL.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/framework/afx_dialog.h"
#include "platform/gridkit/gx_grid_core.h"
#include <tolvex/platform/framework/window_system.h>

class DialogDriver : public CWindowSystem {
public:
    using Step = std::function<void(CDialog&)>;

    // The driver is the process's window system while it lives.
    DialogDriver();
    ~DialogDriver() override;
    DialogDriver(const DialogDriver&) = delete;
    DialogDriver& operator=(const DialogDriver&) = delete;

    // ---- steps, appended in order ----
    DialogDriver& Do(Step step);
    DialogDriver& Click(int buttonId);
    // Makes the cell current, starts editing, replaces the text and commits (Enter).
    DialogDriver& Edit(ROWCOL row, ROWCOL col, const std::string& text);
    // Makes the cell current, starts editing and replaces the text; nothing is committed.
    DialogDriver& Type(ROWCOL row, ROWCOL col, const std::string& text);
    // The user replaces the text of an edit box.
    DialogDriver& TypeInto(int editId, const std::string& text);
    DialogDriver& SpinArrow(int spinId, bool up);
    DialogDriver& Enter();
    DialogDriver& Escape();

    // ---- CWindowSystem ----
    void RunModalLoop(CDialog& dialog) override;
    int ShowMessageBox(const char* text, UINT type) override;
    void ShowGridWarning(const char* text) override;
    void ShowNotice(const char* text) override;

    const std::vector<std::string>& Log() const { return log_; }
    // The log lines that start with `prefix` ("message: "), without it.
    std::vector<std::string> Lines(const std::string& prefix) const;
    std::vector<std::string> Messages() const { return Lines("message: "); }
    std::size_t RemainingSteps() const { return steps_.size() - next_; }

private:
    void Refused(const std::string& what, const std::string& reason);

    CWindowSystem* previous_;
    std::vector<Step> steps_;
    std::size_t next_ = 0;
    std::vector<std::string> log_;
};

// The grid a criteria dialog shows in its grid control; null when it has none.
CGXGridCore* DialogGrid(const CDialog& dialog);
