// SPDX-License-Identifier: MIT
// CkvString: the host's text class, in which object names, scopes and units texts
// travel between the host and its extension libraries.
#pragma once

#include <string>

class CkvString {
public:
    // A null text gives the empty text.
    CkvString(const char* text = nullptr);
    CkvString(const CkvString& other);
    ~CkvString();

    const char* Text() const { return text_.c_str(); }
    operator const char*() const { return text_.c_str(); }

    CkvString& operator=(const CkvString& other);
    CkvString& operator=(const char* text);
    CkvString& operator=(char* text) { return *this = static_cast<const char*>(text); }
    CkvString& operator+=(const CkvString& other);
    CkvString& operator+=(const char* text);
    CkvString& operator+=(char* text) { return *this += static_cast<const char*>(text); }

    void Empty();
    // Nonzero for a text of length 0.
    int IsEmpty() const;
    // Nonzero for a text of blanks only (the empty text included).
    int IsBlank() const;
    // 0 when equal. Mode 0 compares exactly, mode 1 ignores letter case.
    int Compare(const char* other, int mode) const;
    // Nonzero when the text is a decimal number: blanks around, an optional sign, digits
    // with at most one decimal point, an optional exponent. The empty text counts as
    // numeric, so that a user can empty a cell.
    int IsNumeric() const;

private:
    std::string text_;
};
