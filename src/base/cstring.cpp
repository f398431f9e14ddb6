// SPDX-License-Identifier: MIT
// CString's formatting and comparisons.
#include "base/cstring.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <strings.h>

void CString::Format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list again;
    // The measuring pass uses up args, so the writing pass needs its own copy.
    va_copy(again, args);
    const int length = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    if (length < 0) {
        va_end(again);
        text_.clear();
        return;
    }
    // One extra byte for the terminator vsnprintf writes: "abc" needs 4, then shrinks to 3.
    std::string out(static_cast<std::size_t>(length) + 1, '\0');
    std::vsnprintf(out.data(), out.size(), format, again);
    va_end(again);
    out.resize(static_cast<std::size_t>(length));
    // Replaced only now, so arguments may point into this object's own text.
    text_ = std::move(out);
}

// Null compares as empty; unlike operator==, comparison stops at an embedded NUL.
int CString::Compare(const char* other) const {
    return std::strcmp(text_.c_str(), other ? other : "");
}

int CString::CompareNoCase(const char* other) const {
    return ::strcasecmp(text_.c_str(), other ? other : "");
}
