// What a criteria dialog does when OK's save stored nothing: it tells the user, in a
// message box, that the criteria were not stored and why, and stays open with the table
// as the user left it, so that OK can be pressed again or the dialog cancelled.
#pragma once

#include <string>

#include "criteria/criteria_binding.h"

// The message for a refused save; empty when the refusal has been shown already (the
// object was not obtained) or there was none.
std::string SaveRefusedMessage(const SaveRefusal& refusal);

// Shows the message of a refused save, if it has one. The caller keeps its dialog open.
void ShowSaveRefused(const SaveRefusal& refusal);
