// SPDX-License-Identifier: MIT
// The counting layer over SQLite's default file system: every call goes to the real one;
// a sync is counted, and so is each write of a log frame's header that ends a commit.
#include "counting_vfs.h"

#include <sqlite3.h>

#include <atomic>
#include <cstring>

namespace {

// Puts a layer in SQLite's place for the default file system. The installation copies the real
// system's table, swaps in the calls below and asks for more space per file; from then on Open
// gives each file a method table that forwards to the real file. Write and Sync raise two
// process-wide atomic counters on the way, and CurrentDiskCounts reads them. A connection opened
// before the installation keeps the file system it was opened with, so its work is not counted.
std::atomic<std::uint64_t> g_commits{0};
std::atomic<std::uint64_t> g_syncs{0};
// Null until the layer is installed. The calls below use it unchecked, so it must be set before
// the registration makes them reachable.
sqlite3_vfs* g_real = nullptr;
// SQLite keeps the pointer it is given, so this must live as long as the process.
sqlite3_vfs g_counting{};

// A file of ours: the real file lies right behind it, in the space SQLite gives.
struct CountingFile {
    // Must stay the first member: SQLite knows the file as a sqlite3_file, and the calls cast that
    // pointer back to CountingFile.
    sqlite3_file base;
    // Points into the same block of memory, so it is never freed on its own.
    sqlite3_file* real;
    bool isLog;
};

sqlite3_file* Real(sqlite3_file* file) {
    return reinterpret_cast<CountingFile*>(file)->real;
}

// The write-ahead log's layout: a 32-byte file header, then frames, each a 24-byte header
// and a page; a frame header whose bytes 4 to 7 (the store's size in pages) are not zero
// ends a commit.
constexpr int LogHeaderSize = 32;
constexpr int FrameHeaderSize = 24;

// Knows a frame header by size and place alone: the log's own 32-byte header at offset 0 fails
// both tests, and a whole page fails on its size. Bytes 0 0 0 5 mean a commit that leaves five
// pages; four zeros mean a frame inside a transaction. The bytes are only tested for zero, so
// their order does not matter.
bool EndsACommit(const void* data, int amount, sqlite3_int64 offset) {
    if (amount != FrameHeaderSize || offset < LogHeaderSize) {
        return false;
    }
    const auto* bytes = static_cast<const unsigned char*>(data);
    return (bytes[4] | bytes[5] | bytes[6] | bytes[7]) != 0;
}

int Close(sqlite3_file* file) {
    sqlite3_file* real = Real(file);
    const int rc = real->pMethods != nullptr ? real->pMethods->xClose(real) : SQLITE_OK;
    // SQLite takes a file without methods as closed and calls nothing more on it.
    file->pMethods = nullptr;
    return rc;
}
int Read(sqlite3_file* file, void* data, int amount, sqlite3_int64 offset) {
    return Real(file)->pMethods->xRead(Real(file), data, amount, offset);
}
int Write(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
    // Counted before the real write, whatever that returns.
    if (reinterpret_cast<CountingFile*>(file)->isLog && EndsACommit(data, amount, offset)) {
        ++g_commits;
    }
    return Real(file)->pMethods->xWrite(Real(file), data, amount, offset);
}
int Truncate(sqlite3_file* file, sqlite3_int64 size) {
    return Real(file)->pMethods->xTruncate(Real(file), size);
}
int Sync(sqlite3_file* file, int flags) {
    // Each call counts as one, whatever its flags or its result.
    ++g_syncs;
    return Real(file)->pMethods->xSync(Real(file), flags);
}
int FileSize(sqlite3_file* file, sqlite3_int64* size) {
    return Real(file)->pMethods->xFileSize(Real(file), size);
}
int Lock(sqlite3_file* file, int level) {
    return Real(file)->pMethods->xLock(Real(file), level);
}
int Unlock(sqlite3_file* file, int level) {
    return Real(file)->pMethods->xUnlock(Real(file), level);
}
int CheckReservedLock(sqlite3_file* file, int* out) {
    return Real(file)->pMethods->xCheckReservedLock(Real(file), out);
}
int FileControl(sqlite3_file* file, int op, void* arg) {
    return Real(file)->pMethods->xFileControl(Real(file), op, arg);
}
int SectorSize(sqlite3_file* file) {
    return Real(file)->pMethods->xSectorSize(Real(file));
}
int DeviceCharacteristics(sqlite3_file* file) {
    return Real(file)->pMethods->xDeviceCharacteristics(Real(file));
}
int ShmMap(sqlite3_file* file, int region, int size, int extend, void volatile** out) {
    return Real(file)->pMethods->xShmMap(Real(file), region, size, extend, out);
}
int ShmLock(sqlite3_file* file, int offset, int count, int flags) {
    return Real(file)->pMethods->xShmLock(Real(file), offset, count, flags);
}
void ShmBarrier(sqlite3_file* file) {
    Real(file)->pMethods->xShmBarrier(Real(file));
}
int ShmUnmap(sqlite3_file* file, int remove) {
    return Real(file)->pMethods->xShmUnmap(Real(file), remove);
}
// Reads through mapped memory bypass Read, which costs no count, since only writes and syncs are
// counted.
int Fetch(sqlite3_file* file, sqlite3_int64 offset, int amount, void** out) {
    return Real(file)->pMethods->xFetch(Real(file), offset, amount, out);
}
int Unfetch(sqlite3_file* file, sqlite3_int64 offset, void* page) {
    return Real(file)->pMethods->xUnfetch(Real(file), offset, page);
}

// Version 3 of the methods; the default file system's files have all of them.
const sqlite3_io_methods CountingMethods = {3,
                                            Close,
                                            Read,
                                            Write,
                                            Truncate,
                                            Sync,
                                            FileSize,
                                            Lock,
                                            Unlock,
                                            CheckReservedLock,
                                            FileControl,
                                            SectorSize,
                                            DeviceCharacteristics,
                                            ShmMap,
                                            ShmLock,
                                            ShmBarrier,
                                            ShmUnmap,
                                            Fetch,
                                            Unfetch};

int Open(sqlite3_vfs* /*vfs*/, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    auto* counting = reinterpret_cast<CountingFile*>(file);
    // The first byte after our part, inside the space that szOsFile asked for.
    counting->real = reinterpret_cast<sqlite3_file*>(counting + 1);
    counting->isLog = (flags & SQLITE_OPEN_WAL) != 0;
    // The real system gets its own table, not ours, as it does in the calls below.
    const int rc = g_real->xOpen(g_real, name, counting->real, flags, outFlags);
    // SQLite closes a file whose methods are set even when the open failed. Ours therefore follow
    // the real file's: set when it still needs a close, null when it does not.
    file->pMethods = counting->real->pMethods != nullptr ? &CountingMethods : nullptr;
    return rc;
}

int Delete(sqlite3_vfs*, const char* name, int syncDir) {
    return g_real->xDelete(g_real, name, syncDir);
}
int Access(sqlite3_vfs*, const char* name, int flags, int* out) {
    return g_real->xAccess(g_real, name, flags, out);
}
int FullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
    return g_real->xFullPathname(g_real, name, size, out);
}
void* DlOpen(sqlite3_vfs*, const char* name) {
    return g_real->xDlOpen(g_real, name);
}
void DlError(sqlite3_vfs*, int size, char* out) {
    g_real->xDlError(g_real, size, out);
}
// Returns a pointer to a function, the symbol looked up in the library.
void (*DlSym(sqlite3_vfs*, void* handle, const char* symbol))(void) {
    return g_real->xDlSym(g_real, handle, symbol);
}
void DlClose(sqlite3_vfs*, void* handle) {
    g_real->xDlClose(g_real, handle);
}
int Randomness(sqlite3_vfs*, int size, char* out) {
    return g_real->xRandomness(g_real, size, out);
}
int Sleep(sqlite3_vfs*, int microseconds) {
    return g_real->xSleep(g_real, microseconds);
}
int CurrentTime(sqlite3_vfs*, double* out) {
    return g_real->xCurrentTime(g_real, out);
}
int GetLastError(sqlite3_vfs*, int size, char* out) {
    return g_real->xGetLastError(g_real, size, out);
}
int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) {
    return g_real->xCurrentTimeInt64(g_real, out);
}
int SetSystemCall(sqlite3_vfs*, const char* name, sqlite3_syscall_ptr call) {
    return g_real->xSetSystemCall(g_real, name, call);
}
sqlite3_syscall_ptr GetSystemCall(sqlite3_vfs*, const char* name) {
    return g_real->xGetSystemCall(g_real, name);
}
const char* NextSystemCall(sqlite3_vfs*, const char* name) {
    return g_real->xNextSystemCall(g_real, name);
}

} // namespace

