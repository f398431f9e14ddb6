// SPDX-License-Identifier: MIT
// The terminal window system: dialogs on a character terminal. Each modal loop paints
// the open dialogs into a cell buffer, has the terminal show it, and carries out the
// user's next key or click on the topmost dialog (terminal_key_mapping.h). Message boxes
// and the grid's warnings are boxes of their own over the dialogs, each waiting for its
// OK; a notice (where a printout went) shows on the bottom line until the next input.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/terminal/terminal_dialog_view.h"
#include "platform/terminal/terminal_hit_map.h"
#include "platform/terminal/terminal_port.h"
#include <tolvex/platform/framework/window_system.h>

class CTerminalWindowSystem : public CWindowSystem {
public:
    // The terminal must outlive the window system.
    explicit CTerminalWindowSystem(CTerminalPort& terminal);
    ~CTerminalWindowSystem() override;
    CTerminalWindowSystem(const CTerminalWindowSystem&) = delete;
    CTerminalWindowSystem& operator=(const CTerminalWindowSystem&) = delete;

    // Runs until the dialog has ended. When the terminal's input ends, Escape is pressed
    // (the cell being edited cancelled first); a dialog that stays open then ends with
    // IDCANCEL, so that nothing is stored. On a screen too small to show it, the dialog
    // takes Escape alone, which leaves it in the same way.
    void RunModalLoop(CDialog& dialog) override;
    // Waits for OK: Enter, Space, Escape or a click on the box's OK button.
    int ShowMessageBox(const char* text, UINT type) override;
    void ShowGridWarning(const char* text) override;
    void ShowNotice(const char* text) override;

    // Whether the terminal's input has ended.
    bool InputEnded() const { return inputEnded_; }

private:
    struct Drawing;
    // Paints everything and shows it; false when the screen is too small.
    bool Show();
    // Shows the screen unless it is drawn already or more input waits.
    void ShowWhenInputIsIn(Drawing& drawing);
    void WaitForOk(const std::string& text);

    CTerminalPort& terminal_;
    std::vector<std::unique_ptr<CTerminalDialogView>> dialogs_;
    std::vector<std::string> boxes_;
    std::string notice_;
    CTerminalHitMap hits_;
    bool inputEnded_ = false;
};
