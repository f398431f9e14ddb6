// Reading a script from a file or from standard input, at most ScriptSizeLimit bytes.
#include "platform/scripted/script_file.h"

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

// Reads `fd` to its end; refuses, naming `shownName`, more than ScriptSizeLimit bytes.
std::string ReadBounded(int fd, const std::string& shownName) {
    std::string text;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            throw ScriptReadError("cannot read " + shownName + ": " + std::strerror(errno));
        }
        if (got == 0) {
            return text;
        }
        if (text.size() + static_cast<std::size_t>(got) > ScriptSizeLimit) {
            throw ScriptReadError(shownName + " is larger than " +
                                  std::to_string(ScriptSizeLimit / (1024 * 1024)) +
                                  " MiB, the most a script may hold");
        }
        text.append(buffer, static_cast<std::size_t>(got));
    }
}

} // namespace

std::string ReadScriptText(const std::string& path) {
    if (path == "-") {
        return ReadBounded(STDIN_FILENO, "the script from standard input");
    }
    const std::string shownName = "the script '" + path + "'";
    const OpenedFile file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.fd() < 0) {
        throw ScriptReadError("cannot read " + shownName + ": " + std::strerror(errno));
    }
    struct stat info {};
    if (::fstat(file.fd(), &info) != 0) {
        throw ScriptReadError("cannot read " + shownName + ": " + std::strerror(errno));
    }
    if (S_ISDIR(info.st_mode)) {
        throw ScriptReadError(shownName + " is a folder; name a script file");
    }
    // A pipe is how a script comes from another program (`--script <(...)`); a device
    // (/dev/zero, a terminal) is never a script.
    if (!S_ISREG(info.st_mode) && !S_ISFIFO(info.st_mode)) {
        throw ScriptReadError(shownName + " is not a regular file; name a script file");
    }
    return ReadBounded(file.fd(), shownName);
}
