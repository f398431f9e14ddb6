// SPDX-License-Identifier: MIT
// The whole screen of the terminal window system: the open dialogs from the first to the
// topmost, the message boxes over them, and a notice on the bottom line. A screen too
// small for the dialogs says how large it must be instead.
#pragma once

#include <string>
#include <vector>

#include "platform/terminal/terminal_cell_buffer.h"
#include "platform/terminal/terminal_dialog_view.h"
#include "platform/terminal/terminal_hit_map.h"
#include "platform/terminal/terminal_port.h"

struct CTerminalScene {
    std::vector<CTerminalDialogView*> dialogs; // the first opened first
    std::vector<std::string> boxes;            // message boxes waiting for OK, topmost last
    std::string notice;                        // shown until the user's next input
};

// Paints the scene into the buffer, which has the screen's size. Only the uppermost
// dialog or box answers clicks: `hits` holds its places alone. False when the screen is
// too small for the dialogs; the buffer then says so and `hits` is empty.
bool PaintScene(CCellBuffer& buffer, const CTerminalScene& scene, CTerminalHitMap& hits);

// The size a screen needs for the scene's dialogs.
CCellSize SceneNeeds(const CTerminalScene& scene);

// The text the screen shows when it is smaller than `needed`.
std::vector<std::string> TooSmallText(CCellSize screen, CCellSize needed);
