// SPDX-License-Identifier: MIT
// Placing a dialog on the screen, and scrolling it to keep its focus in view.
#include "platform/terminal/terminal_viewport.h"

#include <algorithm>

namespace {

// The cells beside the focus that scrolling brings into view with it, where the screen
// has room: the neighbouring text or the frame, and room for the marks of a cut edge.
constexpr int FocusMargin = 2;

// The screen place of a dialog's first cell along one side.
int PlaceAlong(int screenLength, int dialogLength, int focusStart, int focusLength, bool hasFocus,
               int& scroll) {
    if (dialogLength <= screenLength) {
        scroll = 0;
        return (screenLength - dialogLength) / 2;
    }
    if (hasFocus) {
        const int margin = std::clamp((screenLength - focusLength) / 2, 0, FocusMargin);
        const int start = focusStart - margin;
        const int end = start + std::min(focusLength + 2 * margin, screenLength);
        if (end > scroll + screenLength) {
            scroll = end - screenLength;
        }
        if (start < scroll) {
            scroll = start;
        }
    }
    scroll = std::clamp(scroll, 0, dialogLength - screenLength);
    return -scroll;
}

} // namespace

bool DialogCanShow(CCellSize screen, CCellSize dialog) {
    const bool across = dialog.width <= screen.width || screen.width >= TerminalMinimumScreen.width;
    const bool down =
        dialog.height <= screen.height || screen.height >= TerminalMinimumScreen.height;
    return across && down;
}

CCellPoint PlaceDialog(CCellSize screen, CCellSize dialog, const std::optional<CCellRect>& focus,
                       CCellPoint& scroll) {
    const CCellRect area = focus.value_or(CCellRect{});
    return CCellPoint{
        PlaceAlong(screen.width, dialog.width, area.left, area.width, focus.has_value(), scroll.x),
        PlaceAlong(screen.height, dialog.height, area.top, area.height, focus.has_value(),
                   scroll.y)};
}

std::optional<CCellRect> FocusArea(const CCellBuffer& dialog, const CTerminalHitMap& hits) {
    const std::optional<CCellPoint>& cursor = dialog.Cursor();
    if (!cursor) {
        return std::nullopt;
    }
    return hits.PlaceAt(cursor->x, cursor->y).value_or(CCellRect{cursor->x, cursor->y, 1, 1});
}
