// SPDX-License-Identifier: MIT
// What assistive technology sees of a desktop dialog: a dialog named by its caption whose
// children are the controls a person can see; a hidden control (the criteria dialogs'
// Add and Delete buttons) is not there at all, as it is not there for a person.
#pragma once

class CDesktopDialog;
class QAccessibleInterface;

// The interface of `dialog`; owned by QAccessible's registry.
QAccessibleInterface* DesktopDialogAccessible(CDesktopDialog* dialog);
