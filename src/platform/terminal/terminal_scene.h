// SPDX-License-Identifier: MIT
// The whole screen of the terminal window system: the open dialogs from the first to the
// topmost, the message boxes over them, and a notice on the bottom line. A dialog larger
// than the screen shows the part around its focus and scrolls as the focus moves; a
// screen too small even for that says so in one line, and how to leave.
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
// too small for the dialogs; the buffer then says so, with the message boxes over that
// line (a box is small, and what it says must not go unseen), and `hits` holds only
// the topmost box's OK.
// Message boxes carry the topmost dialog's caption.
bool PaintScene(CCellBuffer& buffer, const CTerminalScene& scene, CTerminalHitMap& hits);

// The size a screen needs for the scene's dialogs.
CCellSize SceneNeeds(const CTerminalScene& scene);

// The one line, at most `width` cells, that the screen shows when it is smaller than
// `needed`: how to leave, and the size needed as far as the width has room.
std::string TooSmallLine(int width, CCellSize needed);

// The marks at the ends of a dialog's caption bar where it runs on past the screen.
inline constexpr const char* TerminalMoreLeft = "\u25C0";
inline constexpr const char* TerminalMoreRight = "\u25B6";
