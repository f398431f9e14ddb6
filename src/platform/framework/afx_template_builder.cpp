// SPDX-License-Identifier: MIT
// Building dialog templates in code.
#include "platform/framework/afx_template_builder.h"

#include <utility>

// Fills plain template structs from arguments, so that a whole dialog can be written as one nested
// expression. DialogControl makes a control, WithClassName and WithBitmap each take one by value,
// change a single field and return it, so they can be wrapped around each other, and
// DialogTemplate takes the finished list.
CDialogControlTemplate DialogControl(int id, DialogControlKind kind, std::string text, int x, int y,
                                     int width, int height, DWORD style, DWORD exStyle) {
    CDialogControlTemplate control;
    control.id = id;
    control.kind = kind;
    control.text = std::move(text);
    control.x = x;
    control.y = y;
    control.width = width;
    control.height = height;
    control.style = style;
    control.exStyle = exStyle;
    return control;
}

CDialogControlTemplate WithClassName(CDialogControlTemplate control, std::string className) {
    control.className = std::move(className);
    return control;
}

CDialogControlTemplate WithBitmap(CDialogControlTemplate control, int bitmapId) {
    control.bitmapId = bitmapId;
    return control;
}

CDialogTemplate DialogTemplate(int id, std::string caption, int width, int height,
                               std::vector<CDialogControlTemplate> controls) {
    CDialogTemplate dialog;
    dialog.id = id;
    dialog.caption = std::move(caption);
    dialog.width = width;
    dialog.height = height;
    // Font and style are no parameters: a caller who needs others changes them in the returned
    // template.
    dialog.fontName = DialogFontName;
    dialog.fontSize = DialogFontSize;
    dialog.style = ModalDialogStyle;
    dialog.controls = std::move(controls);
    return dialog;
}
