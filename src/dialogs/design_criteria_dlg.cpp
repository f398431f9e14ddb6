// SPDX-License-Identifier: MIT
// The criteria dialogs' construction, opening, OK, Cancel, Reset, Add, Delete and the
// states of their buttons, once for both kinds.
#include "dialogs/design_criteria_dlg.h"

#include <utility>

#include "dialogs/criteria_print.h"
#include "dialogs/delete_range_dlg.h"
#include "dialogs/dialog_ids.h"
#include "dialogs/save_refusal.h"
#include "host/units/unit32.h"
#include "table/range_validation.h"
#include <tolvex/platform/framework/window_system.h>

template <CriteriaKind Kind>
CDesignCriteriaDlg<Kind>::CDesignCriteriaDlg(const CkvString& objectName,
                                             unsigned long userInstance, UnitsSystem unitsSystem,
                                             const CkvString& objectScope, CWnd* parent)
    : CDialog(KindTable(Kind).dialogResource, parent) {
    if (objectName.IsEmpty()) {
        return;
    }
    binding.unitsSystem = unitsSystem;
    if (units_is_open() == 0) {
        unitsOpened = 1;
        units_open();
    }
    binding.objectRef.objectName = objectName;
    binding.objectRef.userInstance = userInstance;
    binding.table.rangeCount = StoredRangeSlots;
    binding.objectRef.objectScope = objectScope;

    gridToAttach = std::make_unique<CDesignGrid>(StoredRangeSlots, &gridHost,
                                                 CkvString(UnitsText(Kind, unitsSystem)),
                                                 LowestValue(Kind, unitsSystem));
    grid = gridToAttach.get();
    resetHidden = 0;
    CriteriaOutcome loaded;
    binding.LoadCriteria(&loaded);
    ShowOutcome(loaded);
}

template <CriteriaKind Kind> CDesignCriteriaDlg<Kind>::~CDesignCriteriaDlg() {
    if (unitsOpened != 0) {
        units_close();
    }
}

template <CriteriaKind Kind> const CMessageMap* CDesignCriteriaDlg<Kind>::GetMessageMap() const {
    using Dialog = CDesignCriteriaDlg<Kind>;
    static constexpr CMessageMapEntry entries[] = {
        OnClicked<&Dialog::OnOK>(IDOK),
        OnClicked<&Dialog::OnCancel>(IDCANCEL),
        OnClicked<&Dialog::OnAdd>(AddButtonId),
        OnClicked<&Dialog::OnDelete>(DeleteButtonId),
        OnClicked<&Dialog::OnReset>(ResetButtonId),
        OnClicked<&Dialog::OnPrint>(PrintButtonId),
    };
    static const CMessageMap map{CDialog::GetMessageMap(), entries};
    return &map;
}

template <CriteriaKind Kind> int CDesignCriteriaDlg<Kind>::SetResetHidden(int value) {
    resetHidden = value;
    return 1;
}

template <CriteriaKind Kind> void CDesignCriteriaDlg<Kind>::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
}

template <CriteriaKind Kind> BOOL CDesignCriteriaDlg<Kind>::OnInitDialog() {
    CDialog::OnInitDialog();
    gridHost.SubclassDlgItem(GridControlId, this);
    if (grid != nullptr) {
        if (gridToAttach) {
            gridHost.AttachGrid(std::move(gridToAttach));
        }
        gridHost.Initialize();
        CRect client;
        gridHost.GetClientRect(&client);
        grid->LayoutGrid(client);
    }
    UpdateRangeButtons();
    if (grid != nullptr) {
        const RangeTable& table = binding.table;
        grid->FillGrid(table.rangeCount, table.lowerLimits, table.upperLimits, table.paramA,
                       table.paramB);
    }
    ShowResetButton();
    return TRUE;
}

