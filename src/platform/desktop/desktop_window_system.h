// SPDX-License-Identifier: MIT
// The desktop window system: every dialog of the framework as a Qt 6 Widgets dialog,
// modal over its owner, with its controls as widgets at the template's places; message
// boxes, the grid kit's warnings and notices as Qt message boxes over the dialog.
//
// In a host that already runs Qt the window system uses the running QApplication and
// nests each dialog's modal loop in it; with none it makes one for as long as a dialog
// or a box is open. It never ends the process or the host's application.
#pragma once

#include <memory>
#include <vector>

#include "platform/framework/afx_types.h"
#include <tolvex/platform/framework/window_system.h>

class CDesktopDialog;
class QWidget;

class CDesktopWindowSystem : public CWindowSystem {
public:
    // Throws std::runtime_error, saying why in one line, when no Qt application runs and
    // Qt's platform cannot start here (the display is gone, the platform is not there).
    CDesktopWindowSystem();
    ~CDesktopWindowSystem() override;

    void RunModalLoop(CDialog& dialog) override;
    int ShowMessageBox(const char* text, UINT type) override;
    void ShowGridWarning(const char* text) override;
    void ShowNotice(const char* text) override;
    void Invalidate(CWnd& window) override;

    // The desktop dialog that shows the framework's dialog; null when it is not open.
    CDesktopDialog* FindShown(const CDialog& dialog) const;
    // The topmost open desktop dialog, or null.
    CDesktopDialog* Topmost() const;

    // Whether a Qt platform can be reached from this process: an application object
    // exists, QT_QPA_PLATFORM names one, or there is a display (WAYLAND_DISPLAY, DISPLAY).
    static bool HasDisplay();

private:
    // The window that a box or a new dialog stands over.
    QWidget* OwnerWindow() const;
    // After a box closed: the topmost dialog shows the state, the focus marked.
    void ReturnFromBox();

    std::vector<CDesktopDialog*> shown_; // open dialogs, the topmost last; not owned
};
