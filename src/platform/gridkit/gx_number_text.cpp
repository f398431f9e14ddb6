// SPDX-License-Identifier: MIT
// Number texts of the grid kit: spin numbers and bounds, in US form and in a grid's symbols.
#include "platform/gridkit/gx_number_text.h"

#include <optional>

#include "base/number_scan.h"
#include "base/number_text.h"

namespace {

// Text made only of blanks gives an empty view. Otherwise the result points into the caller's
// characters, which must outlive it.
std::string_view TrimBlanks(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    // An empty search text matches at every position, so replacing it with nothing would loop
    // forever.
    if (from.empty()) {
        return;
    }
    std::string::size_type at = 0;
    while ((at = text.find(from, at)) != std::string::npos) {
        text.replace(at, from.size(), to);
        // Continues after the inserted text, so a replacement that contains the searched text is
        // not replaced again.
        at += to.size();
    }
}

} // namespace

bool GxReadUSNumber(std::string_view text, double* number) {
    // On failure the caller's number stays untouched.
    const std::optional<double> value = ReadUSNumber(text);
    if (!value) {
        return false;
    }
    *number = *value;
    return true;
}

bool GxReadNumber(std::string_view text, const CGXNumberSymbols& symbols, double* number) {
    std::string us(TrimBlanks(text));
    ReplaceAll(us, symbols.digitGroup, "");
    if (symbols.decimal != ".") {
        // Groups are already gone: with "." for groups and "," as decimal, "1.234,5" is now
        // "1234,5" and becomes "1234.5". A point still left belongs to neither symbol, so the text
        // is refused.
        if (us.find('.') != std::string::npos) {
            return false;
        }
        ReplaceAll(us, symbols.decimal, ".");
    }
    return GxReadUSNumber(us, number);
}

std::string GxWriteNumber(double number, const CGXNumberSymbols& symbols) {
    std::string text = AfxShortestNumberText(number);
    if (symbols.decimal != ".") {
        ReplaceAll(text, ".", symbols.decimal);
    }
    return text;
}
