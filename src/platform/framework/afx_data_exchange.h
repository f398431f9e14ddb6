// SPDX-License-Identifier: MIT
// Data exchange between a dialog's members and its controls: binding a member window to
// a control (DDX_Control) and moving an int or a text between a member and a control's
// text (DDX_Text). A dialog's DoDataExchange lists the exchanges; UpdateData runs them
// toward the controls (FALSE) or back into the members (TRUE).
#pragma once

#include "platform/framework/afx_string.h"
#include "platform/framework/afx_types.h"

class CDialog;
class CWnd;

// The message of the integer exchange when a control's text is not an integer.
inline constexpr const char* AfxIntegerExpectedMessage = "Please enter an integer.";

class CDataExchange {
public:
    CDataExchange(CDialog* dialog, BOOL saveAndValidate)
        : dialog(dialog), saveAndValidate(saveAndValidate) {}

    CDialog* const dialog;
    // TRUE: controls to members (and validate); FALSE: members to controls.
    const BOOL saveAndValidate;

    // Ends the exchange as failed: the focus goes to control `controlId` (when it is
    // given and can take it), and UpdateData returns FALSE. The caller has already told
    // the user why.
    [[noreturn]] void Fail(int controlId = 0);
};

// Thrown by CDataExchange::Fail and caught by CDialog::UpdateData; it never leaves it.
struct CDataExchangeFailure {};

// Makes `member` the window of control `controlId` (CWnd::SubclassDlgItem) when it is
// not yet; both directions. A dialog without that control fails the exchange.
void DDX_Control(CDataExchange* pDX, int controlId, CWnd& member);

// int: toward the control, its text becomes the decimal value; back, the text must be
// an integer (base/integer_text.h), else the message "Please enter an integer." is shown,
// the focus goes to the control and the exchange fails with `value` unchanged. No range
// is checked.
void DDX_Text(CDataExchange* pDX, int controlId, int& value);
// Text: the control's text as it is, both directions.
void DDX_Text(CDataExchange* pDX, int controlId, CString& value);
