// SPDX-License-Identifier: MIT
// The median of a benchmark's timed runs.
#include "median.h"

#include <algorithm>
#include <cstddef>

double Median(std::vector<double> values) {
    if (values.empty()) {
        return 0.0;
    }
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}
