// SPDX-License-Identifier: MIT
// Reading the range table's texts: an entry of a column list, and the number a cell's
// text stands for.
#pragma once

#include <cstdint>
#include <optional>

#include "host/text/str_list.h"
#include "platform/framework/afx_string.h"

// The text and data word of entry `index` of a list that is only read. The index must lie
// inside the list.
CString ListEntryText(const CStrList& list, unsigned index, std::uint64_t* data = nullptr);

// The number a cell's text stands for: the text put into US form (digit groups removed,
// the locale's decimal symbol translated) and converted; `blankValue` for an empty text or
// one that does not convert.
double CellNumber(const char* text, double blankValue);
// The same, with nothing for an empty text or one that does not convert.
std::optional<double> CellNumber(const char* text);
