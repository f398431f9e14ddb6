// SPDX-License-Identifier: MIT
// The files SQLite keeps beside a store file in WAL mode (its log, NAME-wal, and its
// shared-memory index, NAME-shm): keeping them usable by the next writer, and telling
// which of them, or the file system, keeps a save from being written.
#pragma once

#include <optional>
#include <string>

namespace kvstore {

// SQLite makes a side file with the mode of the store file as it is then, so a session
// on a store file that may only be read leaves side files that may only be read, and
// every later writer would be refused for good once the store file is writable again.
// Gives each side file of `path` that this user owns and may not write the store file's
// mode with its owner's write bit, the mode SQLite gives side files of a writable store.
// Nothing for side files of another user, which this user cannot change.
void MakeOwnSideFilesWritable(const std::string& path);

// Why this user may not write the store `path`, in one line that says what to do, when
// the file system or a side file is why: the file system mounted read-only, the log or
// the shared-memory index that may only be read here. Nothing when neither is why (the
// store file itself may only be read, or nothing stands in the way).
std::optional<std::string> WriteBlockedBeside(const std::string& path);

// True when the folder `folder` is on a file system mounted read-only, where no change
// of modes lets a file be made or written.
bool IsOnReadOnlyFileSystem(const std::string& folder);

// What to do about a store on a file system mounted read-only.
inline constexpr const char* ReadOnlyFileSystemAdvice =
    "the file system is mounted read-only; copy the store to a writable one";

} // namespace kvstore
