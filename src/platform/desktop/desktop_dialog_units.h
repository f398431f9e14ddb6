// SPDX-License-Identifier: MIT
// Dialog units on the desktop: a template's places and sizes turned into pixels through
// the dialog font's average character width and height (x * cx / 4, y * cy / 8), so that
// a dialog keeps its template's layout in whatever font and scale the desktop uses.
#pragma once

#include <QFont>
#include <QRect>

#include "platform/framework/afx_types.h"

class CDesktopDialogUnits {
public:
    // The units of a dialog shown in `font`: cx the average width of the Latin letters,
    // cy the height of a line.
    explicit CDesktopDialogUnits(const QFont& font);

    int X(int units) const { return units * cx_ / 4; }
    int Y(int units) const { return units * cy_ / 8; }
    QRect Rect(const CRect& rect) const;
    int AverageCharWidth() const { return cx_; }
    int LineHeight() const { return cy_; }

private:
    int cx_;
    int cy_;
};
