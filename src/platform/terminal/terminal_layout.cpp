// SPDX-License-Identifier: MIT
// Dialog units to character cells.
#include "platform/terminal/terminal_layout.h"

#include <algorithm>

namespace {

// The nearest whole number of `unit`s in `value`; halves go away from zero.
int RoundedDivision(int value, int unit) {
    // Integer division cuts toward zero, so a negative value is rounded as its positive twin: with
    // unit 4, 6 gives 8 / 4 = 2 and -6 gives -2.
    const int half = unit / 2;
    return value >= 0 ? (value + half) / unit : -((-value + half) / unit);
}

} // namespace

int DialogUnitsToColumn(int x) {
    return RoundedDivision(x, DialogUnitsPerColumn);
}

int DialogUnitsToLine(int y) {
    return RoundedDivision(y, DialogUnitsPerLine);
}

CCellRect DialogUnitsToCells(const CRect& rect) {
    CRect normal = rect;
    normal.NormalizeRect();
    // Edges are rounded, not the width, so windows sharing an edge still meet: 6 to 17 becomes
    // columns 2 to 4.
    const int left = DialogUnitsToColumn(normal.left);
    const int top = DialogUnitsToLine(normal.top);
    // Keeps at least one cell: 4 to 5 rounds to 1 and 1, and the right edge becomes 2.
    const int right = std::max(DialogUnitsToColumn(normal.right), left + 1);
    const int bottom = std::max(DialogUnitsToLine(normal.bottom), top + 1);
    return CCellRect{left, top, right - left, bottom - top};
}

int ControlLine(const CRect& rect) {
    CRect normal = rect;
    normal.NormalizeRect();
    return DialogUnitsToLine(normal.top + normal.Height() / 2);
}

CCellSize DialogCellSize(int widthUnits, int heightUnits) {
    return CCellSize{std::max(DialogUnitsToColumn(widthUnits), 4),
                     std::max(DialogUnitsToLine(heightUnits), 3)};
}
