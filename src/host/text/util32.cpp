// convert_to_double: reads a number text in US form without regard to the C library's
// locale, so that a host that changed LC_NUMERIC still reads "1.5" as one and a half.
#include "host/text/util32.h"

#include <charconv>
#include <string>
#include <string_view>
#include <system_error>

#include "host/text/number_scan.h"

int convert_to_double(const char* text, double* value) {
    const std::string_view view = text ? std::string_view(text) : std::string_view();
    if (IsBlankText(view)) {
        if (value) {
            *value = 0.0;
        }
        return 0;
    }

    const std::optional<NumberTextParts> parts = ScanUSNumberText(view);
    if (!parts) {
        return 1;
    }

    // The grammar already refused names such as "inf" and "nan" and hexadecimal forms; what
    // std::from_chars reads here is the number spelt plainly, with a leading "-" at most.
    std::string plain = parts->negative ? "-" : "";
    plain += parts->integralDigits.empty() ? std::string("0") : parts->integralDigits;
    if (parts->fractionEnd > parts->fractionBegin) {
        plain += '.';
        plain += view.substr(parts->fractionBegin, parts->fractionEnd - parts->fractionBegin);
    }
    plain += view.substr(parts->exponentBegin, parts->exponentEnd - parts->exponentBegin);

    double converted = 0.0;
    const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), converted);
    // Out of range covers both overflow (1e999) and underflow below the smallest
    // subnormal (1e-400): neither is a value a double holds.
    if (error != std::errc() || end != plain.data() + plain.size()) {
        return 1;
    }
    if (value) {
        *value = converted;
    }
    return 0;
}
