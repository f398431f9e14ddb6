// SPDX-License-Identifier: MIT
// The grid as a window, and the handle window that shows a grid in a dialog.
#pragma once

#include <memory>

#include "platform/framework/afx_wnd.h"
#include "platform/gridkit/gx_grid_core.h"

// A grid that is also a window of the framework: a change of the grid asks the window
// system to redraw it.
class CGXGridWnd : public CWnd, public CGXGridCore {
public:
    CGXGridWnd();
    ~CGXGridWnd() override;

protected:
    void OnGridChanged() override;
};

// The window a dialog puts in place of its grid control (window class "GXWnd"). It
// takes a grid over and shows it over its whole client area.
//
// Ownership: AttachGrid takes the grid from its creator; the handle window owns it from
// then on and destroys it with itself (or when another grid is attached). A creator
// keeps at most a plain pointer to the grid it handed across.
class CGXGridHandleWnd : public CWnd {
public:
    CGXGridHandleWnd();
    ~CGXGridHandleWnd() override;

    // Takes the grid over, makes it a child window covering the client area and tells the
    // grid which handle window shows it. A null grid only releases the one attached.
    void AttachGrid(std::unique_ptr<CGXGridWnd> grid);
    // The attached grid, or null.
    CGXGridWnd* GetGrid() const { return grid_.get(); }
    // Gives the attached grid up again; null when none is attached.
    std::unique_ptr<CGXGridWnd> DetachGrid();

    // Initialises the attached grid: calls its OnGridInitialUpdate, once per attached
    // grid. FALSE when no grid is attached.
    BOOL Initialize();
    bool IsInitialized() const { return initialized_; }

private:
    std::unique_ptr<CGXGridWnd> grid_;
    bool initialized_ = false;
};
