// SPDX-License-Identifier: MIT
// Reading the range table's texts: the number a cell's text stands for.
#pragma once

#include <optional>

struct LocaleNumberSymbols;

// The number a cell's text stands for: the text put into US form (digit groups removed,
// the locale's decimal symbol translated) and converted; `blankValue` for an empty text or
// one that does not convert.
double CellNumber(const char* text, double blankValue);
// The same, with nothing for an empty text or one that does not convert.
std::optional<double> CellNumber(const char* text);
// The same in the locale of `symbols`, for a caller that reads many cells.
std::optional<double> CellNumber(const char* text, const LocaleNumberSymbols& symbols);
