// SPDX-License-Identifier: MIT
// Number text of the range table.
#include "criteria/number_text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "host/text/kv_inter_util.h"
#include "host/text/kv_inter_util_locale.h"

namespace {

// 6 decimals after at most 309 integral digits and a sign fit in 330 characters.
using FixedBuffer = std::array<char, 330>;

// The value in millionths, rounded to the nearest, when that is sure to be what "%f"
// shows: the value times 10^6 lies below 10^15, where the product is off the exact one by
// at most 1/16, and not within 1/8 of a half, so that both round to the same whole number.
// Nothing otherwise (large values, values near a half, infinities and NaN).
std::optional<std::int64_t> SureMillionths(double value) {
    const double scaled = value * 1e6;
    if (!(std::fabs(scaled) < 1e15)) {
        return std::nullopt;
    }
    const double whole = std::floor(scaled);
    const double fraction = scaled - whole; // exact below 2^52
    if (std::fabs(fraction - 0.5) < 0.125) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(fraction < 0.5 ? whole : whole + 1.0);
}

// The "%f" text of a value, written into `buffer`: written from its millionths where they
// are sure (most values a table holds), else by the library.
std::string_view FixedText(double value, FixedBuffer& buffer) {
    if (const std::optional<std::int64_t> millionths = SureMillionths(value)) {
        char* at = buffer.data();
        if (std::signbit(value)) {
            *at++ = '-'; // as "%f" writes it, also for a value that rounds to zero
        }
        const std::uint64_t magnitude = *millionths < 0 ? static_cast<std::uint64_t>(-*millionths)
                                                        : static_cast<std::uint64_t>(*millionths);
        at = std::to_chars(at, buffer.data() + buffer.size(), magnitude / 1000000).ptr;
        *at++ = '.';
        std::uint64_t decimals = magnitude % 1000000;
        for (int digit = 5; digit >= 0; --digit) {
            at[digit] = static_cast<char>('0' + decimals % 10);
            decimals /= 10;
        }
        at += 6;
        return std::string_view(buffer.data(), static_cast<std::size_t>(at - buffer.data()));
    }
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::fixed, 6);
    if (result.ec != std::errc()) {
        return "nan";
    }
    return std::string_view(buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data()));
}

} // namespace

CString FormatFixed(double value) {
    FixedBuffer buffer;
    return CString(FixedText(value, buffer));
}

CString LocalizedFixed(double value) {
    return LocalizedFixed(value, KvInterUtil_DecimalSymbol());
}

CString LocalizedFixed(double value, std::string_view decimalSymbol) {
    FixedBuffer buffer;
    const std::string_view usText = FixedText(value, buffer);
    // The text of a finite value has its "." before the six decimals; "inf" and "nan" none.
    const std::size_t point = usText.find('.');
    if (point == std::string_view::npos || decimalSymbol == ".") {
        return CString(usText);
    }
    std::string text;
    text.reserve(usText.size() - 1 + decimalSymbol.size());
    text.append(usText.substr(0, point)).append(decimalSymbol).append(usText.substr(point + 1));
    return CString(std::move(text));
}

CString Localized(const char* usText) {
    CString text(usText);
    KvInterUtil_TranslateUSVersionToLocalizedNumber(text);
    return text;
}

CString ToUSForm(const char* cellText) {
    return ToUSForm(cellText, *CurrentNumberSymbols());
}

CString ToUSForm(const char* cellText, const LocaleNumberSymbols& symbols) {
    CString text(cellText);
    LocalizedNumberTextToUS(text.str(), symbols);
    return text;
}
