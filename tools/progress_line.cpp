// SPDX-License-Identifier: MIT
// Progress lines on a terminal.
#include "progress_line.h"

#include <cstdio>
#include <unistd.h>

// Draws a command's progress on standard error, rewriting a single terminal line.
bool ProgressIsShown() {
    return ::isatty(STDERR_FILENO) == 1;
}

void ShowProgressLine(const char* command, const char* things, unsigned long long done,
                      unsigned long long total) {
    // A total of zero shows as 100%, which avoids a division by zero; 1 of 3 shows 33%.
    std::fprintf(stderr, "\r%s: %llu of %llu %s (%llu%%)", command, done, total, things,
                 total == 0 ? 100ULL : done * 100ULL / total);
    if (done == total) {
        std::fputc('\n', stderr);
    }
    std::fflush(stderr);
}
