// SPDX-License-Identifier: MIT
// What became of a user's action (a click, a key, typing): done, or refused with the
// reason a user would be given, so that every window system can tell the user alike.
#pragma once

#include <string>
#include <utility>

class CActionResult {
public:
    static CActionResult Done() { return CActionResult(true, {}); }
    static CActionResult Refused(std::string reason) {
        return CActionResult(false, std::move(reason));
    }

    bool IsDone() const { return done_; }
    explicit operator bool() const { return done_; }
    // Why the action was refused; empty when it was done.
    const std::string& GetReason() const { return reason_; }

private:
    CActionResult(bool done, std::string reason) : done_(done), reason_(std::move(reason)) {}

    bool done_;
    std::string reason_;
};
