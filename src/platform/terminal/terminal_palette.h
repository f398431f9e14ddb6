// SPDX-License-Identifier: MIT
// The colours a terminal has, and the nearest of them to a colour of the framework, so
// that a cell's look shows as closely as the terminal allows and always stays legible.
#pragma once

#include "platform/framework/afx_types.h"

// The colour index of the terminal nearest to `color`, for a terminal with
// `colorCount` colours: 256 or more uses the 6×6×6 cube and the grey ramp of the
// 256-colour palette; 16 and 8 use the basic colours, where a tinted colour (pale
// yellow, navy) keeps its tint and a neutral one (white, grey) its lightness.
int NearestTerminalColor(COLORREF color, int colorCount);

// The colour of a palette index, as the terminals' common defaults have it.
COLORREF TerminalPaletteColor(int index);

// A foreground and background pair as the terminal shows it. When both would come out
// as the same colour, the foreground takes the next nearest one that differs and `dim`
// says the text should be shown dimmed to keep its lighter look.
struct CTerminalColorPair {
    int foreground = 7;
    int background = 0;
    bool dim = false;
    bool operator==(const CTerminalColorPair&) const = default;
};
CTerminalColorPair MapColorPair(COLORREF foreground, COLORREF background, int colorCount);

// Whether a terminal without colours should show the cell in reverse video: its
// background is darker than its text, as with a caption bar or the focused button.
bool ShowsLightOnDark(COLORREF foreground, COLORREF background);

// Whether a terminal without colours should give a text a cue of its own: its colour is
// neither black nor white, the two such a terminal has, so that the colour alone set it
// apart from the text around it (a grey value, a tinted one). Such text is shown in
// italics there (dimmed where the terminal has no italics).
bool TextStandsApartWithoutColor(COLORREF foreground);
