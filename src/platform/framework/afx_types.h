// SPDX-License-Identifier: MIT
// Basic types and constants of the window framework stand-in: the integer, colour
// and rectangle vocabulary that dialogs, grids and the host's libraries share, by their
// short names. Never installed: a host gets only the names the public headers take, inside
// namespace tolvex (<tolvex/platform/framework/framework_types.h>), which these are.
#pragma once

#include <cstdint>

#include <tolvex/platform/framework/framework_types.h>

using BOOL = int;
using tolvex::UINT;
using tolvex::WORD;
using DWORD = std::uint32_t;
using LONG = std::int32_t;
using COLORREF = std::uint32_t;
using LPCTSTR = const char*;

inline constexpr BOOL TRUE = 1;
inline constexpr BOOL FALSE = 0;

// A colour packed as 0x00BBGGRR.
constexpr COLORREF RGB(unsigned r, unsigned g, unsigned b) {
    return static_cast<COLORREF>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr unsigned GetRValue(COLORREF c) {
    return c & 0xFF;
}
constexpr unsigned GetGValue(COLORREF c) {
    return (c >> 8) & 0xFF;
}
constexpr unsigned GetBValue(COLORREF c) {
    return (c >> 16) & 0xFF;
}

// Results of a modal dialog and of a message box; message-box types.
using tolvex::IDCANCEL;
using tolvex::IDOK;
using tolvex::MB_OK;

// Window style bits.
inline constexpr DWORD WS_VISIBLE = 0x10000000;
inline constexpr DWORD WS_DISABLED = 0x08000000;
inline constexpr DWORD WS_TABSTOP = 0x00010000;
inline constexpr DWORD WS_BORDER = 0x00800000;
inline constexpr DWORD WS_POPUP = 0x80000000;
inline constexpr DWORD WS_CAPTION = 0x00C00000;
inline constexpr DWORD WS_SYSMENU = 0x00080000;
inline constexpr DWORD WS_CHILD = 0x40000000;
inline constexpr DWORD DS_MODALFRAME = 0x80;
inline constexpr DWORD BS_DEFPUSHBUTTON = 0x1;
inline constexpr DWORD ES_NUMBER = 0x2000;
inline constexpr DWORD ES_AUTOHSCROLL = 0x80;
inline constexpr DWORD SS_LEFT = 0x0;
inline constexpr DWORD SS_BITMAP = 0xE;
inline constexpr DWORD UDS_SETBUDDYINT = 0x2;
inline constexpr DWORD UDS_ALIGNRIGHT = 0x4;
inline constexpr DWORD UDS_AUTOBUDDY = 0x10;
inline constexpr DWORD UDS_ARROWKEYS = 0x20;
// Extended styles.
inline constexpr DWORD WS_EX_RIGHT = 0x1000;
inline constexpr DWORD WS_EX_TRANSPARENT = 0x20;

struct CPoint {
    LONG x = 0;
    LONG y = 0;
};

// A rectangle by its edges; right and bottom lie just outside it.
struct CRect {
    LONG left = 0;
    LONG top = 0;
    LONG right = 0;
    LONG bottom = 0;

    CRect() = default;
    CRect(LONG l, LONG t, LONG r, LONG b) : left(l), top(t), right(r), bottom(b) {}
    LONG Width() const { return right - left; }
    LONG Height() const { return bottom - top; }
    // Swaps the edges where they are given the wrong way round.
    void NormalizeRect() {
        if (left > right) {
            LONG t = left;
            left = right;
            right = t;
        }
        if (top > bottom) {
            LONG t = top;
            top = bottom;
            bottom = t;
        }
    }
    bool operator==(const CRect&) const = default;
};
