// SPDX-License-Identifier: MIT
// Background programs and the tests' own X server.
#include "platform/desktop/support/x_session.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

// Starts child programs with fork and exec, and builds a private X server on top of that. The
// argument and environment arrays are completed before the fork, so the child only redirects its
// output and executes. Wait polls for the end and keeps the exit code, which also tells the
// destructor that the child is already reaped. XServer learns its display number through a pipe
// that the child inherits.
Background::Background(const std::vector<std::string>& args, const std::vector<std::string>& env,
                       const std::string& outputFile) {
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (const std::string& arg : args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    // The process's environment, with the given NAME=VALUE entries in place of its own.
    const auto overridden = [&env](const std::string& entry) {
        for (const std::string& given : env) {
            // Compares the name with its '=', so PATH= does not match PATHEXT=. Each given entry
            // must contain an '='.
            if (entry.compare(0, given.find('=') + 1, given, 0, given.find('=') + 1) == 0) {
                return true;
            }
        }
        return false;
    };
    std::vector<std::string> envText;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        if (!overridden(*entry)) {
            envText.emplace_back(*entry);
        }
    }
    envText.insert(envText.end(), env.begin(), env.end());
    std::vector<char*> envp;
    envp.reserve(envText.size() + 1);
    for (std::string& entry : envText) {
        // These pointers refer into envText, which must not change from here on.
        envp.push_back(entry.data());
    }
    envp.push_back(nullptr);
    const char* output = outputFile.empty() ? "/dev/null" : outputFile.c_str();
    pid_ = ::fork();
    if (pid_ == 0) {
        const int sink = ::open(output, O_WRONLY | O_CREAT | O_APPEND, 0644);
        ::dup2(sink, STDOUT_FILENO);
        ::dup2(sink, STDERR_FILENO);
        ::execvpe(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
}

// The pid check matters because kill with -1 would signal every process it may. A child whose exit
// code is known has been reaped, and its pid may belong to another process by now.
Background::~Background() {
    if (pid_ > 0 && !exitCode_) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
}

std::optional<int> Background::Wait(double seconds) {
    const auto until = std::chrono::steady_clock::now() +
                       std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                           std::chrono::duration<double>(seconds));
    // The child is checked before the clock, so a wait of 0 seconds still notices a program that
    // has ended.
    while (!exitCode_) {
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            // A program ended by SIGKILL, signal 9, gives 137.
            exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            break;
        }
        if (std::chrono::steady_clock::now() >= until) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return exitCode_;
}

XServer::XServer() {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) {
        return;
    }
    const std::string fd = std::to_string(pipeEnds[1]);
    server_ = std::make_unique<Background>(std::vector<std::string>{"Xvfb", "-displayfd", fd,
                                                                    "-screen", "0", "1280x1024x24",
                                                                    "-nolisten", "tcp"},
                                           std::vector<std::string>{});
    ::close(pipeEnds[1]);
    // With the parent's write end closed, a server that exits early gives end of file here instead
    // of a read that blocks forever. A server that writes "99" and a newline gives ":99".
    std::string number;
    char c = 0;
    while (::read(pipeEnds[0], &c, 1) == 1 && c != '\n') {
        number += c;
    }
    ::close(pipeEnds[0]);
    if (!number.empty()) {
        display_ = ":" + number;
    }
}
