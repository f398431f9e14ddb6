// SPDX-License-Identifier: MIT
// Running a program from a test: its arguments, environment and standard input given,
// its exit code and both outputs read whole.
#include "support/run_program.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

// Starts a child process with prepared arguments, environment and input, and collects what it
// writes. RunProgram does the work in a fixed order: input file, argument and environment arrays,
// pipes, fork, draining, then waiting. A setup failure is reported to the running test and gives
// back a result whose exit code is still -1. ArgumentVector and the environment strings live in
// the parent's frame, and the child uses its inherited copy of them.
extern char** environ;

namespace {

// Reads both pipes to their end, whichever the child writes first.
void DrainPipes(int outFd, int errFd, std::string* out, std::string* err) {
    pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
    std::string* sinks[2] = {out, err};
    int open = 2;
    while (open > 0) {
        if (::poll(fds, 2, -1) < 0) {
            // A signal may interrupt the wait; nothing was read, so poll again.
            if (errno == EINTR) {
                continue;
            }
            break;
        }
        for (int index = 0; index < 2; ++index) {
            // poll skips negative descriptors, which is how a finished pipe drops out. Any other
            // event is followed by a read, since a hang-up can arrive while bytes are still
            // waiting.
            if (fds[index].fd < 0 || fds[index].revents == 0) {
                continue;
            }
            char buffer[4096];
            const ssize_t got = ::read(fds[index].fd, buffer, sizeof buffer);
            if (got > 0) {
                sinks[index]->append(buffer, static_cast<std::size_t>(got));
                continue;
            }
            ::close(fds[index].fd);
            // Reached at end of file or on a read error: either way this pipe is done, and the
            // loop ends once both are.
            fds[index].fd = -1;
            --open;
        }
    }
}

} // namespace

ProgramResult RunHostProgram(const std::vector<std::string>& args,
                             const std::vector<std::pair<std::string, std::string>>& environment,
                             const std::optional<std::string>& input) {
    return RunProgram(TOLVEX_HOST_PROGRAM, args, environment, input);
}

ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                         const std::vector<std::pair<std::string, std::string>>& environment,
                         const std::optional<std::string>& input) {
    ProgramResult result;
    // The input is written to an unlinked file first, so that the child can read it at
    // its own pace while the parent drains its output.
    int inputFd = -1;
    if (input) {
        char path[] = "/tmp/tolvex-input-XXXXXX";
        inputFd = ::mkostemp(path, O_CLOEXEC);
        if (inputFd < 0) {
            ADD_FAILURE() << "cannot make the input file of the child";
            return result;
        }
        ::unlink(path);
        // The write moved the shared file offset to the end, so it goes back to 0 or the child
        // would read nothing.
        if (::write(inputFd, input->data(), input->size()) != static_cast<ssize_t>(input->size()) ||
            ::lseek(inputFd, 0, SEEK_SET) != 0) {
            ::close(inputFd);
            ADD_FAILURE() << "cannot write the input of the child";
            return result;
        }
    }
    // Everything the child needs is made before fork: it only rewires and executes.
    const ArgumentVector argv(program, args);
    std::vector<std::string> envText;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        // Drops the inherited settings by their prefix; those the caller passes are added
        // afterwards and may carry that prefix.
        if (std::strncmp(*entry, "TOLVEX_", 7) != 0) {
            envText.emplace_back(*entry);
        }
    }
    for (const auto& [name, value] : environment) {
        envText.push_back(name + "=" + value);
    }
    std::vector<char*> envp;
    envp.reserve(envText.size() + 1);
    // Pointers are taken once envText has stopped growing, because a reallocation would move the
    // strings and leave them dangling.
    for (std::string& entry : envText) {
        envp.push_back(entry.data());
    }
    envp.push_back(nullptr);

    int outPipe[2];
    int errPipe[2];
    // Close-on-exec keeps the original pipe ends out of the new program; the copies made by dup2
    // do not inherit the flag. A leftover write end would delay end of file.
    if (::pipe2(outPipe, O_CLOEXEC) != 0 || ::pipe2(errPipe, O_CLOEXEC) != 0) {
        if (inputFd >= 0) {
            ::close(inputFd);
        }
        ADD_FAILURE() << "cannot make pipes";
        return result;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(outPipe[1], STDOUT_FILENO);
        ::dup2(errPipe[1], STDERR_FILENO);
        const int inFd = inputFd >= 0 ? inputFd : ::open("/dev/null", O_RDONLY);
        if (inFd >= 0) {
            ::dup2(inFd, STDIN_FILENO);
        }
        ::execvpe(argv.program(), argv.data(), envp.data());
        ::_exit(127);
    }
    ::close(outPipe[1]);
    ::close(errPipe[1]);
    if (inputFd >= 0) {
        ::close(inputFd);
    }
    if (child < 0) {
        ::close(outPipe[0]);
        ::close(errPipe[0]);
        ADD_FAILURE() << "cannot start " << program;
        return result;
    }
    // Draining comes before waiting: a child blocked on a full pipe would never exit.
    DrainPipes(outPipe[0], errPipe[0], &result.out, &result.err);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // A signal death is reported as a shell does: signal 9 gives 128 + 9 = 137.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

ArgumentVector::ArgumentVector(const std::string& program, const std::vector<std::string>& args)
    : texts_{program} {
    texts_.insert(texts_.end(), args.begin(), args.end());
    // The texts are complete here, so the pointers stay valid; the class is not copyable for the
    // same reason.
    for (std::string& text : texts_) {
        pointers_.push_back(text.data());
    }
    pointers_.push_back(nullptr);
}
