// SPDX-License-Identifier: MIT
// Fuzz target: convert_to_double and CkvString::IsNumeric on any text. They agree: a text
// IsNumeric accepts converts unless its number lies outside what a double holds, a text
// that converts is numeric, and the number is the text's value; a refused text leaves the
// value untouched.
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "base/number_scan.h"
#include "fuzz_check.h"
#include "host/text/util32.h"
#include <tolvex/host/text/kv_string.h>

namespace {

// Whether the C library finds the number outside the range of a double: beyond the
// largest, or too small to keep its precision (it says so for subnormal numbers too).
bool OutsideDoubleRange(const char* text) {
    errno = 0;
    char* end = nullptr;
    std::strtod(text, &end);
    return errno == ERANGE;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The host hands these functions C texts: the text ends at the first NUL.
    const std::string text = FuzzText(data, size).c_str();
    const bool numeric = CkvString(text.c_str()).IsNumeric() != 0;
    constexpr double Untouched = 12345.678;
    double value = Untouched;
    const int refused = convert_to_double(text.c_str(), &value);

    if (refused != 0) {
        FuzzRequire(value == Untouched, "a refused text leaves the value untouched", text);
        FuzzRequire(!numeric || OutsideDoubleRange(text.c_str()),
                    "a text IsNumeric accepts converts unless it is out of range", text);
        return 0;
    }
    FuzzRequire(numeric, "a text that converts is numeric", text);
    FuzzRequire(std::isfinite(value), "a converted number is finite", text);
    if (IsBlankText(text)) {
        FuzzRequire(value == 0.0, "a blank text converts to 0", text);
        return 0;
    }
    FuzzRequire(value == std::strtod(text.c_str(), nullptr),
                "the converted number is the text's value", text);
    return 0;
}
