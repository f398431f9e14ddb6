// SPDX-License-Identifier: MIT
// Number localisation of the host: moves number texts between the US form ("." as the
// decimal symbol, no digit groups) and the form of one process-wide locale, whose
// decimal and digit-group symbols come from ICU's locale data. A function leaves a text that is
// not a number in the form it expects as it is. The minus sign is the ASCII "-" in every locale.
#pragma once

#include <string>

#include "base/cstring.h"

struct LocaleNumberSymbols;

// US form ("1234.5") to the locale's form ("1234,5" in de_DE); adds no digit groups.
void KvInterUtil_TranslateUSVersionToLocalizedNumber(CString& text);
// Removes the locale's digit-group symbols ("1.234,5" to "1234,5" in de_DE), and the ones a
// user types for them: a blank or no-break space where the locale groups with a no-break
// space (fr_FR), an ASCII apostrophe where it groups with a typographic one (de_CH). Only
// symbols between two integral digits count.
void KvInterUtil_DelDigitGroupSymbol(CString& text);
// The locale's form to the US form ("1234,5" to "1234.5" in de_DE).
void KvInterUtil_TranslateLocalizedNumberToUSVersion(CString& text);
// Inserts the locale's digit-group symbols into the integral part ("1234,5" to
// "1.234,5" in de_DE; en_IN groups as 12,34,567). Groups already in the text are placed anew.
void KvInterUtil_AddDigitGroupSymbol(CString& text);
// What KvInterUtil_DelDigitGroupSymbol and then KvInterUtil_TranslateLocalizedNumberToUSVersion
// make of a text in the locale of `symbols`, reading it once: for a caller that puts many
// texts into US form, with the symbols it took once.
void LocalizedNumberTextToUS(std::string& text, const LocaleNumberSymbols& symbols);
// Removes trailing zeros of the decimals, and the decimal symbol when no decimals
// remain ("15.000000" to "15", "1,50" to "1,5" in de_DE).
void KvInterUtil_DelTrailingZeroes(CString& text);

// The process-wide number locale. A name such as "de_DE" or "fr_FR.UTF-8"; false with
// a reason when ICU does not know it (and for a null or blank name); "C" and "POSIX" give
// en_US. Until it is set, the environment's locale applies (LC_ALL, LC_NUMERIC, LANG; C and
// POSIX count as en_US), else en_US. The locale's symbols are read once, here.
bool KvInterUtil_SetLocale(const char* name, std::string* error);
// The name of the locale in force.
std::string KvInterUtil_GetLocale();
// The locale the environment names, as above; en_US when the name is one ICU does not know.
std::string KvInterUtil_LocaleFromEnvironment();
// The symbols of the locale in force, as UTF-8 texts.
std::string KvInterUtil_DecimalSymbol();
std::string KvInterUtil_DigitGroupSymbol();