// Hidden for the scopes that keep no ranges of their own; otherwise made usable, unless
// the dialog has no object (and so nothing to reset).
template <CriteriaKind Kind> void CDesignCriteriaDlg<Kind>::ShowResetButton() {
    CWnd* reset = GetDlgItem(ResetButtonId);
    if (reset == nullptr) {
        return;
    }
    if (resetHidden != 0) {
        reset->ModifyStyle(WS_VISIBLE, 0);
        return;
    }
    if (grid != nullptr) {
        reset->ModifyStyle(WS_DISABLED, 0);
    }
}

template <CriteriaKind Kind> void CDesignCriteriaDlg<Kind>::UpdateRangeButtons() {
    const unsigned count = binding.table.rangeCount;
    if (CWnd* add = GetDlgItem(AddButtonId)) {
        const bool full = count == MaximumRangeCount;
        add->ModifyStyle(full ? 0 : WS_DISABLED, full ? WS_DISABLED : 0);
    }
    if (CWnd* remove = GetDlgItem(DeleteButtonId)) {
        const bool enough = count >= 3;
        remove->ModifyStyle(enough ? WS_DISABLED : 0, enough ? 0 : WS_DISABLED);
    }
    Invalidate(TRUE);
}

template <CriteriaKind Kind> void CDesignCriteriaDlg<Kind>::OnOK() {
    if (grid == nullptr) {
        CDialog::OnOK();
        return;
    }
    if (!grid->TransferCurrentCell(TRUE, GxUpdateRedraw, TRUE)) {
        return;
    }
    RangeTable& table = binding.table;
    grid->ReadGrid(&table.rangeCount, table.lowerLimits, table.upperLimits, table.paramA,
                   table.paramB);
    if (ValidateRanges(Kind, table, *grid) != 0) {
        return;
    }
    // An emptied cell is marked Local, which alone would not store the ranges: store
    // what the user sees whenever a cell changed since the grid was filled.
    binding.rangesChangedByUser = grid->CellsChangedSinceFill();
    // A host learns of a stored table by IDOK only: a save that stored nothing says so
    // and leaves the dialog open, the grid as the user left it.
    CriteriaOutcome saved;
    if (binding.SaveCriteria(&saved) == 0) {
        ShowOutcome(saved);
        return;
    }
    CDialog::OnOK();
}

template <CriteriaKind Kind> void CDesignCriteriaDlg<Kind>::OnCancel() {
    CDialog::OnCancel();
}

template <CriteriaKind Kind> void CDesignCriteriaDlg<Kind>::OnReset() {
    if (grid == nullptr) {
        return;
    }
    CriteriaOutcome outcome;
    binding.ResetCriteria(&outcome);
    ShowOutcome(outcome);
    binding.LoadCriteria(&outcome);
    ShowOutcome(outcome);
    const RangeTable& table = binding.table;
    grid->FillGrid(table.rangeCount, table.lowerLimits, table.upperLimits, table.paramA,
                   table.paramB);
}

template <CriteriaKind Kind> void CDesignCriteriaDlg<Kind>::OnAdd() {
    int newRangeCount = 0;
    if (grid != nullptr && grid->AddRange(&newRangeCount) != 0) {
        binding.table.rangeCount = static_cast<unsigned>(newRangeCount);
    }
    UpdateRangeButtons();
}

template <CriteriaKind Kind> void CDesignCriteriaDlg<Kind>::OnDelete() {
    CDeleteRangeDlg deleteRange(static_cast<int>(binding.table.rangeCount), nullptr);
    if (deleteRange.DoModal() == IDOK && grid != nullptr &&
        grid->DeleteRange(deleteRange.rangeNumber) != 0) {
        --binding.table.rangeCount;
    }
    UpdateRangeButtons();
}

template <CriteriaKind Kind> void CDesignCriteriaDlg<Kind>::OnPrint() {
    // Edits the grid holds that no save has stored (an entry still being typed is not in
    // the grid, nor printed).
    const bool edited = grid != nullptr && grid->CellsChangedSinceFill();
    PrintCriteriaGrid(*this, grid, binding.objectRef.objectName, binding.objectRef.objectScope,
                      CriteriaStandingParts(binding, edited));
}

template class CDesignCriteriaDlg<CriteriaKind::Pressure>;
template class CDesignCriteriaDlg<CriteriaKind::Temperature>;
