// SPDX-License-Identifier: MIT
// A test's piece run in a forked child that hands back its text through a pipe, as a
// user that is not root or with rights of its own.
#include "support/unprivileged_child.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// The user and group with no rights of their own ("nobody").
constexpr uid_t NobodyUser = 65534;
constexpr gid_t NobodyGroup = 65534;

} // namespace

ChildText InForkedChild(const std::function<std::string()>& body) {
    int report[2];
    if (::pipe(report) != 0) {
        ADD_FAILURE() << "cannot make a pipe";
        return {{}, 255 << 8};
    }
    const pid_t child = ::fork();
    if (child < 0) {
        ADD_FAILURE() << "cannot start a child process";
        ::close(report[0]);
        ::close(report[1]);
        return {{}, 255 << 8};
    }
    if (child == 0) {
        ::close(report[0]);
        const std::string text = body();
        const bool written =
            ::write(report[1], text.data(), text.size()) == static_cast<ssize_t>(text.size());
        ::_exit(written ? 0 : 4);
    }
    ::close(report[1]);
    ChildText handed;
    char buffer[1024];
    for (ssize_t got = 0; (got = ::read(report[0], buffer, sizeof buffer)) > 0;) {
        handed.text.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(report[0]);
    ::waitpid(child, &handed.status, 0);
    return handed;
}

std::string InUnprivilegedChild(const std::function<std::string()>& attempt) {
    const ChildText handed = InForkedChild([&attempt] {
        if (::geteuid() == 0 && (::setgid(NobodyGroup) != 0 || ::setuid(NobodyUser) != 0)) {
            ::_exit(3);
        }
        return attempt();
    });
    EXPECT_TRUE(WIFEXITED(handed.status) && WEXITSTATUS(handed.status) == 0) << "the child failed";
    return handed.text;
}
