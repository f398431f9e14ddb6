// Storing a table as the dialog's OK does: the object's table is loaded as the dialog
// loads it, every value that differs is entered as a user enters it, validation runs
// with the dialog's rules, and the dialog's save writes the table in one transaction.
#include "criteria_api/criteria_table.h"

namespace tolvex {

namespace {

// Enters the values of `wanted` that differ from the loaded ones into the binding's
// table, marked as the grid marks a user's change (Edited; Local when emptied). True
// when some value differed.
bool EnterChanges(const Criteria& wanted, CriteriaBinding& binding) {
    bool changed = false;
    RangeTable entered;
    entered.rangeCount = binding.table.rangeCount;
    for (unsigned index = 0; index < entered.rangeCount; ++index) {
        const Range& range = wanted.ranges[index];
        for (RangeColumn column : AllRangeColumns) {
            std::uint64_t data = 0;
            const char* loaded =
                binding.table.Column(column).GetTextAt(static_cast<int>(index), &data);
            const std::optional<double> number = ColumnValue(range, column).number;
            CStrList& list = entered.Column(column);
            if (CellNumberOf(loaded) == number) {
                list.AppendText(loaded, data);
                continue;
            }
            const CellOrigin origin = number ? CellOrigin::Edited : CellOrigin::Local;
            list.AppendText(CellTextOf(number), static_cast<std::uint64_t>(origin));
            changed = true;
        }
    }
    binding.table = entered;
    return changed;
}

} // namespace

StoreResult StoreCriteria(const ObjectId& object, const Criteria& criteria, Findings* findings,
                          std::string* error) {
    *findings = Findings{};
    const std::unique_ptr<CriteriaBinding> binding =
        LoadBinding(object, criteria.kind, criteria.unitsSystem, error);
    if (!binding) {
        return StoreResult::Failed;
    }
    if (criteria.ranges.size() != binding->table.rangeCount) {
        *error = "the table must hold " + std::to_string(binding->table.rangeCount) +
                 " ranges, not " + std::to_string(criteria.ranges.size());
        return StoreResult::Failed;
    }
    const bool changed = EnterChanges(criteria, *binding);
    *findings = CheckTable(binding->kind, binding->unitsSystem, binding->table);
    if (findings->error) {
        return StoreResult::Refused;
    }
    if (!changed) {
        return StoreResult::Unchanged;
    }
    binding->rangesChangedByUser = true;
    if (binding->SaveCriteria() == 0) {
        *error = "the store refused the save; nothing was stored";
        return StoreResult::Failed;
    }
    return StoreResult::Stored;
}

} // namespace tolvex
