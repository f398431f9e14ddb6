// A test's piece run as a user that is not root, in a forked child that hands back its
// text through a pipe.
#include "support/unprivileged_child.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// The user and group with no rights of their own ("nobody").
constexpr uid_t NobodyUser = 65534;
constexpr gid_t NobodyGroup = 65534;

} // namespace

std::string InUnprivilegedChild(const std::function<std::string()>& attempt) {
    int report[2];
    if (::pipe(report) != 0) {
        ADD_FAILURE() << "cannot make a pipe";
        return {};
    }
    const pid_t child = ::fork();
    if (child < 0) {
        ADD_FAILURE() << "cannot start a child process";
        ::close(report[0]);
        ::close(report[1]);
        return {};
    }
    if (child == 0) {
        ::close(report[0]);
        if (::geteuid() == 0 && (::setgid(NobodyGroup) != 0 || ::setuid(NobodyUser) != 0)) {
            ::_exit(3);
        }
        const std::string text = attempt();
        const bool written =
            ::write(report[1], text.data(), text.size()) == static_cast<ssize_t>(text.size());
        ::_exit(written ? 0 : 4);
    }
    ::close(report[1]);
    std::string text;
    char buffer[1024];
    for (ssize_t got = 0; (got = ::read(report[0], buffer, sizeof buffer)) > 0;) {
        text.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(report[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child failed";
    return text;
}
