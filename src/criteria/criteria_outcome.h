// SPDX-License-Identifier: MIT
// How a load, save or reset of criteria ended, one named case for each way it can end.
// The criteria layer shows nothing itself: the criteria dialog tells the user what an
// outcome calls for (dialogs/save_refusal.h), and a host tool reads it as it needs.
#pragma once

#include <string>

struct CriteriaOutcome {
    enum class Kind {
        // A load.
        StoredRangesRead,        // the five stored ranges, converted into the units shown
        StoredRangesUnconverted, // the stored ranges as stored: their units are unknown
        DefaultRangesMade,       // no object of the chain holds the count attribute
        // A save.
        Stored,           // the table was written, in one transaction
        StoreRefused,     // the store refused the commit (busy, full, read-only, gone)
        ChangedElsewhere, // someone else saved the object or its chain since the load
        // A reset.
        OwnRangesRemoved, // the object's own ranges and their base units were removed
        // Any of them.
        ObjectNotObtained, // the object was not obtained (a save or reset: or is not stored)
    };
    Kind kind = Kind::ObjectNotObtained;
    // The store's reason, in a user's words, when the store refused a save; a store helper
    // may give one for other refusals too.
    std::string reason;
    // The stored base units that the load did not know, for StoredRangesUnconverted.
    std::string storedUnits;
    // Whether the store holds the object itself: a load of a name it does not know (but
    // could look up) makes the default ranges, as for a stored object without criteria.
    bool objectStored = false;

    // True when the load, save or reset did its work (the table filled, written or its
    // own ranges removed), whether or not the user is told something.
    bool Succeeded() const;
};

// Gives `ended` to a caller that asked for it (`outcome` not null); 1 when it succeeded,
// else 0, as the criteria operations report.
int ReportOutcome(const CriteriaOutcome& ended, CriteriaOutcome* outcome);
