// SPDX-License-Identifier: MIT
// StoreLockHolder: a forked process with an exclusive lock on a store file.
#include "support/store_lock_holder.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "support/temp_store.h"

// Forks a child that takes the exclusive lock through a RawStoreConnection and then reports over a
// pipe, while the constructor blocks until that report or end of file arrives. A caller can
// therefore rely on the lock being held when construction succeeds. Release kills and reaps the
// child, and the destructor calls it too.
StoreLockHolder::StoreLockHolder(const std::string& path, int releaseAfterMs) {
    int ready[2];
    if (::pipe(ready) != 0) {
        ADD_FAILURE() << "cannot make a pipe";
        return;
    }
    pid_ = ::fork();
    if (pid_ < 0) {
        ADD_FAILURE() << "cannot fork";
        return;
    }
    if (pid_ == 0) {
        ::close(ready[0]);
        {
            // An exclusive locking mode keeps the lock that the write took.
            RawStoreConnection raw(path);
            std::string error;
            if (!raw.Exec("PRAGMA locking_mode = EXCLUSIVE; BEGIN IMMEDIATE;"
                          " INSERT OR REPLACE INTO meta (key, value) VALUES ('holder', 'here');"
                          " COMMIT;",
                          &error)) {
                ::_exit(3);
            }
            const char mark = '1';
            // Sent after the commit, so the parent never goes on before the lock is taken.
            if (::write(ready[1], &mark, 1) != 1) {
                ::_exit(4);
            }
            if (releaseAfterMs >= 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(releaseAfterMs));
            } else {
                for (;;) {
                    ::pause(); // holds until stopped
                }
            }
        }
        ::_exit(0);
    }
    ::close(ready[1]);
    char mark = 0;
    // The parent has closed its own write end, so a child that exits early yields end of file (0)
    // here instead of a hang.
    const bool started = ::read(ready[0], &mark, 1) == 1;
    ::close(ready[0]);
    if (!started) {
        ADD_FAILURE() << "the lock holder could not take the lock";
        Release();
    }
}

StoreLockHolder::~StoreLockHolder() {
    Release();
}

void StoreLockHolder::Release() {
    // Makes a second call harmless. A child that ended by itself stays a zombie until waitpid, so
    // its pid cannot have been reused.
    if (pid_ <= 0) {
        return;
    }
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
}
