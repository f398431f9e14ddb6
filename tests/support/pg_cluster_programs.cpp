// SPDX-License-Identifier: MIT
// Running the server's programs as its user, and the folders, ports and passwords of the
// tests' servers.
#include "support/pg_cluster_programs.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace pgtest {

// Runs the database server's programs in child processes and prepares the folders, ports and
// secret files they need. When the tests run as root, the child switches to the server's user, and
// what that user must reach is handed over to it; otherwise everything stays with the calling
// user. Failures come back as an empty string, 0, false or -1, so callers have to test each result
// before going on.
std::string RandomPassword() {
    std::ifstream random("/dev/urandom", std::ios::binary);
    unsigned char bytes[16] = {};
    random.read(reinterpret_cast<char*>(bytes), sizeof bytes);
    static constexpr char Digits[] = "0123456789abcdef";
    std::string password;
    for (unsigned char byte : bytes) {
        // The high half of the byte comes first: 0xA7 adds "a" and then "7".
        password += Digits[byte >> 4];
        password += Digits[byte & 0xF];
    }
    return password;
}

std::string ServerPrograms() {
    if (const char* configured = std::getenv("TOLVEX_PG_BIN")) {
        return configured;
    }
    std::string best;
    std::error_code ignored;
    // With the error code given, a missing folder yields an empty loop instead of an exception,
    // and the result stays empty.
    for (const auto& entry : std::filesystem::directory_iterator("/usr/lib/postgresql", ignored)) {
        const std::string bin = entry.path().string() + "/bin";
        if (std::filesystem::exists(bin + "/initdb") && bin > best) {
            best = bin;
        }
    }
    return best;
}

int RunServerProgram(const std::string& program, const std::vector<std::string>& args,
                     const std::string& log) {
    const std::string path = ServerPrograms() + "/" + program;
    // Everything the child needs is made before fork: it only rewires and executes.
    std::vector<char*> argv;
    // execv wants pointers to non-const characters. They point into `path` and `args`, which must
    // stay unchanged until the child has started the program.
    argv.push_back(const_cast<char*>(path.c_str()));
    for (const std::string& arg : args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    const pid_t child = ::fork();
    if (child < 0) {
        return -1;
    }
    if (child == 0) {
        // The group is changed first, because once the user is no longer root the process may not
        // change it.
        if (::geteuid() == 0 && (::setgid(ServerGroup) != 0 || ::setuid(ServerUser) != 0)) {
            ::_exit(125);
        }
        // Opened after the switch of user, so a new log belongs to the server's user. Appending
        // keeps the output of earlier programs that used the same log.
        const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        if (out >= 0) {
            ::dup2(out, STDOUT_FILENO);
            ::dup2(out, STDERR_FILENO);
        }
        const int in = ::open("/dev/null", O_RDONLY);
        ::dup2(in, STDIN_FILENO);
        ::execv(path.c_str(), argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // The child's own 125 (user not switched) and 127 (program not started) arrive here as
    // ordinary exit codes. A program ended by a signal gives -1, as a failed fork does.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The port in `address` is left at 0, which makes bind choose a free one, and getsockname reads it
// back. The socket is closed before returning so that a server can bind the port itself.
int FreePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        port = ntohs(address.sin_port);
    }
    ::close(fd);
    return port;
}

std::string MakeServerFolder(const std::string& prefix) {
    std::string pattern = "/tmp/" + prefix + "-XXXXXX";
    // mkdtemp writes the final name over the X's in `pattern` and returns a pointer into it. It
    // makes the folder accessible to its owner only, hence the change of owner below.
    const char* made = ::mkdtemp(pattern.data());
    if (made == nullptr) {
        return {};
    }
    if (::geteuid() == 0 && ::chown(made, ServerUser, ServerGroup) != 0) {
        return {};
    }
    return made;
}

// The parent must exist and `path` must not: mkdir makes one level and fails on an existing
// folder.
bool MakeServerSubfolder(const std::string& path) {
    if (::mkdir(path.c_str(), 0700) != 0) {
        return false;
    }
    return ::geteuid() != 0 || ::chown(path.c_str(), ServerUser, ServerGroup) == 0;
}

bool WriteSecretFile(const std::string& path, const std::string& text, bool forServer) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        return false;
    }
    const std::string line = text + "\n";
    // A partial write counts as a failure, so a truncated password is not reported as written.
    const bool written = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
    ::close(fd);
    if (!written) {
        return false;
    }
    return !forServer || ::geteuid() != 0 || ::chown(path.c_str(), ServerUser, ServerGroup) == 0;
}

} // namespace pgtest
