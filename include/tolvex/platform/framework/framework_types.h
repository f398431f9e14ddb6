// SPDX-License-Identifier: MIT
// The window framework's integer types and dialog results that the public headers take,
// in namespace tolvex, so that a host's own TRUE, BOOL or UINT (from curses, glib or its
// own code) never meets them. The framework's code reaches them by their short names
// through its own afx_types.h.
#pragma once

#include <cstdint>

namespace tolvex {

using UINT = unsigned int;
using WORD = std::uint16_t;

// Results of a modal dialog and of a message box.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;

// Message-box types: an OK button only, no icon.
inline constexpr UINT MB_OK = 0x0;

} // namespace tolvex
