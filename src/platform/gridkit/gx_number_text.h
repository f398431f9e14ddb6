// The few number texts the grid kit makes and reads itself: the text of a number given
// as a value or a user attribute, and the number in a spin edit cell.
#pragma once

#include <string>
#include <string_view>

#include "platform/gridkit/gx_styles_map.h"

// The shortest text in US form that reads back as the same number ("0", "2.5", "1e+300").
std::string GxShortestText(double number);
// Reads a whole text (blanks around allowed) as a number in US form; false otherwise.
bool GxReadUSNumber(std::string_view text, double* number);
// Reads a whole text as a number written with the symbols: digit-group symbols are
// dropped, the decimal symbol stands for "."; false when it is no number.
bool GxReadNumber(std::string_view text, const CGXNumberSymbols& symbols, double* number);
// The shortest text of the number with the decimal symbol, without digit groups.
std::string GxWriteNumber(double number, const CGXNumberSymbols& symbols);
