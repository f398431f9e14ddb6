// SPDX-License-Identifier: MIT
// Dialog units from the font's metrics.
#include "platform/desktop/desktop_dialog_units.h"

#include <QFontMetrics>

// Measures a font's two base units and converts template rectangles to pixels with them.
CDesktopDialogUnits::CDesktopDialogUnits(const QFont& font) {
    const QFontMetrics metrics(font);
    static const QString letters =
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // Dividing by 26 gives twice the average of the 52 letters; adding 1 before halving rounds it:
    // 390 gives 15, then 8.
    cx_ = (metrics.horizontalAdvance(letters) / 26 + 1) / 2;
    cy_ = metrics.height();
}

QRect CDesktopDialogUnits::Rect(const CRect& rect) const {
    return QRect(X(rect.left), Y(rect.top), X(rect.right - rect.left), Y(rect.bottom - rect.top));
}
