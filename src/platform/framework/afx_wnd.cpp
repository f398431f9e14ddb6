// SPDX-License-Identifier: MIT
// CWnd: texts, places, style bits and the window tree.
#include "platform/framework/afx_wnd.h"

#include <algorithm>

#include <tolvex/platform/framework/window_system.h>

// Keeps a window's text, rectangle and style bits and its links in the window tree, and passes
// redraw requests to the window system when there is one. Each link is held on two sides, as the
// child's parent_ and in the parent's children_, and SetParent, ReplaceChild and the destructor
// keep the two in step. The pointers own nothing, so destroying a window only unlinks it.
CWnd::~CWnd() {
    // Children may outlive this window; with parent_ left set, their own destructors would call
    // RemoveChild on a dead parent.
    for (CWnd* child : children_) {
        child->parent_ = nullptr;
    }
    if (parent_ != nullptr) {
        parent_->RemoveChild(this);
    }
}

const CMessageMap* CWnd::GetMessageMap() const {
    static const CMessageMap map{CCmdTarget::GetMessageMap(), {}};
    return &map;
}

void CWnd::SetWindowText(const char* text) {
    text_ = text ? text : "";
    Invalidate();
}

void CWnd::MoveWindow(const CRect& rect) {
    rect_ = rect;
    Invalidate();
}

void CWnd::GetClientRect(CRect* rect) const {
    if (rect != nullptr) {
        *rect = CRect(0, 0, rect_.Width(), rect_.Height());
    }
}

void CWnd::ModifyStyle(DWORD remove, DWORD add) {
    // A bit named in both masks ends up set. Style 0x10010000 with remove 0x10000000 and add
    // 0x08000000 gives 0x08010000.
    style_ = (style_ & ~remove) | add;
    Invalidate();
}

void CWnd::ModifyStyleEx(DWORD remove, DWORD add) {
    exStyle_ = (exStyle_ & ~remove) | add;
}

void CWnd::SetParent(CWnd* parent) {
    if (parent_ == parent) {
        return;
    }
    if (parent_ != nullptr) {
        parent_->RemoveChild(this);
    }
    parent_ = parent;
    if (parent_ != nullptr) {
        parent_->children_.push_back(this);
    }
}

CWnd* CWnd::GetDlgItem(int id) const {
    for (CWnd* child : children_) {
        if (child->id_ == id) {
            return child;
        }
    }
    return nullptr;
}

BOOL CWnd::SubclassDlgItem(int id, CWnd* parent) {
    if (parent == nullptr) {
        return FALSE;
    }
    CWnd* placeholder = parent->GetDlgItem(id);
    // Tested before anything is copied, so a repeated call succeeds and changes nothing.
    if (placeholder == this) {
        return TRUE;
    }
    if (placeholder == nullptr) {
        return FALSE;
    }
    id_ = placeholder->id_;
    text_ = placeholder->text_;
    rect_ = placeholder->rect_;
    style_ = placeholder->style_;
    exStyle_ = placeholder->exStyle_;
    if (className_.empty()) {
        className_ = placeholder->className_;
    }
    TakeOverControlState(*placeholder);
    // Leaves the former parent first, or this window would stay listed there too. ReplaceChild
    // looks up the placeholder afterwards, so the removal cannot shift its place even under the
    // same parent.
    if (parent_ != nullptr) {
        parent_->RemoveChild(this);
    }
    parent->ReplaceChild(placeholder, this);
    Invalidate();
    return TRUE;
}

void CWnd::Invalidate(BOOL /*erase*/) {
    if (CWindowSystem* system = AfxGetWindowSystem()) {
        system->Invalidate(*this);
    }
}

void CWnd::RemoveChild(CWnd* child) {
    // Leaves child->parent_ as it is: the callers either set it next or are destroying the child.
    children_.erase(std::remove(children_.begin(), children_.end(), child), children_.end());
}

void CWnd::ReplaceChild(CWnd* old, CWnd* replacement) {
    const auto place = std::find(children_.begin(), children_.end(), old);
    if (place == children_.end()) {
        return;
    }
    *place = replacement;
    old->parent_ = nullptr;
    replacement->parent_ = this;
}
