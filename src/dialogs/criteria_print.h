// SPDX-License-Identifier: MIT
// Printing a criteria dialog's grid through the host's grid report service, under a
// title made of the host's current project and scenario and the dialog's caption.
#pragma once

#include <string>
#include <vector>

#include "platform/framework/afx_string.h"
#include <tolvex/host/text/kv_string.h>

class CWnd;
class CGXGridCore;
class CriteriaBinding;

// How many hex digits of a chain's head the printout shows, as a version-control system
// shows a commit.
inline constexpr std::size_t PrintedHeadDigits = 12;

// What the printed table stands at, for the footer: the revision the dialog loaded and
// the head of the object's history then ("revision 4, head 3f2a9c1b7d04"; "no recorded
// change" for a revision the history holds no record of, as in a store from before it;
// "not stored" for an object the store lacks), and "edited, not stored" when `edited`.
std::vector<std::string> CriteriaStandingParts(const CriteriaBinding& binding, bool edited);

// "PROJECT(SCENARIO) - TITLE" when the host has a current project and scenario, else the
// title alone. Of any length: a long title is kept whole.
CString CriteriaPrintTitle(const CString& dialogTitle);

// Sets the title from the dialog window's text, the object the dialog shows and the
// further parts of the footer, and prints the grid; with no grid only the title, object
// and parts are set. The cell being edited is printed as the grid holds it, uncommitted.
void PrintCriteriaGrid(const CWnd& dialog, CGXGridCore* grid, const CkvString& objectName,
                       const CkvString& objectScope, std::vector<std::string> footerParts = {});
