// SPDX-License-Identifier: MIT
// The criteria of one object bound to the object store: the range table a criteria
// dialog edits, with the operations that load it (stored ranges or default ranges),
// save it and reset the object's own ranges. A criteria dialog owns one and calls these.
#pragma once

#include <memory>
#include <string>

#include "criteria/criteria_kind.h"
#include "criteria/criteria_object_ref.h"
#include "criteria/criteria_outcome.h"
#include "criteria/range_table.h"
#include <tolvex/host/store/kv_object.h>

// Shown when the criteria object cannot be obtained.
inline constexpr const char* ObjectErrorMessage =
    "Error obtaining object name. Please contact KORVEN.";

// Shown when OK finds that another save changed the object or a value it inherits since
// the dialog loaded them; nothing is stored then, and the next OK stores over them.
inline constexpr const char* ChangedElsewhereMessage =
    "The criteria of this object were changed by someone else after this dialog opened "
    "them. Press OK again to store the table shown over their changes, or Cancel to keep "
    "theirs.";

class CriteriaBinding {
public:
    explicit CriteriaBinding(CriteriaKind kind) : kind(kind) {}

    const CriteriaKind kind;
    CriteriaObjectRef objectRef;
    UnitsSystem unitsSystem = English;
    RangeTable table;

    // True while the table holds generated default ranges, which OK must store as they
    // are shown: otherwise the next load would find the count and show blank cells.
    bool tableFromDefaults = false;
    // Set by the dialog when the user changed a cell since the table was last shown (an
    // emptied cell included), so that OK stores the ranges the user sees.
    bool rangesChangedByUser = false;

    // The revisions of the object and its chain when the table was loaded; a save stores
    // only while they still hold. After a save that found them moved, the revisions found,
    // so that the next save stores over the other changes.
    CkvRevisions loadedRevisions;

    // The object-store handle for the object reference; the scope "Design Criteria"
    // stands in for an empty or blank scope.
    std::unique_ptr<CkvGenericObject> OpenCriteriaObject() const;
    // The scope the store keeps the object under: the reference's, or "Design Criteria".
    const char* StoreScope() const;

    // The three operations show nothing: `outcome`, when not null, says how each ended,
    // for the dialog that tells the user (dialogs/save_refusal.h).
    //
    // Fills the table with the five stored ranges, or the default ranges when no object
    // of the inheritance holds the count attribute. 0 when the object is not obtained;
    // the table is then unchanged.
    int LoadCriteria(CriteriaOutcome* outcome = nullptr);
    // Writes the count and, when some cell is edited or own (or the table shows the
    // defaults or changes of the user), the base units and the twenty per-range
    // attributes, only while the object and its chain are as they were at the load. 0
    // when the object is not obtained, the store refused the save or someone else changed
    // them since.
    int SaveCriteria(CriteriaOutcome* outcome = nullptr);
    // Removes the object's own twenty per-range attributes and the base units stored
    // with them; nothing when the object is not obtained.
    void ResetCriteria(CriteriaOutcome* outcome = nullptr);
    // 1 when some cell of ranges 1 to 5 is Edited or Own.
    int HasEditedCells() const;

private:
    CriteriaOutcome Load();
    CriteriaOutcome Save();
    CriteriaOutcome Reset();
    // The five stored ranges into the table: StoredRangesRead, or StoredRangesUnconverted
    // with the stored units when the units service does not know them.
    CriteriaOutcome ReadStoredRanges(CkvGenericObject& object, CkvSlot& slot);
    void GenerateDefaultRanges(CkvGenericObject& object, CkvSlot& slot);
};
