// SPDX-License-Identifier: MIT
// Which up-down control the Up and Down keys of an edit box step, one rule for every
// screen: the up-down whose buddy the box is, when its style asks for arrow keys.
#pragma once

class CDialog;
class CSpinButtonCtrl;
class CWnd;

// The up-down control of `dialog` whose arrows the Up and Down keys of edit box `edit`
// press: one with the UDS_ARROWKEYS style whose buddy `edit` is (the first in resource
// order should there be more). Null when there is none: the keys then step nothing.
CSpinButtonCtrl* AfxArrowKeysUpDown(const CDialog& dialog, const CWnd& edit);
