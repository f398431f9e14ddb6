// SPDX-License-Identifier: MIT
// Counts what the store costs the disk: a layer over SQLite's default file system that
// counts the commits written to write-ahead logs and the syncs (fsync) of every file,
// for every connection of the process. Installed once, before any store is opened.
#pragma once

#include <cstdint>

struct DiskCounts {
    std::uint64_t commits = 0; // commit frames written to a write-ahead log
    std::uint64_t syncs = 0;   // syncs of any file: log, store, journal, folder
};

// Makes the counting layer SQLite's default; false when SQLite refused it.
bool InstallCountingFileSystem();
// The counts since the layer was installed.
DiskCounts CurrentDiskCounts();
