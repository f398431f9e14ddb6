// SPDX-License-Identifier: MIT
// The check of a whole store file: SQLite's integrity check over every page, its tables
// and its index, with progress told by the pages read so far.
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "host/store/sqlite/kv_store_db.h"
#include <tolvex/host/store/kv_store.h>

namespace {

// How often the progress is looked at while the check runs.
constexpr std::chrono::milliseconds ProgressInterval(200);
// How many of the problems the integrity check lists are named in the finding.
constexpr int ProblemsNamed = 3;

// The bytes this process has read from files so far (the kernel's count); nothing when
// the system does not say.
std::optional<unsigned long long> BytesReadByProcess() {
    std::ifstream io("/proc/self/io");
    std::string key;
    unsigned long long value = 0;
    while (io >> key >> value) {
        if (key == "rchar:") {
            return value;
        }
    }
    return std::nullopt;
}

// Tells the progress of a check from a thread of its own: SQLite checks the pages in one
// step that reports nothing until it ends, and reads each page once with a read of its
// own, so the bytes the process has read since the check began, counted by the kernel,
// tell how many pages it has reached.
class ProgressWatcher {
public:
    ProgressWatcher(KvCheckProgress progress, void* context, unsigned long long total,
                    unsigned long long pageSize)
        : progress_(progress), context_(context), total_(total), pageSize_(pageSize) {
        const std::optional<unsigned long long> start = BytesReadByProcess();
        if (progress_ == nullptr || !start || total_ == 0 || pageSize_ == 0) {
            return;
        }
        start_ = *start;
        thread_ = std::thread([this] { Watch(); });
    }

    ~ProgressWatcher() {
        if (!thread_.joinable()) {
            return;
        }
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        woken_.notify_one();
        thread_.join();
    }

    ProgressWatcher(const ProgressWatcher&) = delete;
    ProgressWatcher& operator=(const ProgressWatcher&) = delete;

private:
    void Watch() {
        unsigned long long told = 0;
        std::unique_lock<std::mutex> lock(mutex_);
        while (!woken_.wait_for(lock, ProgressInterval, [this] { return stop_; })) {
            const unsigned long long read = BytesReadByProcess().value_or(start_) - start_;
            // Pages of the index are read again while rows are checked against it; the
            // count stays below the total until the check has ended.
            const unsigned long long done = std::min(read / pageSize_, total_ - 1);
            if (done != told) {
                told = done;
                progress_(done, total_, context_);
            }
        }
    }

    KvCheckProgress progress_;
    void* context_;
    unsigned long long total_;
    unsigned long long pageSize_;
    unsigned long long start_ = 0;
    std::mutex mutex_;
    std::condition_variable woken_;
    bool stop_ = false;
    std::thread thread_;
};

struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using OwnedStatement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

OwnedStatement Prepare(sqlite3* handle, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(handle, sql, -1, &statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement);
        return nullptr;
    }
    return OwnedStatement(statement);
}

// The store's page count or page size; 0 when it cannot be read.
unsigned long long PragmaNumber(sqlite3* handle, const char* sql) {
    const OwnedStatement pragma = Prepare(handle, sql);
    if (!pragma || sqlite3_step(pragma.get()) != SQLITE_ROW) {
        return 0;
    }
    return static_cast<unsigned long long>(sqlite3_column_int64(pragma.get(), 0));
}

bool IsDamage(int rc) {
    const int primary = rc & 0xFF;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// Runs the integrity check on `handle`: the problems it lists, or the failure.
KvCheckOutcome RunIntegrityCheck(sqlite3* handle, std::string* finding) {
    const OwnedStatement check = Prepare(handle, "PRAGMA integrity_check");
    if (!check) {
        *finding = sqlite3_errmsg(handle);
        return IsDamage(sqlite3_errcode(handle)) ? KvCheckOutcome::Damaged : KvCheckOutcome::Failed;
    }
    std::string problems;
    int listed = 0;
    int more = 0;
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(check.get())) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
        const std::string line = text != nullptr ? text : "";
        if (line == "ok") {
            continue;
        }
        if (listed == ProblemsNamed) {
            ++more;
            continue;
        }
        problems += (listed == 0 ? "" : "; ") + line;
        ++listed;
    }
    if (rc != SQLITE_DONE) {
        *finding = sqlite3_errmsg(handle);
        return IsDamage(rc) ? KvCheckOutcome::Damaged : KvCheckOutcome::Failed;
    }
    if (listed == 0) {
        return KvCheckOutcome::Sound;
    }
    if (more > 0) {
        problems += "; and " + std::to_string(more) + " more";
    }
    // The check's lines may hold newlines of their own; the finding is one line.
    std::replace(problems.begin(), problems.end(), '\n', ' ');
    *finding = problems;
    return KvCheckOutcome::Damaged;
}

} // namespace

KvCheckOutcome KvStore_CheckWhole(KvCheckProgress progress, void* progressContext,
                                  std::string* finding) {
    const std::shared_ptr<kvstore::Database> store = kvstore::CurrentStore();
    if (!store) {
        *finding = kvstore::CurrentEngine()
                       ? "the store is on a server; only a store file is checked"
                       : "no store is open";
        return KvCheckOutcome::Failed;
    }
    sqlite3* const handle = store->handle();
    const unsigned long long total = PragmaNumber(handle, "PRAGMA page_count");
    KvCheckOutcome outcome = KvCheckOutcome::Failed;
    {
        const ProgressWatcher watcher(progress, progressContext, total,
                                      PragmaNumber(handle, "PRAGMA page_size"));
        outcome = RunIntegrityCheck(handle, finding);
    }
    if (progress != nullptr && outcome != KvCheckOutcome::Failed) {
        progress(total, total, progressContext);
    }
    return outcome;
}
