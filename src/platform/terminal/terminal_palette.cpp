// SPDX-License-Identifier: MIT
// Nearest terminal colours by distance in RGB, within the part of the palette that
// suits the colour (tinted or neutral) on terminals with few colours.
#include "platform/terminal/terminal_palette.h"

#include <algorithm>
#include <limits>

namespace {

// Maps RGB colours to palette indexes by trying candidates and keeping the one at the smallest
// squared distance. Nearest picks the candidates: indexes 16 to 255 with 256 colours or more,
// otherwise the basic colours split into tinted and neutral. MapColorPair searches once per colour
// and again for the foreground if both land on one index. Table positions are the palette indexes,
// so their order matters.
constexpr COLORREF BasicColors[16] = {
    RGB(0, 0, 0),       RGB(128, 0, 0),   RGB(0, 128, 0),   RGB(128, 128, 0),
    RGB(0, 0, 128),     RGB(128, 0, 128), RGB(0, 128, 128), RGB(192, 192, 192),
    RGB(128, 128, 128), RGB(255, 0, 0),   RGB(0, 255, 0),   RGB(255, 255, 0),
    RGB(0, 0, 255),     RGB(255, 0, 255), RGB(0, 255, 255), RGB(255, 255, 255),
};
constexpr int CubeLevels[6] = {0, 95, 135, 175, 215, 255};

// The channels become signed before subtracting, so a negative difference cannot wrap. No root is
// taken, as squares order the same way.
long Distance(COLORREF a, COLORREF b) {
    const long dr = static_cast<long>(GetRValue(a)) - static_cast<long>(GetRValue(b));
    const long dg = static_cast<long>(GetGValue(a)) - static_cast<long>(GetGValue(b));
    const long db = static_cast<long>(GetBValue(a)) - static_cast<long>(GetBValue(b));
    return dr * dr + dg * dg + db * db;
}

int Spread(COLORREF c) {
    const unsigned high = std::max({GetRValue(c), GetGValue(c), GetBValue(c)});
    const unsigned low = std::min({GetRValue(c), GetGValue(c), GetBValue(c)});
    return static_cast<int>(high - low);
}

// A colour counts as tinted when its channels differ by this much or more.
constexpr int TintThreshold = 32;

// These are the positions of black, the two greys and white in BasicColors and must follow its
// order.
bool IsNeutralBasic(int index) {
    return index == 0 || index == 7 || index == 8 || index == 15;
}

// The nearest of the first `count` basic colours, among the tinted ones or the neutral
// ones as `tinted` says, leaving out `excluded`.
int NearestBasic(COLORREF color, int count, bool tinted, int excluded) {
    int best = -1;
    long bestDistance = std::numeric_limits<long>::max();
    for (int index = 0; index < count; ++index) {
        // Equality means the wrong group: a neutral entry while tinted ones are wanted, or the
        // reverse.
        if (index == excluded || IsNeutralBasic(index) == tinted) {
            continue;
        }
        if (const long d = Distance(color, BasicColors[index]); d < bestDistance) {
            best = index;
            bestDistance = d;
        }
    }
    return best;
}

int NearestOfBasic(COLORREF color, int count, int excluded) {
    // Pale yellow (255, 255, 192) has a spread of 63, so it becomes yellow, index 11, although
    // white is nearer by distance.
    const bool tinted = Spread(color) >= TintThreshold;
    const int best = NearestBasic(color, count, tinted, excluded);
    return best >= 0 ? best : NearestBasic(color, count, !tinted, excluded);
}

// The nearest of the 256-colour cube and grey ramp (indexes 16 to 255).
int NearestOf256(COLORREF color, int excluded) {
    int best = 16;
    long bestDistance = std::numeric_limits<long>::max();
    for (int index = 16; index < 256; ++index) {
        if (index == excluded) {
            continue;
        }
        if (const long d = Distance(color, TerminalPaletteColor(index)); d < bestDistance) {
            best = index;
            bestDistance = d;
        }
    }
    return best;
}

int Nearest(COLORREF color, int colorCount, int excluded) {
    if (colorCount >= 256) {
        return NearestOf256(color, excluded);
    }
    // Counts from 16 to 255 search sixteen colours; anything lower searches eight, even a count
    // below 8.
    return NearestOfBasic(color, colorCount >= 16 ? 16 : 8, excluded);
}

unsigned Lightness(COLORREF c) {
    return 299 * GetRValue(c) + 587 * GetGValue(c) + 114 * GetBValue(c);
}

} // namespace

COLORREF TerminalPaletteColor(int index) {
    if (index < 0) {
        return RGB(0, 0, 0);
    }
    if (index < 16) {
        return BasicColors[index];
    }
    if (index < 232) {
        // The offset is read as three base-6 digits, red first: index 208 gives 192, digits 5, 2,
        // 0, hence (255, 135, 0).
        const int cube = index - 16;
        return RGB(static_cast<unsigned>(CubeLevels[cube / 36]),
                   static_cast<unsigned>(CubeLevels[(cube / 6) % 6]),
                   static_cast<unsigned>(CubeLevels[cube % 6]));
    }
    if (index < 256) {
        const auto grey = static_cast<unsigned>(8 + 10 * (index - 232));
        return RGB(grey, grey, grey);
    }
    return RGB(255, 255, 255);
}

int NearestTerminalColor(COLORREF color, int colorCount) {
    return Nearest(color, colorCount, -1);
}

CTerminalColorPair MapColorPair(COLORREF foreground, COLORREF background, int colorCount) {
    CTerminalColorPair pair;
    pair.background = Nearest(background, colorCount, -1);
    pair.foreground = Nearest(foreground, colorCount, -1);
    // Equal input colours are left equal, so text meant to blend into its background still does.
    if (pair.foreground == pair.background && foreground != background) {
        pair.foreground = Nearest(foreground, colorCount, pair.background);
        // Dim is set only if the replacement is darker than the colour asked for: grey 128 moved
        // to black gives 128000 > 0.
        pair.dim = Lightness(foreground) > Lightness(TerminalPaletteColor(pair.foreground));
    }
    return pair;
}

// The comparison is strict, so equal lightness gives false.
bool ShowsLightOnDark(COLORREF foreground, COLORREF background) {
    return Lightness(background) < Lightness(foreground);
}

bool TextStandsApartWithoutColor(COLORREF foreground) {
    return foreground != RGB(0, 0, 0) && foreground != RGB(255, 255, 255);
}
