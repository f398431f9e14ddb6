// SPDX-License-Identifier: MIT
// convert_to_double: reads a number text in US form without regard to the C library's
// locale, so that a host that changed LC_NUMERIC still reads "1.5" as one and a half.
#include "host/text/util32.h"

#include <optional>
#include <string_view>

#include "base/number_scan.h"

int convert_to_double(const char* text, double* value) {
    const std::string_view view = text ? std::string_view(text) : std::string_view();
    if (IsBlankText(view)) {
        if (value) {
            *value = 0.0;
        }
        return 0;
    }

    const std::optional<double> converted = ReadUSNumber(view);
    if (!converted) {
        return 1;
    }
    if (value) {
        *value = *converted;
    }
    return 0;
}
