// SPDX-License-Identifier: MIT
// The message boxes of the ends of a load, save or reset.
#include "dialogs/save_refusal.h"

#include "criteria/criteria_binding.h"
#include "platform/framework/afx_types.h"
#include <tolvex/platform/framework/window_system.h>

std::string OutcomeMessage(const CriteriaOutcome& outcome) {
    switch (outcome.kind) {
    case CriteriaOutcome::Kind::ObjectNotObtained:
        return ObjectErrorMessage;
    case CriteriaOutcome::Kind::StoredRangesUnconverted:
        return "The stored units \"" + outcome.storedUnits +
               "\" are unknown; the values are shown unconverted.";
    case CriteriaOutcome::Kind::StoreRefused:
        return "The design criteria were not stored: " + outcome.reason +
               ". Press OK to try again, or Cancel to close without storing them.";
    case CriteriaOutcome::Kind::ChangedElsewhere:
        // The next OK stores the table shown over the other changes.
        return ChangedElsewhereMessage;
    case CriteriaOutcome::Kind::StoredRangesRead:
    case CriteriaOutcome::Kind::DefaultRangesMade:
    case CriteriaOutcome::Kind::Stored:
    case CriteriaOutcome::Kind::OwnRangesRemoved:
        break;
    }
    return std::string();
}

void ShowOutcome(const CriteriaOutcome& outcome) {
    const std::string message = OutcomeMessage(outcome);
    if (!message.empty()) {
        AfxMessageBox(message.c_str(), MB_OK);
    }
}
