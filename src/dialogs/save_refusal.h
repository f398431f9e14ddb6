// SPDX-License-Identifier: MIT
// What a criteria dialog tells the user when a load, save or reset of its criteria ends:
// a message box for an object it could not obtain, for stored values shown unconverted,
// and for a save that stored nothing, saying that the criteria were not stored and why.
// After a refused save the dialog stays open with the table as the user left it, so that
// OK can be pressed again or the dialog cancelled.
#pragma once

#include <string>

#include "criteria/criteria_outcome.h"

// The message for how an operation ended; empty when there is nothing to tell.
std::string OutcomeMessage(const CriteriaOutcome& outcome);

// Shows the message of an outcome in a message box, if it has one.
void ShowOutcome(const CriteriaOutcome& outcome);
