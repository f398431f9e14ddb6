// SPDX-License-Identifier: MIT
// Data exchange: binding member windows and moving ints and texts through control texts.
#include "platform/framework/afx_data_exchange.h"

#include <string>

#include "base/integer_text.h"
#include "platform/framework/afx_dialog.h"
#include <tolvex/platform/framework/window_system.h>

namespace {
// The dialog's control, or a failed exchange when the dialog has none with that id.
CWnd& ControlOf(CDataExchange* pDX, int controlId) {
    // A null dialog is handled like a missing control. Fail throws, so the dereference below is
    // reached only with a control.
    CWnd* control = pDX->dialog != nullptr ? pDX->dialog->GetDlgItem(controlId) : nullptr;
    if (control == nullptr) {
        pDX->Fail();
    }
    return *control;
}
} // namespace

// The focus moves before the throw. The exception skips the exchanges that follow in
// DoDataExchange, while members already written keep their new values.
void CDataExchange::Fail(int controlId) {
    if (controlId != 0 && dialog != nullptr) {
        dialog->SetFocusTo(controlId);
    }
    throw CDataExchangeFailure{};
}

void DDX_Control(CDataExchange* pDX, int controlId, CWnd& member) {
    CWnd& control = ControlOf(pDX, controlId);
    // After the first binding the dialog finds the member itself under this id, so later
    // UpdateData calls stop here and do not bind it again.
    if (&control == &member) {
        return;
    }
    if (!member.SubclassDlgItem(controlId, pDX->dialog)) {
        pDX->Fail();
    }
}

void DDX_Text(CDataExchange* pDX, int controlId, int& value) {
    CWnd& control = ControlOf(pDX, controlId);
    if (!pDX->saveAndValidate) {
        control.SetWindowText(std::to_string(value).c_str());
        return;
    }
    // The text is parsed into a local first, so the member is written only after success.
    const auto typed = AfxParseIntegerText(control.GetWindowText().str());
    if (!typed) {
        // The message comes before Fail, so the focus moves to the control once the user has been
        // told.
        AfxMessageBox(AfxIntegerExpectedMessage, MB_OK);
        pDX->Fail(controlId);
    }
    value = *typed;
}

void DDX_Text(CDataExchange* pDX, int controlId, CString& value) {
    CWnd& control = ControlOf(pDX, controlId);
    if (!pDX->saveAndValidate) {
        control.SetWindowText(value.GetString());
        return;
    }
    value = control.GetWindowText();
}
