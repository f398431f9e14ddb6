// SPDX-License-Identifier: MIT
// One action of a scripted user, as the script parser reads it and the scripted window
// system carries it out against the topmost open dialog.
#pragma once

#include <string>

enum class ScriptActionKind {
    Edit,   // edit R C TEXT: make (R, C) current, start editing, replace the text, Enter
    Type,   // type TEXT: edit the current cell's text without committing it
    Start,  // start R C: make (R, C) current and start editing it
    Spin,   // spin R C up|down: click a spin button of cell (R, C)
    Escape, // escape: cancel the cell being edited, or press Escape on the dialog
    Click,  // click NAME | click ID: press a button
    Set,    // set ID TEXT: put the text into edit control ID
    Dump,   // dump: write the dialog's state to the transcript
};

struct ScriptAction {
    ScriptActionKind kind = ScriptActionKind::Dump;
    int line = 0;           // the script line it stands on, from 1
    std::string source;     // the action as written, without its comment and outer blanks
    unsigned row = 0;       // Edit, Start, Spin
    unsigned col = 0;       // Edit, Start, Spin
    bool up = false;        // Spin
    int controlId = 0;      // Set, and Click by id
    std::string buttonName; // Click by name ("OK", "Cancel", ...); empty for a click by id
    std::string text;       // Edit, Type, Set
};
