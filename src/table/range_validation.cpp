// SPDX-License-Identifier: MIT
// Validation as the criteria dialog shows it: the boxes and the zeros.
#include "table/range_validation.h"

#include "grid/design_grid.h"
#include "table/range_check.h"
#include <tolvex/platform/framework/window_system.h>

// The checks are finished before the first box opens, so the zeros written below cannot influence
// them. They go to the grid and not to the table, and they stay there even when an error follows
// and 1 is returned.
int ValidateRanges(CriteriaKind kind, const RangeTable& table, CDesignGrid& grid) {
    const RangeCheck check = CheckRanges(kind, table, grid.minimumValue);
    for (const RangeFinding& warning : check.warnings) {
        AfxMessageBox(warning.message.c_str(), 0);
        for (const RangeCell& cell : warning.cells) {
            grid.SetValueRange(CGXRange(static_cast<ROWCOL>(cell.range), GridColumn(cell.column)),
                               0.0, GxModifyReplace, 0, GxUpdateRedraw);
        }
    }
    if (check.error) {
        AfxMessageBox(check.error->message.c_str(), 0);
        return 1;
    }
    return 0;
}
