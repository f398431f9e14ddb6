// SPDX-License-Identifier: MIT
// Printing a criteria dialog's grid through the host's grid report service, under a
// title made of the host's current project and scenario and the dialog's caption.
#pragma once

#include "platform/framework/afx_string.h"
#include <tolvex/host/text/kv_string.h>

class CWnd;
class CGXGridCore;

// "PROJECT(SCENARIO) - TITLE" when the host has a current project and scenario, else the
// title alone. Of any length: a long title is kept whole.
CString CriteriaPrintTitle(const CString& dialogTitle);

// Sets the title from the dialog window's text and the object the dialog shows, and
// prints the grid; with no grid only the title and object are set. The cell being
// edited is printed as the grid holds it, uncommitted.
void PrintCriteriaGrid(const CWnd& dialog, CGXGridCore* grid, const CkvString& objectName,
                       const CkvString& objectScope);
