// SPDX-License-Identifier: MIT
// Another process that holds a store file locked, as a second program on the machine
// would: it keeps its exclusive lock after a write until it is told to let go, ends after
// a set time, or is stopped.
#pragma once

#include <sys/types.h>

#include <string>

class StoreLockHolder {
public:
    // Forks the process and returns once it holds the lock; releaseAfterMs < 0 holds it
    // until Release or the holder's end. Fails the test when it cannot take the lock.
    StoreLockHolder(const std::string& path, int releaseAfterMs = -1);
    // Stops the process, if it still runs.
    ~StoreLockHolder();
    StoreLockHolder(const StoreLockHolder&) = delete;
    StoreLockHolder& operator=(const StoreLockHolder&) = delete;

    bool Holds() const { return pid_ > 0; }
    // Ends the process, which lets go of the lock; returns when it is gone.
    void Release();

private:
    pid_t pid_ = -1;
};
