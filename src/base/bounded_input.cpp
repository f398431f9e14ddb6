// SPDX-License-Identifier: MIT
// Reading a file, a pipe or standard input to its end, at most a given number of bytes.
#include "base/bounded_input.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// Closes a file descriptor this file opened when it goes out of scope.
class OpenedFile {
public:
    explicit OpenedFile(int fd) : fd_(fd) {}
    ~OpenedFile() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    OpenedFile(const OpenedFile&) = delete;
    OpenedFile& operator=(const OpenedFile&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

// Reads `fd` to its end; refuses, naming `shownName`, more than the kind's limit.
std::string ReadBounded(int fd, const std::string& shownName, const BoundedInputKind& kind) {
    std::string text;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            throw InputReadError("cannot read " + shownName + ": " + std::strerror(errno));
        }
        if (got == 0) {
            return text;
        }
        if (text.size() + static_cast<std::size_t>(got) > kind.limit) {
            throw InputReadError(shownName + " is larger than " +
                                 std::to_string(kind.limit / (std::size_t{1024} * 1024)) +
                                 " MiB, the most a " + kind.noun + " may hold");
        }
        text.append(buffer, static_cast<std::size_t>(got));
    }
}

} // namespace

std::string ReadBoundedInput(const std::string& path, const BoundedInputKind& kind) {
    if (path == "-") {
        return ReadBounded(STDIN_FILENO, std::string("the ") + kind.noun + " from standard input",
                           kind);
    }
    const std::string shownName = std::string("the ") + kind.noun + " '" + path + "'";
    const OpenedFile file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.fd() < 0) {
        throw InputReadError("cannot read " + shownName + ": " + std::strerror(errno));
    }
    struct stat info {};
    if (::fstat(file.fd(), &info) != 0) {
        throw InputReadError("cannot read " + shownName + ": " + std::strerror(errno));
    }
    if (S_ISDIR(info.st_mode)) {
        throw InputReadError(shownName + " is a folder; name a " + kind.fileNoun);
    }
    // A pipe is how an input comes from another program (`--script <(...)`); a device
    // (/dev/zero, a terminal) never holds one.
    if (!S_ISREG(info.st_mode) && !S_ISFIFO(info.st_mode)) {
        throw InputReadError(shownName + " is not a regular file; name a " + kind.fileNoun);
    }
    return ReadBounded(file.fd(), shownName, kind);
}
