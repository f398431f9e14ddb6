// SPDX-License-Identifier: MIT
// Building dialog templates in code, a control a line as a resource script lists them:
// the one way the library's resources and the tests' own dialogs are written.
#pragma once

#include <string>
#include <vector>

#include "platform/framework/afx_resources.h"

// The style and font of a modal dialog.
inline constexpr DWORD ModalDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
inline constexpr const char* DialogFontName = "MS Sans Serif";
inline constexpr int DialogFontSize = 8;

// A control with its id, kind, text, place and size (dialog units) and all its styles.
CDialogControlTemplate DialogControl(int id, DialogControlKind kind, std::string text, int x, int y,
                                     int width, int height, DWORD style, DWORD exStyle = 0);
// The control with its window class set (a custom control, or a class other than its
// kind's default).
CDialogControlTemplate WithClassName(CDialogControlTemplate control, std::string className);
// The picture control with the bitmap it shows.
CDialogControlTemplate WithBitmap(CDialogControlTemplate control, int bitmapId);

// A modal dialog of the size (dialog units) in the dialog font, with its controls in
// resource order.
CDialogTemplate DialogTemplate(int id, std::string caption, int width, int height,
                               std::vector<CDialogControlTemplate> controls = {});
