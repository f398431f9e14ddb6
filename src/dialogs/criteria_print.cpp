// SPDX-License-Identifier: MIT
// The Print button of the criteria dialogs.
#include "dialogs/criteria_print.h"

#include <algorithm>

#include "criteria/criteria_binding.h"
#include "host/project/kv_zem_lib.h"
#include "host/report/grid_report.h"
#include "host/store/kv_history.h"
#include "platform/framework/afx_wnd.h"
#include "platform/gridkit/gx_grid_core.h"

namespace {
// The size of each name buffer the project interface writes, terminator included.
constexpr int ProjectNameBufferSize = 256;
} // namespace

// A zero return from the project call means the caption stands alone. Otherwise project P1,
// scenario Base and caption Limits give "P1(Base) - Limits".
CString CriteriaPrintTitle(const CString& dialogTitle) {
    char project[ProjectNameBufferSize] = {};
    char scenario[ProjectNameBufferSize] = {};
    CString header;
    if (CkvZemLib::GetCurrentProjectScenario(project, scenario) == 0) {
        header.Format("%s", dialogTitle.GetString());
        return header;
    }
    // Ends both texts even if a name filled its whole buffer; without this, formatting with %s
    // could read past the end.
    project[ProjectNameBufferSize - 1] = '\0';
    scenario[ProjectNameBufferSize - 1] = '\0';
    header.Format("%s(%s) - %s", project, scenario, dialogTitle.GetString());
    return header;
}

std::vector<std::string> CriteriaStandingParts(const CriteriaBinding& binding, bool edited) {
    std::vector<std::string> parts;
    // No loaded revision means there is nothing to look up, so the history is not read at all.
    if (binding.loadedRevisions.empty()) {
        parts.emplace_back("not stored");
    } else {
        // The head then is the hash of the record of the revision loaded, whatever was
        // saved since.
        const long long revision = binding.loadedRevisions.front().revision;
        std::vector<KvChangeEntry> changes;
        std::string head;
        std::string error;
        const CriteriaObjectRef& object = binding.objectRef;
        // The history is asked for under the binding's store scope, not the scope text that the
        // printout shows.
        const bool read = KvStore_ReadHistory(object.userInstance, object.objectName.Text(),
                                              binding.StoreScope(), &changes, &head, &error);
        // Matched by revision number instead of using `head`, which may have moved on: with
        // revision 4 loaded and 6 now stored, the hash printed is that of 4.
        const auto record =
            std::find_if(changes.begin(), changes.end(), [revision](const KvChangeEntry& change) {
                return change.revision == revision;
            });
        // `record` is dereferenced only after a successful read and a match. A failed read prints
        // the same words as a missing record, and its error text is not shown. A hash shorter than
        // the digit limit is printed whole.
        parts.push_back("revision " + std::to_string(revision) +
                        (read && record != changes.end()
                             ? ", head " + record->hash.substr(0, PrintedHeadDigits)
                             : std::string(", no recorded change")));
    }
    if (edited) {
        parts.emplace_back("edited, not stored");
    }
    return parts;
}

// The footer parts are taken by value so that they can be moved on to the report.
void PrintCriteriaGrid(const CWnd& dialog, CGXGridCore* grid, const CkvString& objectName,
                       const CkvString& objectScope, std::vector<std::string> footerParts) {
    CString title;
    dialog.GetWindowText(title);
    const CString header = CriteriaPrintTitle(title);
    SetGridHeader(grid, header.GetString(), 1);
    SetGridObject(grid, objectName.Text(), objectScope.Text());
    SetGridFooterParts(grid, std::move(footerParts));
    // The null test covers only the printing; the three setters above are called with a null grid
    // too.
    if (grid != nullptr) {
        PrintGrid(grid, 0);
    }
}
