// SPDX-License-Identifier: MIT
// The outcomes of the criteria operations: which of them did their work.
#include "criteria/criteria_outcome.h"

bool CriteriaOutcome::Succeeded() const {
    switch (kind) {
    case Kind::StoredRangesRead:
    case Kind::StoredRangesUnconverted:
    case Kind::DefaultRangesMade:
    case Kind::Stored:
    case Kind::OwnRangesRemoved:
        return true;
    case Kind::StoreRefused:
    case Kind::ChangedElsewhere:
    case Kind::ObjectNotObtained:
        break;
    }
    return false;
}

int ReportOutcome(const CriteriaOutcome& ended, CriteriaOutcome* outcome) {
    if (outcome != nullptr) {
        *outcome = ended;
    }
    return ended.Succeeded() ? 1 : 0;
}
