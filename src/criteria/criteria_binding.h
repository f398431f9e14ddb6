// The criteria of one object bound to the object store: the range table a criteria
// dialog edits, with the operations that load it (stored ranges or default ranges),
// save it and reset the object's own ranges. A criteria dialog owns one and calls these.
#pragma once

#include <memory>
#include <string>

#include "criteria/criteria_kind.h"
#include "criteria/criteria_object_ref.h"
#include "criteria/range_table.h"
#include "host/store/kv_object.h"

// Shown when the criteria object cannot be obtained.
inline constexpr const char* ObjectErrorMessage =
    "Error obtaining object name. Please contact KORVEN.";

// Shown when OK finds that another save changed the object or a value it inherits since
// the dialog loaded them; nothing is stored then, and the next OK stores over them.
inline constexpr const char* ChangedElsewhereMessage =
    "The criteria of this object were changed by someone else after this dialog opened "
    "them. Press OK again to store the table shown over their changes, or Cancel to keep "
    "theirs.";

// Why a save stored nothing, for the dialog that must tell the user and stay open.
struct SaveRefusal {
    enum class Kind {
        None,              // the criteria were stored
        ObjectNotObtained, // the object was not obtained; its message box has been shown
        StoreRefused,      // the store refused the commit (busy, full, read-only, gone)
        ChangedElsewhere,  // someone else saved the object or its chain since the load
    };
    Kind kind = Kind::None;
    std::string reason; // the store's reason, in a user's words, for StoreRefused
};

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

    // Fills the table with the five stored ranges, or the default ranges when no object
    // of the inheritance holds the count attribute. 0, after the message box, when the
    // object is not obtained; the table is then unchanged.
    int LoadCriteria();
    // Writes the count and, when some cell is edited or own (or the table shows the
    // defaults or changes of the user), the base units and the twenty per-range
    // attributes, only while the object and its chain are as they were at the load. 0
    // when the object is not obtained (after the message box), the store refused the save
    // or someone else changed them since; `refusal`, when not null, then says which and
    // why.
    int SaveCriteria(SaveRefusal* refusal = nullptr);
    // Removes the object's own twenty per-range attributes and the base units stored
    // with them.
    void ResetCriteria();
    // 1 when some cell of ranges 1 to 5 is Edited or Own.
    int HasEditedCells() const;

private:
    void ReadStoredRanges(CkvGenericObject& object, CkvSlot& slot);
    void GenerateDefaultRanges(CkvGenericObject& object, CkvSlot& slot);
};
