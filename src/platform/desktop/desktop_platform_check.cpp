// SPDX-License-Identifier: MIT
// Trying Qt's platform in a child process before the desktop makes its application.
#include "platform/desktop/desktop_platform_check.h"

#include <QGuiApplication>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

namespace {

// A platform that does not answer within this long is as unusable as one that fails.
constexpr std::chrono::seconds TrialTimeLimit{10};
// What Qt may say before it gives up; more is not read.
constexpr std::size_t MostSaid = std::size_t{16} * 1024;

// A file descriptor, closed when it goes.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() { Close(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd_; }
    void Close() {
        if (fd_ >= 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }

private:
    int fd_;
};

// In the child: make the application as the desktop would, and say whether it could.
[[noreturn]] void TryPlatform(int said) {
    // A platform that fails aborts the child; no core file for that.
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    const int quiet = ::open("/dev/null", O_RDWR);
    ::dup2(quiet, STDIN_FILENO);
    ::dup2(quiet, STDOUT_FILENO);
    ::dup2(said, STDERR_FILENO);
    static int argc = 1;
    static char name[] = "tolvex";
    static char* argv[] = {name, nullptr};
    { const QGuiApplication application(argc, argv); }
    ::_exit(0);
}

// Reads what the child says until it closes its end or the time is up.
std::string ReadUntilClosed(int fd, std::chrono::steady_clock::time_point until, bool* timedOut) {
    std::string said;
    char buffer[1024];
    while (true) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            until - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            *timedOut = true;
            return said;
        }
        pollfd ready{fd, POLLIN, 0};
        const int polled = ::poll(&ready, 1, static_cast<int>(left.count()));
        if (polled < 0 && errno == EINTR) {
            continue;
        }
        if (polled <= 0) {
            continue; // the time is checked above
        }
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return said;
        }
        if (said.size() < MostSaid) {
            said.append(buffer, static_cast<std::size_t>(got));
        }
    }
}

// Qt's first line of what went wrong, without its logging category ("qt.qpa.xcb: ")
// and the empty folder it names ("in \"\"").
std::string FirstReason(const std::string& said) {
    std::string line = said.substr(0, said.find('\n'));
    if (line.rfind("qt.", 0) == 0) {
        if (const std::size_t colon = line.find(": "); colon != std::string::npos) {
            line.erase(0, colon + 2);
        }
    }
    for (const char* noise : {" in \"\" even though it was found.", " in \"\""}) {
        if (const std::size_t at = line.find(noise); at != std::string::npos) {
            line.erase(at, std::strlen(noise));
        }
    }
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) {
        line.pop_back();
    }
    return line;
}

// The settings that choose the display, as they are: "DISPLAY=:99, QT_QPA_PLATFORM=x".
std::string DisplaySettings() {
    std::string settings;
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        const char* value = std::getenv(name);
        if (value == nullptr || *value == '\0') {
            continue;
        }
        settings += (settings.empty() ? "" : ", ") + std::string(name) + "=" + value;
    }
    return settings.empty() ? "no DISPLAY or WAYLAND_DISPLAY" : settings;
}

std::string Unusable(const std::string& reason) {
    return "the display cannot be used (" + DisplaySettings() + (reason.empty() ? "" : ": ") +
           reason +
           "); point DISPLAY or WAYLAND_DISPLAY at a running desktop session (or "
           "QT_QPA_PLATFORM at an installed Qt platform), or use --screen terminal or "
           "--script FILE";
}

} // namespace

std::optional<std::string> DesktopPlatformProblem() {
    if (QCoreApplication::instance() != nullptr) {
        return std::nullopt;
    }
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        return Unusable(std::string("cannot try it: ") + std::strerror(errno));
    }
    Descriptor reading(ends[0]);
    Descriptor writing(ends[1]);
    const pid_t child = ::fork();
    if (child < 0) {
        return Unusable(std::string("cannot try it: ") + std::strerror(errno));
    }
    if (child == 0) {
        TryPlatform(writing.Get());
    }
    writing.Close();
    bool timedOut = false;
    const std::string said = ReadUntilClosed(
        reading.Get(), std::chrono::steady_clock::now() + TrialTimeLimit, &timedOut);
    if (timedOut) {
        ::kill(child, SIGKILL);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (timedOut) {
        return Unusable("it did not answer within " + std::to_string(TrialTimeLimit.count()) +
                        " s");
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        return std::nullopt;
    }
    return Unusable(FirstReason(said));
}
