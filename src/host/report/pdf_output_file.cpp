// SPDX-License-Identifier: MIT
// Printout files: safe stems, the hidden temporary file, and the unique final name.
#include "host/report/pdf_output_file.h"

#include <cassert>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unicode/uchar.h>
#include <unicode/utf8.h>
#include <unistd.h>

#include "host/report/pdf_writer.h"

namespace {

constexpr unsigned MostNumbersTried = 100000;
constexpr unsigned MostTemporaryNamesTried = 1000;

bool IsMark(UChar32 c) {
    const auto type = static_cast<UCharCategory>(u_charType(c));
    return type == U_NON_SPACING_MARK || type == U_COMBINING_SPACING_MARK ||
           type == U_ENCLOSING_MARK;
}

// What one character of a title becomes in a file name stem: the character itself
// (empty result: keep it) or the replacement text.
std::string_view StemReplacement(UChar32 c, bool atStart, char previous, bool afterWordCharacter) {
    if (c == ' ') {
        return atStart ? "_" : "-";
    }
    if (c == '.') {
        return (atStart || previous == '.') ? "_" : "";
    }
    if (c == '-') {
        return atStart ? "_" : "";
    }
    if (c == '(' || c == ')' || c == '_') {
        return "";
    }
    if (c >= 0 && u_isalnum(c)) {
        return "";
    }
    if (c >= 0 && afterWordCharacter && IsMark(c)) {
        return ""; // an accent that belongs to the letter before it
    }
    return "_";
}

std::string JoinPath(const std::string& folder, const std::string& name) {
    if (folder.empty()) {
        return name;
    }
    return folder.back() == '/' ? folder + name : folder + '/' + name;
}

// A hidden file in the print folder that receives the PDF while it is written; it is
// removed again unless it was given its final name.
class TemporaryPrintFile {
public:
    ~TemporaryPrintFile() {
        Close();
        if (!path_.empty() && !published_) {
            ::unlink(path_.c_str());
        }
    }

    // Creates a new file that did not exist before; errno tells why when it fails.
    bool Create(const std::string& folder, const std::string& stem) {
        for (unsigned attempt = 0; attempt < MostTemporaryNamesTried; ++attempt) {
            const std::string name = "." + stem + "-" + std::to_string(::getpid()) + "-" +
                                     std::to_string(attempt) + ".part";
            const std::string path = JoinPath(folder, name);
            const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd >= 0) {
                fd_ = fd;
                path_ = path;
                return true;
            }
            if (errno != EEXIST) {
                return false;
            }
        }
        errno = EEXIST;
        return false;
    }

    int fd() const { return fd_; }
    const std::string& path() const { return path_; }

