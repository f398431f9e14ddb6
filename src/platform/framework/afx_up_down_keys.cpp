// SPDX-License-Identifier: MIT
// Finding the up-down control that an edit box's arrow keys step.
#include "platform/framework/afx_up_down_keys.h"

#include "platform/framework/afx_controls.h"
#include "platform/framework/afx_dialog.h"

CSpinButtonCtrl* AfxArrowKeysUpDown(const CDialog& dialog, const CWnd& edit) {
    for (CWnd* child : dialog.Children()) {
        auto* spin = dynamic_cast<CSpinButtonCtrl*>(child);
        if (spin != nullptr && (spin->GetStyle() & UDS_ARROWKEYS) != 0 &&
            spin->GetBuddy() == &edit) {
            return spin;
        }
    }
    return nullptr;
}
