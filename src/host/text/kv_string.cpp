// SPDX-License-Identifier: MIT
// CkvString: the host's text class; see kv_string.h.
#include <tolvex/host/text/kv_string.h>

#include <cstring>

#include "base/number_scan.h"

namespace {

char AsciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// strcmp's ordering over bytes, with ASCII letters taken as lower case.
int CompareIgnoringCase(const char* a, const char* b) {
    // The loop needs no lengths: it stops at the first differing byte or at the common end. For
    // "AB" against "abc", the third step compares 0 with 'c' and gives -1, so a prefix sorts
    // first.
    for (;; ++a, ++b) {
        // Unsigned, as in strcmp: with a signed char, the bytes of UTF-8 letters beyond ASCII
        // would sort before 'A'.
        const auto ca = static_cast<unsigned char>(AsciiLower(*a));
        const auto cb = static_cast<unsigned char>(AsciiLower(*b));
        if (ca != cb || ca == 0) {
            return ca < cb ? -1 : (ca > cb ? 1 : 0);
        }
    }
}

} // namespace

CkvString::CkvString(const char* text) : text_(text ? text : "") {}
CkvString::CkvString(const CkvString& other) = default;
CkvString::~CkvString() = default;

CkvString& CkvString::operator=(const CkvString& other) = default;

CkvString& CkvString::operator=(const char* text) {
    text_ = text ? text : "";
    return *this;
}

CkvString& CkvString::operator+=(const CkvString& other) {
    text_ += other.text_;
    return *this;
}

CkvString& CkvString::operator+=(const char* text) {
    text_ += text ? text : "";
    return *this;
}

void CkvString::Empty() {
    text_.clear();
}

int CkvString::IsEmpty() const {
    return text_.empty() ? 1 : 0;
}

int CkvString::IsBlank() const {
    return IsBlankText(text_) ? 1 : 0;
}

int CkvString::Compare(const char* other, int mode) const {
    const char* const theirs = other ? other : "";
    // Only mode 1 ignores case; every other value compares exact bytes.
    if (mode == 1) {
        return CompareIgnoringCase(text_.c_str(), theirs);
    }
    const int order = std::strcmp(text_.c_str(), theirs);
    // strcmp promises only the sign of its result, so it is brought to -1, 0 or 1, the same
    // results as mode 1 gives.
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

int CkvString::IsNumeric() const {
    // Blank text counts as numeric, in step with convert_to_double, which reads it as 0.0.
    if (IsBlankText(text_)) {
        return 1;
    }
    return ScanUSNumberText(text_) ? 1 : 0;
}
