// SPDX-License-Identifier: MIT
// Saving criteria on OK and removing the object's own ranges on Reset. Both run in one
// object-store transaction: the store holds all of a save or none of it, and a save
// stores nothing over a change someone else made since the load.
#include "criteria/criteria_binding.h"
#include "criteria/number_text.h"
#include "host/store/kv_change_context.h"
#include "host/text/kv_inter_util_locale.h"
#include <tolvex/host/store/kv_store.h>

namespace {

constexpr const char* StoreUnreachableReason = "the store cannot be reached or read now";

// How the change records name the kind, as the history command's --kind does.
const char* HistoryKindWord(CriteriaKind kind) {
    return kind == CriteriaKind::Temperature ? "temperature" : "pressure";
}

bool IsParameter(RangeColumn column) {
    return column == RangeColumn::ParamA || column == RangeColumn::ParamB;
}

} // namespace

int CriteriaBinding::SaveCriteria(CriteriaOutcome* outcome) {
    return ReportOutcome(Save(), outcome);
}

CriteriaOutcome CriteriaBinding::Save() {
    CriteriaOutcome outcome;
    const KindTraits& traits = KindTable(kind);
    const KvChangeContext change("save", HistoryKindWord(kind));
    const std::unique_ptr<CkvGenericObject> object = OpenCriteriaObject();
    // The check of the revisions and the writes are one transaction of the store. Expected
    // before the writes, so that a store on a server reads the object with the commit, in
    // one round trip; whether the object was obtained is known after it.
    object->ExpectRevisions(loadedRevisions);
    object->SetValue(traits.countAttribute, static_cast<double>(table.rangeCount), "", 0);

    // Ranges are stored when the user edited a cell or the table holds the object's own
    // values, and also when it shows defaults or changes that the origins do not mark.
    const bool storeRanges = HasEditedCells() != 0 || tableFromDefaults || rangesChangedByUser;
    if (storeRanges) {
        object->SetValue(traits.baseUnitsAttribute, UnitsText(kind, unitsSystem), 0);
        // Every cell in the one locale, and every name in one buffer.
        const std::shared_ptr<const LocaleNumberSymbols> symbols = CurrentNumberSymbols();
        std::string name;
        for (int range = 1; range <= StoredRangeSlots; ++range) {
            const bool inTable = static_cast<unsigned>(range) <= table.rangeCount;
            for (RangeColumn column : AllRangeColumns) {
                // A range the table does not have is stored blank.
                const CStrList& list = table.Column(column);
                const CString text =
                    ToUSForm(inTable ? list.GetTextAt(range - 1, nullptr) : "", *symbols);
                const bool blankParameter = IsParameter(column) && text.IsEmpty();
                AssignRangeAttributeName(name, kind, column, range);
                object->SetValue(name.c_str(),
                                 blankParameter ? traits.blankParameterText : text.GetString(), 0);
            }
        }
    }
    const bool stored = object->Commit();
    if (!object->IsValid() && KvStore_IsOpen()) {
        // The store refused the object's read (its server gone, the file locked out): the
        // object may well be there, and OK may be pressed again.
        outcome.kind = CriteriaOutcome::Kind::StoreRefused;
        outcome.reason = StoreUnreachableReason;
        if (const int waited = KvStore_FailoverWaitSeconds(); waited > 0) {
            outcome.reason += " (its servers were tried for " + std::to_string(waited) +
                              " seconds and none took the save)";
        }
        return outcome;
    }
    if (!object->IsValid() || !object->Exists()) {
        outcome.kind = CriteriaOutcome::Kind::ObjectNotObtained;
        return outcome;
    }
    outcome.objectStored = true;
    if (stored) {
        outcome.kind = CriteriaOutcome::Kind::Stored;
        return outcome;
    }
    if (object->CommitFoundChanges()) {
        outcome.kind = CriteriaOutcome::Kind::ChangedElsewhere;
        loadedRevisions = object->Revisions();
        return outcome;
    }
    outcome.kind = CriteriaOutcome::Kind::StoreRefused;
    outcome.reason = object->CommitRefusal();
    return outcome;
}

void CriteriaBinding::ResetCriteria(CriteriaOutcome* outcome) {
    ReportOutcome(Reset(), outcome);
}

CriteriaOutcome CriteriaBinding::Reset() {
    CriteriaOutcome outcome;
    const KvChangeContext change("reset", HistoryKindWord(kind));
    const std::unique_ptr<CkvGenericObject> object = OpenCriteriaObject();
    if (!object->IsValid() || !object->Exists()) {
        outcome.kind = CriteriaOutcome::Kind::ObjectNotObtained;
        return outcome;
    }
    outcome.objectStored = true;
    for (int range = 1; range <= StoredRangeSlots; ++range) {
        for (RangeColumn column : AllRangeColumns) {
            object->DeleteAttribute(RangeAttributeName(kind, column, range).c_str());
        }
    }
    // The base units describe the object's own values and go with them, so that the
    // inherited values that show again are read in the units stored with them.
    object->DeleteAttribute(KindTable(kind).baseUnitsAttribute);
    // As described, a refused commit of the reset goes unreported (the store reports it on
    // standard error).
    object->Commit();
    outcome.kind = CriteriaOutcome::Kind::OwnRangesRemoved;
    return outcome;
}
