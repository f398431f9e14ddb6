// SPDX-License-Identifier: MIT
// Number text of the range table: a number enters the table as its "%f" text (fixed
// notation, six decimals, "." as the decimal point) put into the user's locale form.
#pragma once

#include <string_view>

#include "platform/framework/afx_string.h"

struct LocaleNumberSymbols;

// The "%f" text of a value of any magnitude, whatever the C library's locale says.
CString FormatFixed(double value);
// FormatFixed, then put into the locale's form.
CString LocalizedFixed(double value);
// The same with the locale's decimal symbol given, for a caller that writes many numbers.
CString LocalizedFixed(double value, std::string_view decimalSymbol);
// A text put into the locale's form, as every text entering the table is.
CString Localized(const char* usText);
// A cell's text put back into US form: digit-group symbols removed, the locale's
// decimal symbol translated.
CString ToUSForm(const char* cellText);
// The same in the locale of `symbols`, for a caller that reads many cells.
CString ToUSForm(const char* cellText, const LocaleNumberSymbols& symbols);
