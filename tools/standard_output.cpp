// SPDX-License-Identifier: MIT
// Checking that a command's output reached standard output.
#include "standard_output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "host_options.h"

int FinishOutput(int exitCode) {
    std::cout.flush();
    errno = 0;
    const bool flushed = std::fflush(stdout) == 0;
    const int reason = errno;
    // The stream keeps the mark of an earlier failed write, whose bytes are lost even
    // when the last flush had nothing left to write.
    if (flushed && std::ferror(stdout) == 0 && !std::cout.fail()) {
        return exitCode;
    }
    if (exitCode != ExitDone) {
        return exitCode;
    }
    std::string message = "cannot write the output to standard output";
    if (!flushed && reason != 0) {
        message += std::string(": ") + std::strerror(reason);
    }
    return Fail(message);
}
