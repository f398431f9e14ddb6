// SPDX-License-Identifier: MIT
// The colours of the terminal's dialogs: the classic dialog face with a dark caption bar,
// white fields, and the focus shown in the caption's colour.
#pragma once

#include "platform/framework/afx_types.h"
#include "platform/terminal/terminal_cell_buffer.h"

namespace terminal_looks {

// Pairs named colours into CCellLook values that the painting code passes on when it fills areas
// or writes text. The functions start from Look and add bold or dim on their own copy. Each
// constant here equals one of the sixteen basic palette colours exactly, so a 16-colour terminal
// maps it at distance zero.
inline constexpr COLORREF Desktop = RGB(0, 0, 0);
inline constexpr COLORREF DesktopText = RGB(192, 192, 192);
inline constexpr COLORREF Face = RGB(192, 192, 192);
inline constexpr COLORREF Text = RGB(0, 0, 0);
inline constexpr COLORREF DisabledText = RGB(128, 128, 128);
inline constexpr COLORREF CaptionBar = RGB(0, 0, 128);
inline constexpr COLORREF CaptionText = RGB(255, 255, 255);
inline constexpr COLORREF Field = RGB(255, 255, 255);
inline constexpr COLORREF FocusBackground = RGB(0, 0, 128);
inline constexpr COLORREF FocusText = RGB(255, 255, 255);
inline constexpr COLORREF GridLines = RGB(128, 128, 128);
inline constexpr COLORREF GridBackground = RGB(255, 255, 255);

inline CCellLook Look(COLORREF foreground, COLORREF background) {
    CCellLook look;
    look.foreground = foreground;
    look.background = background;
    return look;
}
inline CCellLook DesktopLook() {
    return Look(DesktopText, Desktop);
}
inline CCellLook FaceLook() {
    return Look(Text, Face);
}
// With eight colours the grey text and the face both map to index 7, so MapColorPair moves the
// text to black, index 0; dim still marks it as disabled there.
inline CCellLook DisabledLook() {
    CCellLook look = Look(DisabledText, Face);
    look.dim = true;
    return look;
}
inline CCellLook CaptionLook() {
    CCellLook look = Look(CaptionText, CaptionBar);
    look.bold = true;
    return look;
}
inline CCellLook FieldLook() {
    return Look(Text, Field);
}
inline CCellLook FocusLook() {
    CCellLook look = Look(FocusText, FocusBackground);
    look.bold = true;
    return look;
}

} // namespace terminal_looks
