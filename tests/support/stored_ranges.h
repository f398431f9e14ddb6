// SPDX-License-Identifier: MIT
// A table of five own ranges (limits 0, 15, 115, 215, 315 and an open end; A 10, B 1) stored
// for an object, for the tests that open the library's dialogs on a screen.
#pragma once

#include <string>

#include "criteria/criteria_kind.h"
#include "support/temp_store.h"

void StoreFiveRanges(TempStore& store, const std::string& object, const std::string& scope,
                     CriteriaKind kind);
