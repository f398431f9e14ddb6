// SPDX-License-Identifier: MIT
// The scripted window system: a user who follows a script, for tests and automation.
// It runs each dialog's modal loop by carrying out the script's actions against the
// topmost open dialog and writes what happens to a transcript, one event a line:
//
//   dialog: CAPTION              a dialog opened (its modal loop started)
//   end: IDOK | end: IDCANCEL    it ended
//   message: TEXT                a message box, answered with OK
//   warning: TEXT                an entry the grid refused
//   TEXT                         a notice, as given (the print service's "print: PATH")
//   refused: ACTION (REASON)     an action the user could not do; the run goes on
//   button/edit/spin/grid/cell   the lines of `dump`
//
// A dialog opened by an action (a nested dialog) runs its own modal loop, which takes
// the actions that follow. When the script runs out while dialogs are open, Escape is
// pressed on each, innermost first; a dialog that stays open after that is ended with
// IDCANCEL, so that a run always ends.
#pragma once

#include <cstddef>
#include <optional>
#include <ostream>
#include <string_view>
#include <vector>

#include <tolvex/platform/framework/window_system.h>
#include <tolvex/platform/scripted/script_action.h>

class CScriptedWindowSystem : public CWindowSystem {
public:
    // Reads the whole script first: throws ScriptParseError (script_parser.h) naming the
    // first bad line. The transcript stream must outlive the window system.
    CScriptedWindowSystem(std::string_view script, std::ostream& transcript);

    void RunModalLoop(CDialog& dialog) override;
    int ShowMessageBox(const char* text, tolvex::UINT type) override;
    void ShowGridWarning(const char* text) override;
    void ShowNotice(const char* text) override;

    // The actions not yet carried out.
    std::size_t RemainingActions() const { return actions_.size() - next_; }

    // Names the user attribute of a grid's cells that `dump` writes as each cell's origin;
    // until it is named, the origin is written empty. Whoever makes the window system for
    // a grid says which, for the window system knows no grid's attributes.
    void SetOriginAttribute(tolvex::WORD attribute) { originAttribute_ = attribute; }

private:
    void Run(CDialog& dialog, const ScriptAction& action);
    void Click(CDialog& dialog, const ScriptAction& action);
    void Dump(const CDialog& dialog);
    void WriteLine(const std::string& line);

    std::vector<ScriptAction> actions_;
    std::size_t next_ = 0;
    std::ostream& transcript_;
    std::optional<tolvex::WORD> originAttribute_;
};
