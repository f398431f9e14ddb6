// SPDX-License-Identifier: MIT
// The store's side files: kept writable for the next writer, and named when they, or a
// file system mounted read-only, are why a save cannot be written.
#include "host/store/sqlite/kv_store_side_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace kvstore {
namespace {

// Where SQLite puts the side files: beside the file a symbolic link names, not beside
// the link (SQLite opens the resolved name).
std::string ResolvedStorePath(const std::string& path) {
    char resolved[PATH_MAX];
    return ::realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : path;
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Whether this user (by its effective ids, as the open will be) may write `path`;
// `cause` gets the system's reason when not.
bool MayWrite(const std::string& path, int* cause) {
    if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0) {
        return true;
    }
    *cause = errno;
    return false;
}

} // namespace

void MakeOwnSideFilesWritable(const std::string& path) {
    const std::string store = ResolvedStorePath(path);
    struct stat storeInfo {};
    if (::stat(store.c_str(), &storeInfo) != 0) {
        return;
    }
    const mode_t wanted = (storeInfo.st_mode & 0777) | S_IWUSR;
    for (const char* suffix : {"-wal", "-shm"}) {
        const std::string side = store + suffix;
        struct stat info {};
        // Only a plain file of this user: a link planted there is left alone.
        if (::lstat(side.c_str(), &info) != 0 || !S_ISREG(info.st_mode) ||
            info.st_uid != ::geteuid() || (info.st_mode & S_IWUSR) != 0) {
            continue;
        }
        ::chmod(side.c_str(), wanted);
    }
}

bool IsOnReadOnlyFileSystem(const std::string& folder) {
    struct statvfs info {};
    return ::statvfs(folder.c_str(), &info) == 0 && (info.f_flag & ST_RDONLY) != 0;
}

std::optional<std::string> WriteBlockedBeside(const std::string& path) {
    const std::string store = ResolvedStorePath(path);
    int cause = 0;
    if (IsOnReadOnlyFileSystem(FolderOf(store)) || (!MayWrite(store, &cause) && cause == EROFS)) {
        return std::string(ReadOnlyFileSystemAdvice);
    }
    if (!MayWrite(store, &cause)) {
        return std::nullopt;
    }
    struct stat info {};
    const std::string log = store + "-wal";
    if (::lstat(log.c_str(), &info) == 0 && !MayWrite(log, &cause)) {
        return log + " may only be read here; make it writable for this user (do not delete it: it "
                     "may hold saves)";
    }
    const std::string index = store + "-shm";
    if (::lstat(index.c_str(), &info) == 0 && !MayWrite(index, &cause)) {
        return index + " may only be read here; make it writable for this user, or delete it "
                       "while no program has the store open";
    }
    return std::nullopt;
}

} // namespace kvstore
