// Validation of a table without the dialog: the dialog's own ValidateRanges runs on a
// criteria grid of the kind that no screen shows, with a window system that takes down
// the messages it would show instead of showing them. The last message of a refused
// table is its error; the ones before it are the warnings.
#include <vector>

#include "criteria_api/criteria_table.h"
#include "grid/design_grid.h"
#include "platform/gridkit/gx_grid_wnd.h"
#include "platform/window_system.h"
#include "table/range_validation.h"

namespace tolvex {

namespace {

// The grid control's place in the criteria dialogs, in dialog units.
constexpr LONG GridLeft = 7, GridTop = 66, GridWidth = 382, GridHeight = 110;

// Takes down the message boxes; the process's window system while it lives.
class MessageCollector : public CWindowSystem {
public:
    MessageCollector() : previous_(AfxGetWindowSystem()) { AfxSetWindowSystem(this); }
    ~MessageCollector() override { AfxSetWindowSystem(previous_); }
    MessageCollector(const MessageCollector&) = delete;
    MessageCollector& operator=(const MessageCollector&) = delete;

    void RunModalLoop(CDialog& dialog) override { (void)dialog; }
    int ShowMessageBox(const char* text, UINT type) override {
        (void)type;
        messages.emplace_back(text);
        return IDOK;
    }
    void ShowGridWarning(const char* text) override { messages.emplace_back(text); }
    void ShowNotice(const char* text) override { (void)text; }

    std::vector<std::string> messages;

private:
    CWindowSystem* previous_;
};

} // namespace

Findings CheckTable(CriteriaKind kind, int unitsSystem, const RangeTable& table) {
    CGXGridHandleWnd handle;
    handle.SetDlgCtrlID(1000);
    handle.MoveWindow(CRect(GridLeft, GridTop, GridLeft + GridWidth, GridTop + GridHeight));
    auto owned = std::make_unique<CDesignGrid>(table.rangeCount, &handle,
                                               CkvString(::UnitsText(kind, unitsSystem)),
                                               LowestValue(kind, unitsSystem));
    CDesignGrid& grid = *owned;
    handle.AttachGrid(std::move(owned));
    handle.Initialize();
    grid.LayoutGrid(CRect(0, 0, GridWidth, GridHeight));

    MessageCollector collector;
    const int refused = ValidateRanges(kind, table, grid);
    Findings findings;
    findings.warnings = collector.messages;
    if (refused != 0 && !findings.warnings.empty()) {
        findings.error = findings.warnings.back();
        findings.warnings.pop_back();
    }
    return findings;
}

Findings CheckCriteria(const Criteria& criteria) {
    RangeTable table;
    table.rangeCount = static_cast<unsigned>(criteria.ranges.size());
    for (const Range& range : criteria.ranges) {
        for (RangeColumn column : AllRangeColumns) {
            table.Column(column).AppendText(CellTextOf(ColumnValue(range, column).number),
                                            static_cast<std::uint64_t>(CellOrigin::Edited));
        }
    }
    return CheckTable(ToCriteriaKind(criteria.kind), criteria.unitsSystem, table);
}

} // namespace tolvex
