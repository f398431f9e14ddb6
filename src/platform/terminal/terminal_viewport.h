// SPDX-License-Identifier: MIT
// Where a dialog stands on the screen: centred where it fits; where it is larger than the
// screen, the part around the focus shows, and it scrolls as the focus moves.
#pragma once

#include <optional>

#include "platform/terminal/terminal_cell_buffer.h"
#include "platform/terminal/terminal_hit_map.h"
#include "platform/terminal/terminal_port.h"

// The smallest screen on which a dialog larger than it is shown in part: room for a grid
// cell beside its row's label with a cell of margin on each side, and for the header row
// and a few rows under it. Below it a part is too small to work in, and the screen says
// so in one line instead.
inline constexpr CCellSize TerminalMinimumScreen{44, 14};

// Whether a dialog of the size can be shown on the screen: along each side, it fits, or
// the screen is at least as long as TerminalMinimumScreen there and shows it in part.
bool DialogCanShow(CCellSize screen, CCellSize dialog);

// The screen place of a dialog's top-left cell (left of or above the screen when it is
// scrolled). Along each side where the dialog fits, it is centred. Along a side where it
// does not, `scroll` (the dialog's first column or line shown, kept between paints) moves
// as little as brings `focus` (a rectangle of the dialog's cells) into view with a cell
// or two beside it, its start first when it is larger than the screen, and never so far that the
// screen runs past the dialog's edge.
CCellPoint PlaceDialog(CCellSize screen, CCellSize dialog, const std::optional<CCellRect>& focus,
                       CCellPoint& scroll);

// What must stay in view of a painted dialog: the place a click reaches at its cursor
// (the focused button or edit box, the grid's current cell), else the cursor's cell;
// none when the dialog shows no cursor.
std::optional<CCellRect> FocusArea(const CCellBuffer& dialog, const CTerminalHitMap& hits);
