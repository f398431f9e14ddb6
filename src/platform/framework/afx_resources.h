// SPDX-License-Identifier: MIT
// A library's resources as data: dialog templates, bitmaps, the string table and the
// version information. A library registers them into its module state at load time, and
// the framework looks them up in the module state that is current (afx_module_state.h).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/framework/afx_types.h"

// The kinds of control a dialog template lists.
enum class DialogControlKind {
    PushButton,
    DefaultPushButton, // the button Enter presses when the focus is on no button
    EditBox,
    StaticText,
    StaticPicture, // shows the bitmap `bitmapId`
    UpDown,        // an up-down (spin) control
    Custom,        // a window of class `className`, such as "GXWnd"
};

// One control of a dialog template. The place is in dialog units. `style` holds all of
// the control's style bits: nothing is implied, so a control without WS_VISIBLE is
// hidden and one without WS_TABSTOP is not reached by the Tab key.
struct CDialogControlTemplate {
    int id = 0;
    DialogControlKind kind = DialogControlKind::StaticText;
    std::string text;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    DWORD style = 0;
    DWORD exStyle = 0;
    std::string className; // for Custom: the window class; for the others its default
    int bitmapId = 0;      // for StaticPicture
};

// A dialog template: the dialog's caption, size (dialog units), font and style, and
// its controls in resource order, which is also the tab order.
struct CDialogTemplate {
    int id = 0;
    std::string caption;
    int width = 0;
    int height = 0;
    std::string fontName;
    int fontSize = 0;
    DWORD style = 0;
    std::vector<CDialogControlTemplate> controls;
};

// A bitmap: its size in pixels and two renderings of it, an SVG image for screens that
// show pictures and a text form (lines separated by '\n') for text screens.
struct CBitmapResource {
    int id = 0;
    int widthPixels = 0;
    int heightPixels = 0;
    std::string svg;
    std::string textForm;
};

// The resources of one library. Adding a resource with an id that is already there
// replaces the earlier one.
class CResourceSet {
public:
    void AddDialogTemplate(CDialogTemplate dialogTemplate);
    void AddBitmap(CBitmapResource bitmap);
    void AddString(UINT id, std::string text);
    // Version information by key, such as "FileDescription" or "InternalName".
    void SetVersionValue(const std::string& key, std::string value);

    // The resource with the id, or null.
    const CDialogTemplate* FindDialogTemplate(int id) const;
    const CBitmapResource* FindBitmap(int id) const;
    const std::string* FindString(UINT id) const;
    // The version value of the key; empty when there is none.
    std::string GetVersionValue(const std::string& key) const;

private:
    std::map<int, CDialogTemplate> dialogs_;
    std::map<int, CBitmapResource> bitmaps_;
    std::map<UINT, std::string> strings_;
    std::map<std::string, std::string> version_;
};
