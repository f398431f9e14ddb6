// SPDX-License-Identifier: MIT
// The window system seam: the one place where the framework meets a screen. A window
// system runs a dialog's modal loop from a source of user actions, shows message boxes,
// the grid kit's warnings and notices, and redraws windows that changed. Behaviour that
// must be the same on every screen (focus, tab order, Enter and Escape, editing rules)
// lives in the framework and the grid kit, not here.
#pragma once

#include <tolvex/platform/framework/framework_types.h>

class CDialog;
class CWnd;

class CWindowSystem {
public:
    virtual ~CWindowSystem() = default;

    // Runs the modal loop of a dialog whose window and controls exist and whose
    // OnInitDialog has run; returns when the dialog has ended (EndDialog).
    virtual void RunModalLoop(CDialog& dialog) = 0;

    // Shows a message box with an OK button over the topmost dialog and waits for the
    // user to confirm it; returns IDOK.
    virtual int ShowMessageBox(const char* text, tolvex::UINT type) = 0;

    // Shows the text with which the grid refused an entry.
    virtual void ShowGridWarning(const char* text) = 0;

    // Tells the user something that needs no answer, such as where a printout went.
    virtual void ShowNotice(const char* text) = 0;

    // A window's look changed; the screen may redraw it. Nothing to do by default.
    virtual void Invalidate(CWnd& /*window*/) {}
};

// The process-wide window system; null when the host set none. The host keeps
// ownership of the object it sets.
void AfxSetWindowSystem(CWindowSystem* system);
CWindowSystem* AfxGetWindowSystem();

// The application message box: the text in a box with the buttons of `type` (only
// MB_OK is used). Without a window system the text goes to standard error and the box
// counts as answered with OK. `helpContext` is accepted and has no meaning here.
int AfxMessageBox(const char* text, tolvex::UINT type = tolvex::MB_OK,
                  tolvex::UINT helpContext = 0);
