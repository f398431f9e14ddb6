// SPDX-License-Identifier: MIT
// The shortest text of a number, from std::to_chars.
#include "base/number_text.h"

#include <charconv>
#include <system_error>

std::string AfxShortestNumberText(double number) {
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, number);
    if (error != std::errc()) {
        return std::string();
    }
    return std::string(buffer, end);
}