bool InstallCountingFileSystem() {
    // A second call changes nothing and succeeds; registering again would make the layer forward
    // to itself.
    if (g_real != nullptr) {
        return true;
    }
    sqlite3_vfs* const real = sqlite3_vfs_find(nullptr);
    // The system call functions came with version 3 of the table; an older one has no such members
    // to forward to.
    if (real == nullptr || real->iVersion < 3) {
        return false;
    }
    g_real = real;
    // The copy keeps what is not replaced below, such as the version and the longest path name.
    g_counting = *real;
    g_counting.pNext = nullptr;
    g_counting.zName = "tolvex-counting";
    // Room for both parts of a file. With a CountingFile of 24 bytes and a real file of 120,
    // SQLite gives 144 and the real file starts at byte 24.
    g_counting.szOsFile = static_cast<int>(sizeof(CountingFile)) + real->szOsFile;
    g_counting.xOpen = Open;
    g_counting.xDelete = Delete;
    g_counting.xAccess = Access;
    g_counting.xFullPathname = FullPathname;
    g_counting.xDlOpen = DlOpen;
    g_counting.xDlError = DlError;
    g_counting.xDlSym = DlSym;
    g_counting.xDlClose = DlClose;
    g_counting.xRandomness = Randomness;
    g_counting.xSleep = Sleep;
    g_counting.xCurrentTime = CurrentTime;
    g_counting.xGetLastError = GetLastError;
    g_counting.xCurrentTimeInt64 = CurrentTimeInt64;
    g_counting.xSetSystemCall = SetSystemCall;
    g_counting.xGetSystemCall = GetSystemCall;
    g_counting.xNextSystemCall = NextSystemCall;
    // The 1 makes it the default, so connections that name no file system go through it.
    if (sqlite3_vfs_register(&g_counting, 1) != SQLITE_OK) {
        // Null again, so that a later call tries anew instead of reporting success.
        g_real = nullptr;
        return false;
    }
    return true;
}

// The counters are never set back, so the cost of a step is the difference of two readings. The
// two loads are separate and may straddle another thread's work.
DiskCounts CurrentDiskCounts() {
    return DiskCounts{g_commits.load(), g_syncs.load()};
}
