// SPDX-License-Identifier: MIT
// The median of a benchmark's timed runs: what a row reports, so that a run the machine's
// other work slowed (a page written back, another process scheduled) does not count.
#pragma once

#include <vector>

// The middle value (the upper one of an even count); 0 for none.
double Median(std::vector<double> values);
