// SPDX-License-Identifier: MIT
// The exports that open the criteria dialogs: the two current forms for a named object
// and kind, and the two legacy forms of the design pressure dialog.
#include "dialogs/design_criteria_dlg.h"
#include "entry/tolvex_module.h"
#include "host/report/report_core.h"
#include "platform/gridkit/gx_library.h"
#include <tolvex/entry/tolvex_exports.h>

namespace {

// The scopes that keep no ranges of their own: their dialogs offer no Reset.
bool ScopeHidesReset(const CkvString& objectScope) {
    // Any other scope, the empty one included, keeps the Reset button.
    return objectScope.Compare("Global", 0) == 0 || objectScope.Compare("Common", 0) == 0;
}

template <CriteriaKind Kind>
void OpenCriteriaDialog(const CkvString& objectName, std::int32_t userInstance,
                        std::int32_t unitsSystem, const CkvString& objectScope, CWnd* parent) {
    // The cast goes through unsigned so that a negative number is not sign-extended: where
    // unsigned long has 64 bits, -1 arrives as 4294967295.
    CDesignCriteriaDlg<Kind> dialog(objectName, static_cast<unsigned>(userInstance), unitsSystem,
                                    objectScope, parent);
    // This must come before DoModal, because the setting takes effect when the dialog opens.
    if (ScopeHidesReset(objectScope)) {
        dialog.SetResetHidden(1);
    }
    dialog.DoModal();
}

} // namespace

// Nothing is returned, so the caller cannot tell OK from Cancel or from a dialog that failed to
// open. Capturing by reference works because RunInTolvexModule runs the body before it returns.
extern "C" void design_crit_pres_gui_open(CkvString objectName, std::int32_t userInstance,
                                          std::int32_t unitsSystem, CkvString objectScope,
                                          CWnd* parent) {
    RunInTolvexModule([&] {
        OpenCriteriaDialog<CriteriaKind::Pressure>(objectName, userInstance, unitsSystem,
                                                   objectScope, parent);
    });
}

extern "C" void design_crit_temp_gui_open(CkvString objectName, std::int32_t userInstance,
                                          std::int32_t unitsSystem, CkvString objectScope,
                                          CWnd* parent) {
    RunInTolvexModule([&] {
        OpenCriteriaDialog<CriteriaKind::Temperature>(objectName, userInstance, unitsSystem,
                                                      objectScope, parent);
    });
}

// The result is 0 on every path, including a null report core, a cancelled dialog and an exception
// that RunInTolvexModule reported, so it says nothing about success.
extern "C" int design_crit_pres_gui_open_old(void* /*ignored1*/, void* /*ignored2*/,
                                             void* /*ignored3*/, std::int32_t /*ignored4*/,
                                             std::int32_t unitsSystem, CGReportCore* reportCore) {
    RunInTolvexModule([&] {
        if (reportCore == nullptr) {
            // This leaves only the lambda; the export still goes on to return 0.
            return;
        }
        // The object name is fixed, while the user instance and parent window come from the report
        // core. The scope is empty and SetResetHidden is not called, so Reset is not hidden in
        // this form.
        CDesignPresDlg dialog(CkvString("Design Criteria"), reportCore->GetUserInstance(),
                              unitsSystem, CkvString(), reportCore->GetWindow());
        dialog.DoModal();
    });
    return 0;
}

void design_crit_gui_open_old(char* objectName, unsigned long userInstance, CkvProject* /*project*/,
                              unsigned int unitsSystem, CWnd* parent) {
    RunInTolvexModule([&] {
        // Unlike the other legacy form, the caller names the object and gives the user instance
        // itself. The scope is again empty, and the project is ignored.
        CDesignPresDlg dialog(CkvString(objectName), userInstance,
                              static_cast<UnitsSystem>(unitsSystem), CkvString(), parent);
        dialog.DoModal();
        GXTerminate(nullptr);
    });
}
