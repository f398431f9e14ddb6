// SPDX-License-Identifier: MIT
// Basic vocabulary of the grid kit: cell coordinates, cell ranges, the numbers of its
// cell controls and user attributes, and the meanings it gives to the modify types,
// update flags and command types that callers pass.
#pragma once

#include "platform/framework/afx_types.h"

// A row or column number. Row 0 is the header row, column 0 the label column.
using ROWCOL = unsigned int;

// ---- cell controls (the kind of control a cell edits or shows its value with) ----

inline constexpr WORD GxControlEdit = 52512;     // "Edit Control": a one-line text entry
inline constexpr WORD GxControlStatic = 52513;   // "Static Text": shows its value, never edits
inline constexpr WORD GxControlSpinEdit = 52519; // "Spin Edit": a text entry with up and down
                                                 // buttons that step its number by 1

// ---- user attributes the grid kit itself reads ----

inline constexpr WORD GxAttrSpinMinimum = 51014; // "SpinBound: Min. Value", a number in US form
inline constexpr WORD GxAttrSpinMaximum = 51015; // "SpinBound: Max. Value", a number in US form

// ---- modify types ----
// A store (SetStyleRange, SetValueRange, ChangeStandardStyle, ...) takes a modify type:
//   GxModifyReplace (0): the given style replaces the cell's own style (or the base style)
//       as a whole: what the given style leaves unset is unset afterwards. For
//       SetValueRange the given value replaces the cell's value and nothing else changes.
// A fetch (GetStyleRowCol) takes a modify type:
//   GxFetchOwn (2): the cell's complete own style, value included, replaces the style
//       passed in. The base styles are not composed in: ComposedStyle gives the look.
// Other modify types are refused (the call returns FALSE and changes nothing).
inline constexpr int GxModifyReplace = 0;
inline constexpr int GxFetchOwn = 2;

// ---- update flags ----
// GxUpdateRedraw (2), or any nonzero value: after the change the grid's change listeners
// are told (a view redraws). 0: the change is made silently.
inline constexpr UINT GxUpdateNone = 0;
inline constexpr UINT GxUpdateRedraw = 2;

// ---- command types ----
// GxCommandNormal (0): an ordinary command. The grid kit keeps no undo history, so no
// other command type has a meaning; they are accepted and act as 0.
inline constexpr int GxCommandNormal = 0;

// ---- style values ----

// Horizontal alignment (SetHorizontalAlignment).
inline constexpr DWORD GxAlignLeft = 0;
inline constexpr DWORD GxAlignCenter = 1;
inline constexpr DWORD GxAlignRight = 2;
// Vertical alignment (SetVerticalAlignment).
inline constexpr DWORD GxAlignTop = 0;
inline constexpr DWORD GxAlignVCenter = 4;
inline constexpr DWORD GxAlignBottom = 8;
// Frame types (SetDraw3dFrame).
inline constexpr int GxFrameNormal = 0;
inline constexpr int GxFrameRaised = 1;
inline constexpr int GxFrameInset = 2;

// ---- sizes ----
// Sizes are in dialog units, the units of a dialog control's place.
inline constexpr int GxDefaultRowHeight = 8; // one line of text
inline constexpr int GxDefaultColWidth = 40;

// A rectangle of cells, both corners included. CGXRange(row, col) is one cell.
struct CGXRange {
    ROWCOL top = 0;
    ROWCOL left = 0;
    ROWCOL bottom = 0;
    ROWCOL right = 0;

    CGXRange() = default;
    CGXRange(ROWCOL row, ROWCOL col) : top(row), left(col), bottom(row), right(col) {}
    CGXRange(ROWCOL top_, ROWCOL left_, ROWCOL bottom_, ROWCOL right_)
        : top(top_), left(left_), bottom(bottom_), right(right_) {}

    bool IsValid() const { return top <= bottom && left <= right; }
    bool IsCellInRange(ROWCOL row, ROWCOL col) const {
        return row >= top && row <= bottom && col >= left && col <= right;
    }
    bool operator==(const CGXRange&) const = default;
};