    // Flushes the file to disk and closes it; errno tells why when it fails.
    bool Finish() {
        if (::fsync(fd_) != 0) {
            return false;
        }
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

    // Gives the file the name `target` unless a file of that name exists; errno is
    // EEXIST then, or tells why else.
    bool PublishAs(const std::string& target) {
        if (::renameat2(AT_FDCWD, path_.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) {
            published_ = true;
            return true;
        }
        if (errno != EINVAL && errno != ENOSYS) {
            return false;
        }
        // A file system that cannot rename without replacing: a hard link fails just as
        // well when the name is taken.
        if (::link(path_.c_str(), target.c_str()) != 0) {
            return false;
        }
        ::unlink(path_.c_str());
        published_ = true;
        return true;
    }

private:
    void Close() {
        if (fd_ >= 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }

    int fd_ = -1;
    std::string path_;
    bool published_ = false;
};

SavedPrintout Failed(PrintoutFailure failure, std::string reason) {
    return SavedPrintout{failure, "", std::move(reason)};
}

PrintoutFailure CreationFailure(int error) {
    switch (error) {
    case ENOENT:
        return PrintoutFailure::FolderMissing;
    case ENOTDIR:
        return PrintoutFailure::NotAFolder;
    case EACCES:
    case EPERM:
    case EROFS:
        return PrintoutFailure::FolderNotWritable;
    default:
        return PrintoutFailure::WriteFailed;
    }
}

} // namespace

std::string SafePrintoutStem(std::string_view title) {
    std::string stem;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(title.data());
    const auto length = static_cast<std::int32_t>(
        std::min<std::size_t>(title.size(), static_cast<std::size_t>(INT32_MAX)));
    std::int32_t at = 0;
    bool afterWordCharacter = false;
    while (at < length) {
        const std::int32_t start = at;
        UChar32 c = 0;
        U8_NEXT(bytes, at, length, c);
        const char previous = stem.empty() ? '\0' : stem.back();
        const std::string_view replacement =
            StemReplacement(c, stem.empty(), previous, afterWordCharacter);
        const std::string_view piece = replacement.empty()
                                           ? title.substr(static_cast<std::size_t>(start),
                                                          static_cast<std::size_t>(at - start))
                                           : replacement;
        if (stem.size() + piece.size() > PrintoutStemLimit) {
            break;
        }
        stem += piece;
        afterWordCharacter = replacement.empty() && c >= 0 && (u_isalnum(c) || IsMark(c));
    }
    assert(stem.size() <= PrintoutStemLimit);
    return stem.empty() ? "printout" : stem;
}

std::string PrintoutFileStem(const Printout& printout) {
    if (printout.objectName.empty()) {
        return SafePrintoutStem(printout.title);
    }
    if (printout.title.empty()) {
        return SafePrintoutStem(printout.objectName);
    }
    return SafePrintoutStem(printout.objectName + " - " + printout.title);
}

std::string PrintoutObjectText(const Printout& printout) {
    if (printout.objectName.empty() || printout.objectScope.empty()) {
        return printout.objectName;
    }
    return printout.objectName + " (" + printout.objectScope + ")";
}

SavedPrintout SavePrintoutPdf(const Printout& printout, const std::string& folder,
                              const std::optional<PdfFooter>& footer) {
    const std::string where = folder.empty() ? "." : folder;
    struct stat info {};
    if (::stat(where.c_str(), &info) != 0) {
        const int error = errno;
        return Failed(CreationFailure(error), std::strerror(error));
    }
    if (!S_ISDIR(info.st_mode)) {
        return Failed(PrintoutFailure::NotAFolder, std::strerror(ENOTDIR));
    }

    std::string problem;
    const WritePdf write = LoadPdfWriter(problem);
    if (write == nullptr) {
        return Failed(PrintoutFailure::WriterMissing, problem);
    }
    const std::string stem = PrintoutFileStem(printout);
    TemporaryPrintFile file;
    if (!file.Create(where, stem)) {
        const int error = errno;
        // The folder is there (it was just looked at); one that still says a new file's
        // name does not exist takes no new files at all (/proc/self, a folder of a
        // read-only pseudo file system).
        if (error == ENOENT) {
            return Failed(PrintoutFailure::FolderNotWritable, "it takes no new files");
        }
        return Failed(CreationFailure(error), std::strerror(error));
    }
    if (!write(printout, file.fd(), problem, PdfPageGeometry{}, footer ? &*footer : nullptr)) {
        return Failed(PrintoutFailure::WriteFailed, problem);
    }
    if (!file.Finish()) {
        const int error = errno;
        return Failed(PrintoutFailure::WriteFailed, std::strerror(error));
    }
    for (unsigned n = 1; n <= MostNumbersTried; ++n) {
        const std::string target = JoinPath(folder, stem + "-" + std::to_string(n) + ".pdf");
        if (file.PublishAs(target)) {
            return SavedPrintout{PrintoutFailure::None, target, ""};
        }
        if (errno != EEXIST) {
            const int error = errno;
            return Failed(CreationFailure(error), std::strerror(error));
        }
    }
    return Failed(PrintoutFailure::WriteFailed, "every name from " + stem + "-1.pdf to " + stem +
                                                    "-" + std::to_string(MostNumbersTried) +
                                                    ".pdf is taken");
}
