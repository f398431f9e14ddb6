// SPDX-License-Identifier: MIT
// Validation of a table without the dialog: the dialog's own checks of the range table
// (CheckRanges), with the lowest value that the dialog's grid gets for the kind and units.
#include "criteria_api/criteria_table.h"
#include "table/range_check.h"

namespace tolvex {

Findings CheckTable(CriteriaKind kind, int unitsSystem, const RangeTable& table) {
    const RangeCheck check = CheckRanges(kind, table, LowestValue(kind, unitsSystem));
    Findings findings;
    for (const RangeFinding& warning : check.warnings) {
        findings.warnings.push_back(warning.message);
    }
    if (check.error) {
        findings.error = check.error->message;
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
