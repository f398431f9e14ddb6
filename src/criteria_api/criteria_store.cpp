// SPDX-License-Identifier: MIT
// Storing a table as the dialog's OK does: the object's table is loaded as the dialog
// loads it, every value that differs is entered as a user enters it, validation runs
// with the dialog's rules, and the dialog's save writes the table in one transaction.
#include <charconv>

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

// A number as a message shows it: its shortest text, or "blank".
std::string ShownNumber(const std::optional<double>& number) {
    if (!number) {
        return "blank";
    }
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, *number);
    return std::string(buffer, result.ptr);
}

// The two cells the dialog disables, which the engineer cannot change: the first range's
// lower limit and the last range's upper limit. What a tool may enter is what the
// engineer may: the message that refuses a table changing one of them, naming it.
std::optional<std::string> DisabledCellChange(const Criteria& wanted, const RangeTable& loaded) {
    struct DisabledCell {
        unsigned index;
        RangeColumn column;
        const char* key;
        const char* label;
    };
    if (loaded.rangeCount == 0) {
        return std::nullopt;
    }
    const unsigned last = loaded.rangeCount - 1;
    const DisabledCell cells[] = {{0, RangeColumn::Lower, "lower", "lower limit"},
                                  {last, RangeColumn::Upper, "upper", "upper limit"}};
    for (const DisabledCell& cell : cells) {
        std::uint64_t data = 0;
        const std::optional<double> held =
            CellNumberOf(loaded.Column(cell.column).GetTextAt(static_cast<int>(cell.index), &data));
        const std::optional<double> given =
            ColumnValue(wanted.ranges[cell.index], cell.column).number;
        if (held == given) {
            continue;
        }
        return "ranges[" + std::to_string(cell.index) + "]." + cell.key + " (the " + cell.label +
               " of range " + std::to_string(cell.index + 1) +
               ") cannot be changed: the dialog does not let it be edited; it is " +
               ShownNumber(held) + " in the table and " + ShownNumber(given) + " in the document.";
    }
    return std::nullopt;
}

// The one line of a save the store did not take: its reason, as the dialog's box says it.
std::string SaveRefusedError(const CriteriaOutcome& saved) {
    switch (saved.kind) {
    case CriteriaOutcome::Kind::StoreRefused:
        return "the store refused the save (" + saved.reason + "); nothing was stored";
    case CriteriaOutcome::Kind::ChangedElsewhere:
        return "someone else changed the criteria while they were read; nothing was stored, "
               "try again";
    default:
        return "the store refused the save; nothing was stored";
    }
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
    const RangeTable loaded = binding->table;
    const bool changed = EnterChanges(criteria, *binding);
    *findings = CheckTable(binding->kind, binding->unitsSystem, binding->table);
    if (findings->error) {
        return StoreResult::Refused;
    }
    // After the dialog's own checks, so that a table they refuse gets their message.
    if (const std::optional<std::string> disabled = DisabledCellChange(criteria, loaded)) {
        findings->error = disabled;
        return StoreResult::Refused;
    }
    if (!changed) {
        return StoreResult::Unchanged;
    }
    binding->rangesChangedByUser = true;
    CriteriaOutcome saved;
    if (binding->SaveCriteria(&saved) == 0) {
        *error = SaveRefusedError(saved);
        return StoreResult::Failed;
    }
    return StoreResult::Stored;
}

} // namespace tolvex
