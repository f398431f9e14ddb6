// SPDX-License-Identifier: MIT
// What the desktop tests under Xvfb share: a program started in the background, and an
// X server of the test's own on a display it chooses itself.
#pragma once

#include <sys/types.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

// A program started in the background, killed if it still runs when the object goes.
class Background {
public:
    // Runs `args` with the process's environment, the NAME=VALUE entries of `env` in place
    // of its own; standard output and error go to `outputFile`, or nowhere when empty.
    Background(const std::vector<std::string>& args, const std::vector<std::string>& env,
               const std::string& outputFile = "");
    ~Background();
    Background(const Background&) = delete;
    Background& operator=(const Background&) = delete;

    pid_t Pid() const { return pid_; }
    // The exit code (128 + the signal when a signal ended it) once the program has ended
    // within `seconds`; nothing while it runs.
    std::optional<int> Wait(double seconds);

private:
    pid_t pid_ = -1;
    std::optional<int> exitCode_;
};

// An X server of the test's own: Xvfb on a display it chooses itself (-displayfd).
class XServer {
public:
    XServer();
    // ":N", or empty when the server did not start.
    const std::string& Display() const { return display_; }

private:
    std::unique_ptr<Background> server_;
    std::string display_;
};
