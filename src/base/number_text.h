// SPDX-License-Identifier: MIT
// The shortest text of a number: the one spelling of a double as text that every piece
// shares (the grid kit's values and attributes, the store's numbers).
#pragma once

#include <string>

// The shortest text in US form that reads back as exactly the same number, whatever the
// C library's locale says: 15 gives "15", 29.696 gives "29.696", 1e300 gives "1e+300".
std::string AfxShortestNumberText(double number);
