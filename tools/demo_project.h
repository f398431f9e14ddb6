// SPDX-License-Identifier: MIT
// The demo project that `store demo` puts into a store: a plant with pressure and
// temperature criteria, an area and two vessels that inherit them, and a pump that
// holds only the sources of the default ranges.
#pragma once

#include <string>

// Fills the open store, which should hold no object, with the demo project. False when
// the store refused: `error` then says why, or is empty when the store has reported a
// refused commit itself.
bool FillDemoProject(std::string* error);
