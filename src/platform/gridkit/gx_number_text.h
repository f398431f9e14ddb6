// SPDX-License-Identifier: MIT
// The few number texts the grid kit reads and writes itself: the bounds and the number
// of a spin edit cell (the text of a value or attribute given as a number is
// AfxShortestNumberText).
#pragma once

#include <string>
#include <string_view>

#include "platform/gridkit/gx_styles_map.h"

// Reads a whole text (blanks around allowed) as a number in US form; false otherwise.
bool GxReadUSNumber(std::string_view text, double* number);
// Reads a whole text as a number written with the symbols: digit-group symbols are
// dropped, the decimal symbol stands for "."; false when it is no number.
bool GxReadNumber(std::string_view text, const CGXNumberSymbols& symbols, double* number);
// The shortest text of the number with the decimal symbol, without digit groups.
std::string GxWriteNumber(double number, const CGXNumberSymbols& symbols);
