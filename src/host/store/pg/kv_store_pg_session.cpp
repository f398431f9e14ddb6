// SPDX-License-Identifier: MIT
// Sending the engine's statements: prepared once per connection, or unnamed after the
// transaction's own settings through a pooler in transaction mode; one round trip each.
#include "host/store/pg/kv_store_pg_session.h"

#include <poll.h>

#include <algorithm>
#include <cstring>
#include <thread>
#include <vector>

#include "host/store/kv_store_engine.h"
#include "host/store/pg/kv_store_pg_location.h"

namespace kvstore::pg {
namespace {

// What a session of our own is given at its start (PinnedSearchPath), made again at the
// start of each transaction through a pooler. Every name is qualified: the search path
// is not yet pinned while this statement is read.
constexpr const char* TransactionSettingsSql =
    "SELECT pg_catalog.set_config('search_path', 'pg_catalog, pg_temp', true),"
    " pg_catalog.set_config('lock_timeout', $1, true)";
constexpr const char* ReadOnlyTransactionSettingsSql =
    "SELECT pg_catalog.set_config('search_path', 'pg_catalog, pg_temp', true),"
    " pg_catalog.set_config('lock_timeout', $1, true),"
    " pg_catalog.set_config('transaction_read_only', 'on', true)";

std::vector<const char*> Values(const Parameters& parameters) {
    std::vector<const char*> values;
    values.reserve(parameters.size());
    for (const std::optional<std::string>& parameter : parameters) {
        values.push_back(parameter ? parameter->c_str() : nullptr);
    }
    return values;
}

// Reads every result of a pipeline up to its sync, in the order the commands were sent;
// stops early when the connection breaks. Leaves pipeline mode.
std::vector<Result> ReadPipeline(PGconn* connection) {
    std::vector<Result> results;
    int nulls = 0;
    for (;;) {
        Result result(PQgetResult(connection));
        if (!result) {
            // Each command's results end with a null; two in a row: nothing more comes.
            if (++nulls > 1 || PQstatus(connection) != CONNECTION_OK) {
                break;
            }
            continue;
        }
        nulls = 0;
        if (PQresultStatus(result.get()) == PGRES_PIPELINE_SYNC) {
            break;
        }
        results.push_back(std::move(result));
    }
    if (PQpipelineStatus(connection) != PQ_PIPELINE_OFF) {
        PQexitPipelineMode(connection);
    }
    return results;
}

// The statement's own result (the last of two) when every command succeeded, else the
// first failure, which tells why; null when neither came.
Result AnswerOrFailure(std::vector<Result> results) {
    for (Result& result : results) {
        if (!Succeeded(result.get())) {
            return std::move(result);
        }
    }
    return results.size() == 2 ? std::move(results.back()) : nullptr;
}

// An error the server sends outside a statement (libpq hands it on as a notice) whose
// severity ends the session: the server closes the connection right after it.
bool EndsTheSession(const PGresult* notice) {
    const char* severity = PQresultErrorField(notice, PG_DIAG_SEVERITY_NONLOCALIZED);
    return severity != nullptr &&
           (std::strcmp(severity, "FATAL") == 0 || std::strcmp(severity, "PANIC") == 0);
}

} // namespace

Session::Session(Connection connection, Pooling pooling, bool readOnly, int lockTimeoutMilliseconds)
    : connection_(std::move(connection)), pooling_(pooling), readOnly_(readOnly),
      lockTimeout_(lockTimeoutMilliseconds) {
    // The receiver is kept by the connection, and with it across a reset.
    notices_->passOn = PQsetNoticeReceiver(connection_.get(), nullptr, nullptr);
    PQsetNoticeReceiver(
        connection_.get(),
        [](void* kept, const PGresult* notice) {
            auto* notices = static_cast<Notices*>(kept);
            if (EndsTheSession(notice)) {
                notices->serverEnding = true;
            }
            if (notices->passOn != nullptr) {
                notices->passOn(nullptr, notice);
            }
        },
        notices_.get());
}

Result Session::Run(const Statement& statement, const Parameters& parameters) {
    if (pooling_ == Pooling::Transaction || prepared_.find(statement.name) == prepared_.end()) {
        return RunPipelined(statement, parameters);
    }
    const std::vector<const char*> values = Values(parameters);
    CountServerRoundTrip();
    return Result(PQexecPrepared(connection_.get(), statement.name, static_cast<int>(values.size()),
                                 values.data(), nullptr, nullptr, 0));
}

Result Session::RunPipelined(const Statement& statement, const Parameters& parameters) {
    PGconn* connection = connection_.get();
    if (PQenterPipelineMode(connection) != 1) {
        return nullptr;
    }
    const bool pooled = pooling_ == Pooling::Transaction;
    const std::vector<const char*> values = Values(parameters);
    const int count = static_cast<int>(values.size());
    const std::string timeout = std::to_string(lockTimeout_);
    const char* timeoutValue = timeout.c_str();
    // Through a pooler: the transaction's settings, then the statement unnamed. Else: the
    // statement prepared under its name, then run.
    const bool sent =
        (pooled
             ? PQsendQueryParams(
                   connection, readOnly_ ? ReadOnlyTransactionSettingsSql : TransactionSettingsSql,
                   1, nullptr, &timeoutValue, nullptr, nullptr, 0)
             : PQsendPrepare(connection, statement.name, statement.sql, 0, nullptr)) == 1 &&
        (pooled ? PQsendQueryParams(connection, statement.sql, count, nullptr, values.data(),
                                    nullptr, nullptr, 0)
                : PQsendQueryPrepared(connection, statement.name, count, values.data(), nullptr,
                                      nullptr, 0)) == 1 &&
        PQpipelineSync(connection) == 1;
    CountServerRoundTrip();
    std::vector<Result> results = ReadPipeline(connection);
    if (!sent) {
        return nullptr; // what was queued is read and dropped, the pipeline left
    }
    if (!pooled && !results.empty() && Succeeded(results.front().get())) {
        prepared_.emplace(statement.name);
    }
    return AnswerOrFailure(std::move(results));
}

void Session::NoticeClosed() {
    PGconn* connection = connection_.get();
    // A few rounds at most: a notice or a changed setting may come before the close.
    for (int round = 0; round < 4 && connected(); ++round) {
        pollfd socket{PQsocket(connection), POLLIN, 0};
        if (socket.fd < 0 || ::poll(&socket, 1, 0) <= 0) {
            return; // nothing came: the connection is as open as can be told
        }
        if (PQconsumeInput(connection) != 1) {
            return; // libpq found it closed: no longer connected
        }
        // Between statements libpq reads what came only when asked whether a result is due:
        // a FATAL error then reaches the notice receiver, and the session is ending.
        (void)PQisBusy(connection);
    }
}

void Session::SetLockTimeout(int milliseconds) {
    lockTimeout_ = milliseconds;
    if (pooling_ == Pooling::Transaction) {
        return; // each transaction sets it
    }
    const Result result = pg::Run(connection_.get(), "SELECT set_config('lock_timeout', $1, false)",
                                  {std::to_string(milliseconds)});
    (void)result; // a lost connection reports itself at the next piece of work
}

bool PauseBeforeRetry(std::chrono::steady_clock::time_point deadline) {
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline) {
        return false;
    }
    constexpr auto RetryPause = std::chrono::milliseconds(250);
    std::this_thread::sleep_for(
        std::min<std::chrono::steady_clock::duration>(RetryPause, deadline - now));
    return true;
}

