// SPDX-License-Identifier: MIT
// CDialog: the user's actions (clicks, Enter, Escape, Tab, typing, spin arrows), the
// same on every screen.
#include <algorithm>
#include <optional>
#include <string>

#include "platform/framework/afx_controls.h"
#include "platform/framework/afx_dialog.h"

namespace {

// Why a user cannot reach the control, or nothing when it can.
std::optional<std::string> UnreachableReason(const CWnd& control) {
    // Visibility is tested first, so a control that is both hidden and disabled is reported as
    // "hidden".
    if (!control.IsWindowVisible()) {
        return "hidden";
    }
    if (!control.IsWindowEnabled()) {
        return "disabled";
    }
    return std::nullopt;
}

std::string NoControl(int controlId) {
    return "no control " + std::to_string(controlId);
}

// The class test has to come before the style test, because the low style bits are read per window
// class: in Win32 the bit of BS_DEFPUSHBUTTON means ES_CENTER on an edit box. The first match
// among the children wins even when it is hidden or disabled; PressEnter then refuses instead of
// trying a later button.
CWnd* FindDefaultButton(const CWnd& dialog) {
    for (CWnd* child : dialog.Children()) {
        if (AfxIsButton(*child) && (child->GetStyle() & BS_DEFPUSHBUTTON) != 0) {
            return child;
        }
    }
    return nullptr;
}

} // namespace

bool CDialog::IsReachable(const CWnd& control) {
    return !UnreachableReason(control);
}

CActionResult CDialog::ClickButton(int controlId) {
    CWnd* button = GetDlgItem(controlId);
    if (button == nullptr) {
        return CActionResult::Refused(NoControl(controlId));
    }
    if (!AfxIsButton(*button)) {
        return CActionResult::Refused("not a button");
    }
    if (const auto reason = UnreachableReason(*button)) {
        return CActionResult::Refused(*reason);
    }
    // The focus is recorded before the click is routed, so a handler sees this button as the
    // focused control, and a handler that moves the focus has the last word.
    focusId_ = controlId;
    focusReason_ = AfxFocusReason::Mouse;
    // The result is dropped: Done means that the click was delivered, even if no handler took it.
    OnCommand(controlId, BN_CLICKED);
    return CActionResult::Done();
}

CActionResult CDialog::PressEnter() {
    const CWnd* focus = GetFocusedControl();
    // With the focus on an edit box and a default button of id 7, the target becomes 7; with no
    // default button it stays IDOK.
    int target = IDOK;
    if (focus != nullptr && AfxIsButton(*focus)) {
        target = focus->GetDlgCtrlID();
    } else if (const CWnd* defaultButton = FindDefaultButton(*this)) {
        target = defaultButton->GetDlgCtrlID();
    }
    // A missing control is let through here, since IDOK may have no button in the dialog and must
    // still be routed. Unlike ClickButton, this leaves the focus where it was.
    if (const CWnd* button = GetDlgItem(target)) {
        if (const auto reason = UnreachableReason(*button)) {
            return CActionResult::Refused(*reason);
        }
    }
    OnCommand(target, BN_CLICKED);
    return CActionResult::Done();
}

void CDialog::PressEscape() {
    // No control is looked up, so a hidden or disabled Cancel button does not block Escape.
    OnCommand(IDCANCEL, BN_CLICKED);
}

CWnd* CDialog::GetFocusedControl() const {
    // The id is resolved anew on each call, so the result is also null when no child has the
    // recorded id any longer.
    return focusId_ ? GetDlgItem(*focusId_) : nullptr;
}

CActionResult CDialog::SetFocusTo(int controlId, AfxFocusReason reason) {
    const CWnd* control = GetDlgItem(controlId);
    if (control == nullptr) {
        return CActionResult::Refused(NoControl(controlId));
    }
    if (const auto reason = UnreachableReason(*control)) {
        return CActionResult::Refused(*reason);
    }
    if (control->GetClassName() == AfxStaticClass) {
        return CActionResult::Refused("cannot take the focus");
    }
    focusId_ = controlId;
    focusReason_ = reason;
    return CActionResult::Done();
}

std::vector<CWnd*> CDialog::GetTabStops() const {
    std::vector<CWnd*> stops;
    for (CWnd* child : Children()) {
        if (IsReachable(*child) && (child->GetStyle() & WS_TABSTOP) != 0) {
            stops.push_back(child);
        }
    }
    return stops;
}

void CDialog::NextTabStop() {
    MoveFocusAlongTabStops(+1);
}

void CDialog::PreviousTabStop() {
    MoveFocusAlongTabStops(-1);
}

void CDialog::FocusFirstTabStop() {
    const std::vector<CWnd*> stops = GetTabStops();
    if (stops.empty()) {
        // Without a tab stop the focus is cleared, whereas MoveFocusAlongTabStops leaves it as it
        // is.
        focusId_.reset();
        return;
    }
    focusId_ = stops.front()->GetDlgCtrlID();
    focusReason_ = AfxFocusReason::Other;
}

void CDialog::MoveFocusAlongTabStops(int direction) {
    const std::vector<CWnd*> stops = GetTabStops();
    if (stops.empty()) {
        return;
    }
    const auto count = static_cast<long>(stops.size());
    // The search ends at end() when nothing has the focus, and also when the focused control is no
    // tab stop, for instance because it has been disabled since.
    const auto here = std::find(stops.begin(), stops.end(), GetFocusedControl());
    long next = 0;
    if (here == stops.end()) {
        next = direction > 0 ? 0 : count - 1;
    } else {
        // Adding count keeps the left side of % from going negative. With three stops, Shift+Tab
        // from index 0 gives (0 - 1 + 3) % 3 = 2, and Tab from index 2 gives (2 + 1 + 3) % 3 = 0.
        next = ((here - stops.begin()) + direction + count) % count;
    }
    focusId_ = stops[static_cast<std::size_t>(next)]->GetDlgCtrlID();
    focusReason_ = direction > 0 ? AfxFocusReason::Tab : AfxFocusReason::Backtab;
}

CActionResult CDialog::TypeText(int controlId, std::string_view text) {
    CWnd* edit = GetDlgItem(controlId);
    if (edit == nullptr) {
        return CActionResult::Refused(NoControl(controlId));
    }
    if (!AfxIsEditBox(*edit)) {
        return CActionResult::Refused("not an edit box");
    }
    if (const auto reason = UnreachableReason(*edit)) {
        return CActionResult::Refused(*reason);
    }
    // The text is checked before anything changes, so a refusal leaves both the focus and the old
    // text untouched.
    if (CActionResult check = CEdit::CheckUserText(*edit, text); !check) {
        return check;
    }
    focusId_ = controlId;
    focusReason_ = AfxFocusReason::Other;
    // The copy supplies the terminating null that a string_view does not guarantee.
    edit->SetWindowText(std::string(text).c_str());
    return CActionResult::Done();
}

CActionResult CDialog::ClickSpinArrow(int controlId, bool up) {
    CWnd* control = GetDlgItem(controlId);
    if (control == nullptr) {
        return CActionResult::Refused(NoControl(controlId));
    }
    // The C++ type decides here, not the window class as for buttons and edit boxes, because
    // ClickArrow is called on the object itself.
    auto* spin = dynamic_cast<CSpinButtonCtrl*>(control);
    if (spin == nullptr) {
        return CActionResult::Refused("not an up-down control");
    }
    if (const auto reason = UnreachableReason(*spin)) {
        return CActionResult::Refused(*reason);
    }
    spin->ClickArrow(up);
    return CActionResult::Done();
}
