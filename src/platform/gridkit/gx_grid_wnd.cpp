// SPDX-License-Identifier: MIT
// The grid window and the handle window that shows it.
#include "platform/gridkit/gx_grid_wnd.h"

CGXGridWnd::CGXGridWnd() = default;

CGXGridWnd::~CGXGridWnd() = default;

void CGXGridWnd::OnGridChanged() {
    CGXGridCore::OnGridChanged();
    Invalidate();
}

CGXGridHandleWnd::CGXGridHandleWnd() {
    SetClassName("GXWnd");
}

// The grid goes first, while this window is still whole, so that it leaves the window
// tree cleanly.
CGXGridHandleWnd::~CGXGridHandleWnd() {
    grid_.reset();
}

void CGXGridHandleWnd::AttachGrid(std::unique_ptr<CGXGridWnd> grid) {
    grid_ = std::move(grid);
    initialized_ = false;
    if (!grid_) {
        return;
    }
    CRect client;
    GetClientRect(&client);
    grid_->SetParent(this);
    grid_->MoveWindow(client);
    grid_->SetHandleWnd(this);
    grid_->ModifyStyle(0, WS_CHILD | WS_VISIBLE);
}

std::unique_ptr<CGXGridWnd> CGXGridHandleWnd::DetachGrid() {
    if (grid_) {
        grid_->SetParent(nullptr);
    }
    initialized_ = false;
    return std::move(grid_);
}

BOOL CGXGridHandleWnd::Initialize() {
    if (!grid_) {
        return FALSE;
    }
    if (!initialized_) {
        initialized_ = true;
        CRect client;
        GetClientRect(&client);
        grid_->MoveWindow(client);
        grid_->OnGridInitialUpdate();
    }
    return TRUE;
}
