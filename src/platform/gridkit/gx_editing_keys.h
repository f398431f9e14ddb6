// SPDX-License-Identifier: MIT
// Which keys the cell editor owns while a cell is being edited, one rule for every
// screen: the keys that edit the text stay with the screen's editor, the rest go to the
// grid kit (GxPressGridKey).
#pragma once

#include <optional>

#include "platform/gridkit/gx_cell_input.h"

// Who takes a key pressed while a cell is being edited.
enum class GxEditingKeyOwner {
    Grid,       // the grid's: Enter commits, Up and Down move, the spin keys step the value
    CaretToEnd, // F2 (Edit): the editor keeps the text and puts its caret at the end
    Editor,     // the editor's own: the caret's keys, typing, erasing, and any key the
                // grid gives no meaning to, which the editor may use or leave unused
};

// The owner of `key` while a cell is being edited; `key` is the grid kit's meaning of
// the key the screen read, nothing for a key a grid does not know. Escape and Tab are
// the dialog's on every screen (GxPressEscape, GxMoveAlongTabOrder) and never ask.
GxEditingKeyOwner GxOwnerOfKeyWhileEditing(std::optional<GxGridKey> key);