bool Session::Reopen(int waitSeconds) {
    prepared_.clear();
    notices_->serverEnding = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(waitSeconds);
    PQreset(connection_.get());
    while (!connected()) {
        if (!PauseBeforeRetry(deadline)) {
            return false;
        }
        PQreset(connection_.get());
    }
    if (pooling_ == Pooling::Transaction) {
        return true;
    }
    // The settings of the lost session are made again before any statement runs.
    CountServerRoundTrip();
    const Result settings(PQexec(connection_.get(), SessionSettings().c_str()));
    return Succeeded(settings.get());
}

std::string Session::LocalSettings() const {
    if (pooling_ != Pooling::Transaction) {
        return std::string();
    }
    return "SET LOCAL search_path = pg_catalog, pg_temp; SET LOCAL lock_timeout = " +
           std::to_string(lockTimeout_) + "; " +
           (readOnly_ ? "SET LOCAL transaction_read_only = on; " : "");
}

std::string Session::SessionSettings() const {
    // Every statement of the engine looks its rows up by key whatever its values, so each
    // is planned once, at its first run: left to choose, the server plans the commit
    // anew at every run on a large store (its plan for any values looks dearer than one
    // for the values given), which costs more than the commit itself.
    return "SET lock_timeout = " + std::to_string(lockTimeout_) +
           "; SET plan_cache_mode = force_generic_plan; " +
           (readOnly_ ? "SET default_transaction_read_only = on; " : "");
}

} // namespace kvstore::pg
