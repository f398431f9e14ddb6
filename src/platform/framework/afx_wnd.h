// SPDX-License-Identifier: MIT
// CWnd: a window of the framework stand-in. A window has an id, a text, a place in its
// parent (dialog units for dialog controls), style bits and children. Nothing is drawn
// here: a window system reads these and puts them on a screen.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/framework/afx_message_map.h"
#include "platform/framework/afx_string.h"
#include "platform/framework/afx_types.h"

class CWnd : public CCmdTarget {
public:
    CWnd() = default;
    ~CWnd() override;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    const CMessageMap* GetMessageMap() const override;

    // Window identity.
    int GetDlgCtrlID() const { return id_; }
    void SetDlgCtrlID(int id) { id_ = id; }
    const std::string& GetClassName() const { return className_; }
    void SetClassName(std::string name) { className_ = std::move(name); }

    // Text.
    void SetWindowText(const char* text);
    void GetWindowText(CString& text) const { text = text_.c_str(); }
    CString GetWindowText() const { return CString(text_); }

    // Place, in the parent's units (dialog units for the controls of a dialog).
    const CRect& GetWindowRect() const { return rect_; }
    void MoveWindow(const CRect& rect);
    // The client area, from (0, 0) to the window's size.
    void GetClientRect(CRect* rect) const;

    // Style bits.
    DWORD GetStyle() const { return style_; }
    DWORD GetExStyle() const { return exStyle_; }
    // Clears the bits of `remove`, then sets those of `add`; nothing is moved.
    void ModifyStyle(DWORD remove, DWORD add);
    void ModifyStyleEx(DWORD remove, DWORD add);
    bool IsWindowVisible() const { return (style_ & WS_VISIBLE) != 0; }
    bool IsWindowEnabled() const { return (style_ & WS_DISABLED) == 0; }
    void ShowWindow(bool show) { ModifyStyle(show ? 0 : WS_VISIBLE, show ? WS_VISIBLE : 0); }
    void EnableWindow(bool enable) {
        ModifyStyle(enable ? WS_DISABLED : 0, enable ? 0 : WS_DISABLED);
    }

    // The window tree. A parent does not own its children: each child belongs to the
    // object that declared it (a dialog's member, or the dialog's own list of controls).
    CWnd* GetParent() const { return parent_; }
    void SetParent(CWnd* parent);
    const std::vector<CWnd*>& Children() const { return children_; }
    // The child with the id, or null.
    CWnd* GetDlgItem(int id) const;

    // Makes this window take the place of `parent`'s child `id` (as a dialog's member
    // window takes over a control its template created): it gets that control's id,
    // text, place, style bits and, when it has none of its own, its window class, and
    // stands where the control stood among `parent`'s children, so that resource order
    // and tab order stay. The replaced control leaves the window tree; its owner still
    // destroys it. TRUE when this window stands there afterwards (also when it already
    // did); FALSE when `parent` is null or has no child `id`. What the control kept of
    // its own kind (a spin's range and buddy, a picture's bitmap) comes along through
    // TakeOverControlState.
    BOOL SubclassDlgItem(int id, CWnd* parent);

    // Asks the window system to redraw this window; `erase` has no meaning here.
    void Invalidate(BOOL erase = TRUE);

protected:
    // Makes room for `more` children beyond those the window has.
    void ReserveChildren(std::size_t more) { children_.reserve(children_.size() + more); }

    // Called by SubclassDlgItem with the control this window replaces: a control class
    // copies the state of its kind from a control of the same kind. Nothing by default.
    virtual void TakeOverControlState(const CWnd& /*replaced*/) {}

private:
    void RemoveChild(CWnd* child);
    void ReplaceChild(CWnd* old, CWnd* replacement);

    int id_ = 0;
    std::string className_;
    std::string text_;
    CRect rect_;
    DWORD style_ = 0;
    DWORD exStyle_ = 0;
    CWnd* parent_ = nullptr;
    std::vector<CWnd*> children_;
};
