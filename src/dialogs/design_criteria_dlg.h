// SPDX-License-Identifier: MIT
// The criteria dialogs: CDesignPresDlg edits the design pressure ranges of one object,
// CDesignTempDlg its design temperature ranges. They are twins over one implementation,
// which the table of kinds drives: resource, caption, units texts, lowest value and the
// forms of load, save, reset and validation all follow from the kind.
#pragma once

#include <memory>

#include "criteria/criteria_binding.h"
#include "criteria/criteria_kind.h"
#include "grid/design_grid.h"
#include "platform/framework/afx_dialog.h"
#include "platform/gridkit/gx_grid_wnd.h"
#include <tolvex/host/text/kv_string.h>

template <CriteriaKind Kind> class CDesignCriteriaDlg : public CDialog {
public:
    // Opens the units service when it is not open, creates the grid and loads the
    // criteria of the object, showing the message the load's outcome calls for (an object
    // not obtained, stored units unknown); an empty objectName gives a dialog with no grid
    // that loads and stores nothing.
    CDesignCriteriaDlg(const CkvString& objectName, unsigned long userInstance,
                       UnitsSystem unitsSystem, const CkvString& objectScope,
                       CWnd* parent = nullptr);
    // Closes the units service when this dialog opened it.
    ~CDesignCriteriaDlg() override;

    const CMessageMap* GetMessageMap() const override;

    // Nonzero hides the Reset button; takes effect when the dialog opens. Returns 1.
    int SetResetHidden(int value);

    // Button handlers: Add inserts a range before the last, Delete asks which range to
    // remove, Reset removes the object's own ranges and shows what it sees then, Print
    // prints the grid under the current project and scenario.
    void OnAdd();
    void OnDelete();
    void OnReset();
    void OnPrint();
    // Add is usable below ten ranges, Delete above two; both keep their hidden state.
    void UpdateRangeButtons();

    // The grid, before and after it was handed to its host window; null without one.
    CDesignGrid* GetGrid() const { return grid; }
    // The criteria being edited, with the object they belong to.
    const CriteriaBinding& GetBinding() const { return binding; }
    // Whether this dialog opened the units service (and so closes it).
    bool OpenedUnitsService() const { return unitsOpened != 0; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // Commits the cell being edited, reads the grid back, validates and saves; stays open
    // when the cell is refused, the table has an error or the save stored nothing (after
    // a message saying why), so that it ends with IDOK only when the table was stored.
    void OnOK() override;
    // Ends the dialog; nothing is stored.
    void OnCancel() override;

private:
    void ShowResetButton();

    // The grid's host window; it owns the grid once OnInitDialog has handed it over.
    CGXGridHandleWnd gridHost;
    // The grid until it is handed to gridHost (destroyed here if it never is).
    std::unique_ptr<CDesignGrid> gridToAttach;
    CDesignGrid* grid = nullptr;
    CriteriaBinding binding{Kind};
    int unitsOpened = 0;
    int resetHidden = 0;
};

using CDesignPresDlg = CDesignCriteriaDlg<CriteriaKind::Pressure>;
using CDesignTempDlg = CDesignCriteriaDlg<CriteriaKind::Temperature>;

extern template class CDesignCriteriaDlg<CriteriaKind::Pressure>;
extern template class CDesignCriteriaDlg<CriteriaKind::Temperature>;
