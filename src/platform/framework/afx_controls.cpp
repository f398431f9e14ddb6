// SPDX-License-Identifier: MIT
// The dialog controls: button and edit box rules, and the up-down control's range,
// position and buddy.
#include "platform/framework/afx_controls.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "base/integer_text.h"

// Gives each kind of control its window class name, checks what a user types into a digits-only
// edit box, and does the up-down control's arithmetic. The up-down control looks its buddy up
// through the parent by control id at each use, so it needs a parent before the buddy can show a
// position. Both SetPos and ClickArrow hold the new position within the range and then hand it to
// ShowPositionInBuddy. When one window replaces another, TakeOverControlState copies the state
// that the control classes add.
CButton::CButton() {
    SetClassName(AfxButtonClass);
}

CEdit::CEdit() {
    SetClassName(AfxEditClass);
}

// Without ES_NUMBER every text passes. With it "12" passes and "-5" is refused; the empty text
// passes because all_of is true for an empty range.
CActionResult CEdit::CheckUserText(const CWnd& edit, std::string_view text) {
    if ((edit.GetStyle() & ES_NUMBER) == 0) {
        return CActionResult::Done();
    }
    const bool allDigits =
        std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    return allDigits ? CActionResult::Done() : CActionResult::Refused("digits only");
}

CStatic::CStatic() {
    SetClassName(AfxStaticClass);
}

// A replaced window of another type has no bitmap to hand over, and the id here stays as it was.
void CStatic::TakeOverControlState(const CWnd& replaced) {
    if (const auto* picture = dynamic_cast<const CStatic*>(&replaced)) {
        bitmapId_ = picture->bitmapId_;
    }
}

CSpinButtonCtrl::CSpinButtonCtrl() {
    SetClassName(AfxUpDownClass);
}

// The buddy is copied as an id and not as a pointer, so the new window finds it through its own
// parent.
void CSpinButtonCtrl::TakeOverControlState(const CWnd& replaced) {
    const auto* spin = dynamic_cast<const CSpinButtonCtrl*>(&replaced);
    if (spin == nullptr) {
        return;
    }
    lower_ = spin->lower_;
    upper_ = spin->upper_;
    position_ = spin->position_;
    buddyId_ = spin->buddyId_;
    hasBuddy_ = spin->hasBuddy_;
}

// Casting to WORD first stops a negative end from spilling into the other half: lower -1 and upper
// 10 give 0xFFFF000A.
DWORD CSpinButtonCtrl::PackRange(int lower, int upper) {
    const DWORD low = static_cast<WORD>(upper);
    const DWORD high = static_cast<WORD>(lower);
    return low | (high << 16);
}

// The signed 16-bit casts bring the sign back: 0xFFFF is read as -1, and an end set as 40000 comes
// back as -25536. The position is not moved into the new range here; the next SetPos or ClickArrow
// does that.
void CSpinButtonCtrl::SetRangePacked(DWORD packed) {
    upper_ = static_cast<std::int16_t>(packed & 0xFFFF);
    lower_ = static_cast<std::int16_t>((packed >> 16) & 0xFFFF);
    Invalidate();
}

CWnd* CSpinButtonCtrl::SetBuddy(CWnd* buddy) {
    CWnd* previous = GetBuddy();
    hasBuddy_ = buddy != nullptr;
    buddyId_ = buddy != nullptr ? buddy->GetDlgCtrlID() : 0;
    // Both rectangles come from the buddy's old place: with a buddy from 10 to 60 and a control 11
    // wide, the buddy ends at 49 and the control runs from 49 to 60.
    if (buddy != nullptr && (GetStyle() & UDS_ALIGNRIGHT) != 0) {
        const CRect place = buddy->GetWindowRect();
        const LONG width = GetWindowRect().Width();
        buddy->MoveWindow(CRect(place.left, place.top, place.right - width, place.bottom));
        MoveWindow(CRect(place.right - width, place.top, place.right, place.bottom));
    }
    return previous;
}

CWnd* CSpinButtonCtrl::GetBuddy() const {
    if (!hasBuddy_ || GetParent() == nullptr) {
        return nullptr;
    }
    CWnd* buddy = GetParent()->GetDlgItem(buddyId_);
    // If the id leads back to this control, it counts as having no buddy, so it cannot write the
    // position into its own text.
    return buddy == this ? nullptr : buddy;
}

int CSpinButtonCtrl::SetPos(int position) {
    const int previous = position_;
    position_ = HeldInRange(position);
    ShowPositionInBuddy();
    return previous;
}

// With the range 0 to 100, a buddy that reads "7" goes up to 8, and one that reads "250" steps to
// 251 and is held at 100. With lower 10 and upper 0, up from 5 gives 4.
void CSpinButtonCtrl::ClickArrow(bool up) {
    int position = position_;
    if (const CWnd* buddy = GetBuddy()) {
        if (const auto shown = AfxParseIntegerText(buddy->GetWindowText().str())) {
            position = *shown;
        }
    }
    const int towardUpper = upper_ >= lower_ ? 1 : -1;
    // Widened so that a step from the end of the int range cannot overflow.
    const long long stepped = static_cast<long long>(position) + (up ? towardUpper : -towardUpper);
    const long long low = std::min(lower_, upper_);
    const long long high = std::max(lower_, upper_);
    position_ = static_cast<int>(std::clamp(stepped, low, high));
    ShowPositionInBuddy();
    Invalidate();
}

// std::clamp needs its low bound first, and the range may be reversed, so the ends are put in
// order here.
int CSpinButtonCtrl::HeldInRange(int position) const {
    return std::clamp(position, std::min(lower_, upper_), std::max(lower_, upper_));
}

void CSpinButtonCtrl::ShowPositionInBuddy() {
    if ((GetStyle() & UDS_SETBUDDYINT) == 0) {
        return;
    }
    if (CWnd* buddy = GetBuddy()) {
        buddy->SetWindowText(std::to_string(position_).c_str());
    }
}
