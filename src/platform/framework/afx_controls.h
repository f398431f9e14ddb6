// SPDX-License-Identifier: MIT
// The dialog controls: push buttons, edit boxes, static texts and pictures, and the
// up-down (spin) control with its buddy. A dialog creates one per control of its
// template; a member of a dialog class can take one over (DDX_Control).
#pragma once

#include <string_view>

#include "platform/framework/afx_action_result.h"
#include "platform/framework/afx_wnd.h"

// Window class names of the controls.
inline constexpr const char* AfxButtonClass = "Button";
inline constexpr const char* AfxEditClass = "Edit";
inline constexpr const char* AfxStaticClass = "Static";
inline constexpr const char* AfxUpDownClass = "msctls_updown32";

class CButton : public CWnd {
public:
    CButton();
    // A default push button (BS_DEFPUSHBUTTON) is pressed by Enter when the focus is on
    // a control that is not a button.
    bool IsDefaultButton() const { return (GetStyle() & BS_DEFPUSHBUTTON) != 0; }
};

class CEdit : public CWnd {
public:
    CEdit();
    // Whether the box takes digits only (ES_NUMBER).
    bool IsDigitsOnly() const { return (GetStyle() & ES_NUMBER) != 0; }
    // Whether a user may type `text` as the whole new text of edit box `edit`. A box
    // with ES_NUMBER refuses, as a whole and with the reason "digits only", a text with
    // any character that is not a digit 0-9 (a sign included); the empty text is always
    // allowed. The program's own SetWindowText is not checked.
    static CActionResult CheckUserText(const CWnd& edit, std::string_view text);
};

class CStatic : public CWnd {
public:
    CStatic();
    // A static picture (SS_BITMAP) shows the bitmap resource with this id; 0 for none.
    int GetBitmapId() const { return bitmapId_; }
    void SetBitmapId(int id) { bitmapId_ = id; }
    bool IsPicture() const { return (GetStyle() & 0xF) == SS_BITMAP; }

protected:
    void TakeOverControlState(const CWnd& replaced) override;

private:
    int bitmapId_ = 0;
};

// An up-down control. It keeps a range and a position; its arrows step the position by
// one toward the upper end (up) or the lower end (down), never past either end, and
// with UDS_SETBUDDYINT write the position into the buddy as decimal text. The range
// ends are 16-bit values; a lower end above the upper end is allowed and makes the up
// arrow count down. Until a range is set it runs from 0 to 100.
class CSpinButtonCtrl : public CWnd {
public:
    CSpinButtonCtrl();

    // The range as the up-down control's range message carries it: the upper end in the
    // low word, the lower end in the high word, each a signed 16-bit value.
    static DWORD PackRange(int lower, int upper);
    void SetRangePacked(DWORD packed);
    DWORD GetRangePacked() const { return PackRange(lower_, upper_); }

    // Sets the range through the packed form: each end is cut to 16 bits.
    void SetRange(int lower, int upper) { SetRangePacked(PackRange(lower, upper)); }
    void GetRange(int& lower, int& upper) const {
        lower = lower_;
        upper = upper_;
    }

    // The buddy is the sibling window the control writes its position into. It is kept
    // by control id, so that a member window that takes over the buddy's place
    // (DDX_Control) is the buddy from then on. With UDS_ALIGNRIGHT the control moves to
    // the buddy's right edge and the buddy narrows by the control's width, so that the
    // two share the place the buddy had. Returns the previous buddy, or null.
    CWnd* SetBuddy(CWnd* buddy);
    // The sibling with the buddy's id; null when there is none.
    CWnd* GetBuddy() const;

    // Sets the position, held within the range; with UDS_SETBUDDYINT the buddy shows it.
    // Returns the previous position.
    int SetPos(int position);
    int GetPos() const { return position_; }

    // A click on an arrow: the position starts from the buddy's integer text when it
    // holds one (else from the position kept), steps by one and is held within the range.
    void ClickArrow(bool up);

protected:
    void TakeOverControlState(const CWnd& replaced) override;

private:
    int HeldInRange(int position) const;
    void ShowPositionInBuddy();

    int lower_ = 0;
    int upper_ = 100;
    int position_ = 0;
    int buddyId_ = 0;
    bool hasBuddy_ = false;
};
