// SPDX-License-Identifier: MIT
// Text-to-number conversion of the host's utility library.
#pragma once

// 0 when the whole text (blanks around allowed) is a finite decimal number in US form,
// the value then written through `value`; nonzero otherwise (letters, two numbers,
// "nan", "inf", hexadecimal, out of range: beyond the largest double or below the smallest
// subnormal), with `value` untouched. The empty text (or blanks only) gives 0 with the
// value 0.0, so that an emptied cell passes the entry check. A null text counts as empty.
int convert_to_double(const char* text, double* value);
