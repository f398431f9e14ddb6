// SPDX-License-Identifier: MIT
// The terminal guard: saved settings and restore bytes in static storage that signal
// handlers may read, the handlers themselves, and the terminate and exit hooks.
#include "platform/terminal/terminal_guard.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <stdexcept>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace {

constexpr int GuardedSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP, SIGCONT};
constexpr std::size_t RestoreCapacity = 256;

volatile std::sig_atomic_t armed = 0;
volatile std::sig_atomic_t resumed = 0;
int terminalFd = -1;
struct termios savedSettings {};
char restoreBytes[RestoreCapacity];
volatile std::size_t restoreLength = 0;
struct sigaction previousActions[NSIG];
bool installed[NSIG];
std::terminate_handler previousTerminate = nullptr;
bool guardExists = false;
// Standard error while it is held: the file that holds it and the descriptor of the
// real one; -1 when it is not held.
volatile std::sig_atomic_t heldErrorFd = -1;
volatile std::sig_atomic_t realErrorFd = -1;

void WriteAll(int fd, const char* bytes, std::size_t length) {
    while (length > 0) {
        const ssize_t written = write(fd, bytes, length);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;
        }
        bytes += written;
        length -= static_cast<std::size_t>(written);
    }
}

// Puts the real standard error back and writes out what was held, in order.
void ReleaseStandardError() {
    const int held = heldErrorFd;
    const int real = realErrorFd;
    if (held < 0 || real < 0) {
        return;
    }
    heldErrorFd = -1;
    realErrorFd = -1;
    dup2(real, STDERR_FILENO);
    close(real);
    if (lseek(held, 0, SEEK_SET) == 0) {
        char bytes[4096];
        for (;;) {
            const ssize_t got = read(held, bytes, sizeof bytes);
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got <= 0) {
                break;
            }
            WriteAll(STDERR_FILENO, bytes, static_cast<std::size_t>(got));
        }
    }
    close(held);
}

void InstallHandler(int signal, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(signal, &action, nullptr);
}

// A signal that ends the program: the terminal goes back first, then the signal is
// raised again under the disposition it had before; it is delivered when this handler
// returns, since it is blocked while the handler runs.
void OnEndingSignal(int signal) {
    const int saved = errno;
    CTerminalGuard::RestoreNow();
    sigaction(signal, &previousActions[signal], nullptr);
    raise(signal);
    errno = saved;
}

// Ctrl+Z: the terminal goes back, the program stops; when it is continued the handler
// comes back and the screen is to be taken back and redrawn.
void OnStop(int signal) {
    const int saved = errno;
    CTerminalGuard::RestoreNow();
    struct sigaction stop {};
    stop.sa_handler = SIG_DFL;
    sigemptyset(&stop.sa_mask);
    sigaction(signal, &stop, nullptr);
    sigset_t unblock;
    sigemptyset(&unblock);
    sigaddset(&unblock, signal);
    sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
    raise(signal);
    // Continued.
    InstallHandler(signal, OnStop);
    resumed = 1;
    errno = saved;
}

void OnContinue(int /*signal*/) {
    resumed = 1;
}

[[noreturn]] void OnTerminate() {
    CTerminalGuard::RestoreNow();
    if (previousTerminate != nullptr) {
        previousTerminate();
    }
    std::abort();
}

void RestoreAtExit() {
    CTerminalGuard::RestoreNow();
}

} // namespace

CTerminalGuard::CTerminalGuard(int fd) {
    if (guardExists) {
        throw std::logic_error("the terminal is guarded already");
    }
    if (tcgetattr(fd, &savedSettings) != 0) {
        throw std::runtime_error("not a terminal: " + std::string(std::strerror(errno)));
    }
    guardExists = true;
    terminalFd = fd;
    restoreLength = 0;
    resumed = 0;
    [[maybe_unused]] static const bool exitHook = std::atexit(RestoreAtExit) == 0;
    previousTerminate = std::set_terminate(OnTerminate);
    for (const int signal : GuardedSignals) {
        installed[signal] = false;
        if (sigaction(signal, nullptr, &previousActions[signal]) != 0) {
            continue;
        }
        // A signal the program was started to ignore stays ignored.
        if (previousActions[signal].sa_handler == SIG_IGN) {
            continue;
        }
        void (*handler)(int) = OnEndingSignal;
        if (signal == SIGTSTP) {
            handler = OnStop;
        } else if (signal == SIGCONT) {
            handler = OnContinue;
        }
        InstallHandler(signal, handler);
        installed[signal] = true;
    }
    armed = 1;
}

CTerminalGuard::~CTerminalGuard() {
    ReleaseStandardError();
    armed = 0;
    for (const int signal : GuardedSignals) {
        if (installed[signal]) {
            sigaction(signal, &previousActions[signal], nullptr);
            installed[signal] = false;
        }
    }
    std::set_terminate(previousTerminate);
    previousTerminate = nullptr;
    tcsetattr(terminalFd, TCSANOW, &savedSettings);
    terminalFd = -1;
    guardExists = false;
}

void CTerminalGuard::SetRestoreSequence(const std::string& bytes) {
    const std::size_t length = std::min(bytes.size(), RestoreCapacity - 1);
    restoreLength = 0;
    std::copy_n(bytes.data(), length, restoreBytes);
    restoreLength = length;
}

namespace {

// Whether standard error leads to the terminal the screen is on.
bool StandardErrorIsTheTerminal() {
    struct stat error {};
    struct stat terminal {};
    return fstat(STDERR_FILENO, &error) == 0 && fstat(terminalFd, &terminal) == 0 &&
           S_ISCHR(error.st_mode) && S_ISCHR(terminal.st_mode) && error.st_rdev == terminal.st_rdev;
}

} // namespace

void CTerminalGuard::HoldStandardError() {
    if (heldErrorFd >= 0 || !StandardErrorIsTheTerminal()) {
        return;
    }
    const int held = memfd_create("tolvex-held-stderr", MFD_CLOEXEC);
    if (held < 0) {
        return;
    }
    const int real = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    if (real < 0) {
        close(held);
        return;
    }
    std::fflush(stderr);
    if (dup2(held, STDERR_FILENO) < 0) {
        close(held);
        close(real);
        return;
    }
    realErrorFd = real;
    heldErrorFd = held;
}

bool CTerminalGuard::TakeResumed() {
    if (resumed == 0) {
        return false;
    }
    resumed = 0;
    return true;
}

void CTerminalGuard::RestoreNow() {
    if (armed == 0 || terminalFd < 0) {
        return;
    }
    WriteAll(terminalFd, restoreBytes, restoreLength);
    tcsetattr(terminalFd, TCSANOW, &savedSettings);
    ReleaseStandardError();
}
