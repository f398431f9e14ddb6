// SPDX-License-Identifier: MIT
// Sending the engine's statements: prepared once per connection, or unnamed after the
// transaction's own settings through a pooler in transaction mode; one round trip each.
#include "host/store/pg/kv_store_pg_session.h"

#include <algorithm>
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

// What a pipeline of two statements and its sync gave: whether the first one succeeded,
// and the answer: the first failure (the server skips what follows it), else the second
// statement's result.
struct PipelineOutcome {
    bool firstSucceeded = false;
    Result answer;
};

PipelineOutcome ReadPipeline(PGconn* connection) {
    std::vector<Result> results;
    int nulls = 0;
    for (;;) {
        Result result(PQgetResult(connection));
        if (!result) {
            // Each statement's results end with a null; two in a row: nothing more comes.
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
    PipelineOutcome outcome;
    outcome.firstSucceeded = !results.empty() && Succeeded(results.front().get());
    for (Result& result : results) {
        if (!Succeeded(result.get())) {
            outcome.answer = std::move(result);
            return outcome;
        }
    }
    if (results.size() == 2) {
        outcome.answer = std::move(results.back());
    }
    return outcome;
}

} // namespace

Session::Session(Connection connection, Pooling pooling, bool readOnly, int lockTimeoutMilliseconds)
    : connection_(std::move(connection)), pooling_(pooling), readOnly_(readOnly),
      lockTimeout_(lockTimeoutMilliseconds) {}

Result Session::Run(const Statement& statement, const Parameters& parameters) {
    if (pooling_ == Pooling::Transaction) {
        return RunPipelined(statement, parameters, false);
    }
    if (prepared_.find(statement.name) == prepared_.end()) {
        return RunPipelined(statement, parameters, true);
    }
    const std::vector<const char*> values = Values(parameters);
    CountServerRoundTrip();
    return Result(PQexecPrepared(connection_.get(), statement.name, static_cast<int>(values.size()),
                                 values.data(), nullptr, nullptr, 0));
}

Result Session::RunPipelined(const Statement& statement, const Parameters& parameters,
                             bool prepare) {
    PGconn* connection = connection_.get();
    if (PQenterPipelineMode(connection) != 1) {
        return nullptr;
    }
    const std::vector<const char*> values = Values(parameters);
    const int count = static_cast<int>(values.size());
    const std::string timeout = std::to_string(lockTimeout_);
    const char* timeoutValue = timeout.c_str();
    const bool sent =
        (prepare
             ? PQsendPrepare(connection, statement.name, statement.sql, 0, nullptr) == 1
             : PQsendQueryParams(
                   connection, readOnly_ ? ReadOnlyTransactionSettingsSql : TransactionSettingsSql,
                   1, nullptr, &timeoutValue, nullptr, nullptr, 0) == 1) &&
        (prepare ? PQsendQueryPrepared(connection, statement.name, count, values.data(), nullptr,
                                       nullptr, 0) == 1
                 : PQsendQueryParams(connection, statement.sql, count, nullptr, values.data(),
                                     nullptr, nullptr, 0) == 1) &&
        PQpipelineSync(connection) == 1;
    CountServerRoundTrip();
    PipelineOutcome outcome = ReadPipeline(connection);
    if (!sent) {
        return nullptr; // what was queued is read and dropped, the pipeline left
    }
    if (prepare && outcome.firstSucceeded) {
        prepared_.emplace(statement.name);
    }
    return std::move(outcome.answer);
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
    return "SET lock_timeout = " + std::to_string(lockTimeout_) + "; " +
           (readOnly_ ? "SET default_transaction_read_only = on; " : "");
}

} // namespace kvstore::pg
