// SPDX-License-Identifier: MIT
// The store on a PostgreSQL server as an engine of the object library: one connection
// per process, opened when the store is opened and reopened for the next object when it
// was lost; a load is one statement (one round trip, one snapshot), a commit is one
// statement that checks and writes together; each statement is prepared once per
// connection (kv_store_pg_session.h).
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <set>
#include <span>
#include <thread>
#include <type_traits>

#include "host/store/kv_store_engine.h"
#include "host/store/kv_store_server.h"
#include "host/store/pg/kv_store_pg_conn.h"
#include "host/store/pg/kv_store_pg_history.h"
#include "host/store/pg/kv_store_pg_location.h"
#include "host/store/pg/kv_store_pg_pool.h"
#include "host/store/pg/kv_store_pg_schema.h"
#include "host/store/pg/kv_store_pg_session.h"
#include <tolvex/host/store/kv_store_location.h>

namespace kvstore {

// Fills an empty store on a server with chains, through COPY (kv_store_pg_generate.cpp).
// `localSettings` start its transaction (SET LOCAL through a pooler).
bool GenerateServerChains(PGconn* connection, const std::string& label,
                          const std::string& localSettings, const KvGenerateChainsPlan& plan,
                          KvGenerateProgress progress, void* progressContext, std::string* error);

namespace {

using pg::Parameters;
using pg::Result;
using pg::Statement;

// The engine's statements, each prepared under its name once per connection.
constexpr Statement LoadChainStatement{"tolvex_load_chain", pg::LoadChainSql};
constexpr Statement LoadChainBeforeHistoryStatement{"tolvex_load_chain_before_history",
                                                    pg::LoadChainBeforeHistorySql};
constexpr Statement ReadObjectsStatement{"tolvex_read_objects", pg::ReadObjectsSql};
constexpr Statement ReadObjectsBeforeHistoryStatement{"tolvex_read_objects_before_history",
                                                      pg::ReadObjectsBeforeHistorySql};
constexpr Statement ObjectHistoryStatement{"tolvex_object_history", pg::ObjectHistorySql};
constexpr Statement AllHistoryStatement{"tolvex_all_history", pg::AllHistorySql};
constexpr Statement ObjectWithoutHistoryStatement{"tolvex_object_without_history",
                                                  pg::ObjectWithoutHistorySql};
constexpr Statement ReadWrittenStatement{"tolvex_read_written", pg::ReadWrittenSql};
constexpr Statement CommitStatement{"tolvex_commit", pg::CommitSql};
constexpr Statement CommitWithoutDeletesStatement{"tolvex_commit_without_deletes",
                                                  pg::CommitWithoutDeletesSql};
constexpr Statement AddObjectStatement{"tolvex_add_object", pg::AddObjectSql};
constexpr Statement ObjectExistsStatement{"tolvex_object_exists", pg::ObjectExistsSql};
constexpr Statement IsEmptyStatement{"tolvex_is_empty", pg::IsEmptySql};
constexpr Statement GetMetaStatement{"tolvex_get_meta", pg::GetMetaSql};
constexpr Statement SetMetaStatement{"tolvex_set_meta", pg::SetMetaSql};
constexpr Statement ObjectNamesStatement{"tolvex_object_names", pg::ObjectNamesSql};

// The version of the first stores on a server (they had revisions from the start); those
// of a version before the history's are brought up to date when opened to write.
constexpr long long FirstServerVersion = 2;

// How long a save whose commit's outcome is unknown (the connection broke once it was
// sent) tries to reach the server again to read whether it was stored.
constexpr int OutcomeWaitSeconds = 10;

std::string BoolText(bool value) {
    return value ? "true" : "false";
}

// "HOST:PORT" of the server a connection reached or last tried.
std::string ServerAddress(PGconn* connection) {
    const char* host = PQhost(connection);
    const char* port = PQport(connection);
    std::string address = host != nullptr && *host != '\0' ? pg::ShownHost(host) : "localhost";
    if (port != nullptr && *port != '\0') {
        address += ":";
        address += port;
    }
    return address;
}

// Why a connection failed, in one line: where it went, libpq's reason, and what to check.
std::string ConnectFailure(PGconn* connection, const std::string& label,
                           const PQconninfoOption* parsed, int failoverWait) {
    const std::string reason =
        pg::FilteredLibpqText(pg::OneLine(PQerrorMessage(connection)), parsed);
    std::string advice;
    if (reason.find("timeout expired") != std::string::npos) {
        advice = "the host took the connection but did not answer in time; check that the host "
                 "and port are those of a running PostgreSQL server (the wait is "
                 "connect_timeout in the URI, or PGCONNECT_TIMEOUT; " +
                 std::string(pg::DefaultConnectTimeoutSeconds) + " seconds when neither is set)";
    } else if (PQconnectionNeedsPassword(connection) != 0 ||
               reason.find("password") != std::string::npos ||
               reason.find("authentication") != std::string::npos) {
        advice = "check the user and the password (in the URI, PGPASSWORD or ~/.pgpass)";
    } else if (reason.find("does not exist") != std::string::npos) {
        advice = "check the database and user names of the URI";
    } else {
        advice = "check that the server runs and accepts connections at that host and port";
    }
    const std::string tried =
        failoverWait > 0 ? ", its hosts for " + std::to_string(failoverWait) + " seconds" : "";
    return "cannot connect to the store server " + label + " (tried " + ServerAddress(connection) +
           tried + "): " + reason + "; " + advice;
}

// "5 seconds", or "1500 ms", for a wait in milliseconds.
std::string WaitText(int milliseconds) {
    return milliseconds % 1000 == 0 ? std::to_string(milliseconds / 1000) + " seconds"
                                    : std::to_string(milliseconds) + " ms";
}

// Opens a connection to the location; a location of several hosts is tried again and
// again, for at most `waitSeconds`, until one of them takes the session it asks for (a
// cluster failing over). A refused password is not tried again.
pg::Connection ConnectWithinWait(const pg::ConnectOptions& options, int waitSeconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(waitSeconds);
    for (;;) {
        pg::Connection connection(PQconnectdbParams(options.keywords(), options.values(), 0));
        if (!connection || PQstatus(connection.get()) == CONNECTION_OK ||
            PQconnectionNeedsPassword(connection.get()) != 0 || !pg::PauseBeforeRetry(deadline)) {
            return connection;
        }
    }
}

// SQLSTATE codes the engine tells users about in their words.
constexpr std::string_view LockNotAvailable = "55P03";
constexpr std::string_view NotValidText = "22021"; // a text not valid in the database's encoding

// Why a server refused the name of an object.
std::string NotUtf8Reason(const ObjectKey& key) {
    const bool nameBad = !pg::IsUtf8(key.name);
    return std::string(nameBad ? "the name '" : "the scope '") +
           pg::EscapedText(nameBad ? key.name : key.scope) +
           "' is not valid UTF-8, which a store on a server requires";
}

// A refused save in a user's words, from the server's code for it.
std::string SaveRefusedInUsersWords(const std::string& state, const std::string& reason) {
    if (state == LockNotAvailable) {
        return "another program kept the store busy for longer than " + WaitText(BusyTimeout());
    }
    if (state == NotValidText) {
        return "a name or text of the criteria is not valid UTF-8, which a store on a server "
               "requires";
    }
    if (state == pg::RowsNotKeptState) {
        return "the store's server kept other rows than the save wrote (something added to the "
               "store's tables, such as a trigger, changed them), so nothing was stored";
    }
    return "the store's server refused the save (" + reason + ")";
}

// A value of a row laid out as kind, number, units, text from `column` on.
StoredValue ReadValue(const PGresult* result, int row, int column) {
    StoredValue value;
    value.isNumber = pg::Value(result, row, column) == "number";
    if (value.isNumber) {
        value.number = pg::Number(result, row, column + 1);
        value.units = pg::Value(result, row, column + 2);
    } else {
        value.text = pg::Value(result, row, column + 3);
    }
    return value;
}

// What an object keeps of a chain read: its links with the revisions read, what the chain
// holds, nearest object first, and the object's history head.
void Hold(std::vector<ObjectLink> links, const ChainState& state, std::string head,
          LoadedChain* read) {
    read->historyHead = std::move(head);
    for (std::size_t depth = 0; depth < links.size() && depth < state.revisions.size(); ++depth) {
        links[depth].revision = state.revisions[depth];
    }
    read->links = std::move(links);
    std::vector<const HeldRow*> rows;
    rows.reserve(state.rows.size());
    for (const HeldRow& row : state.rows) {
        rows.push_back(&row);
    }
    std::stable_sort(rows.begin(), rows.end(),
                     [](const HeldRow* a, const HeldRow* b) { return a->depth < b->depth; });
    read->held.Clear();
    for (const HeldRow* row : rows) {
        const StoredValue& value = row->value;
        read->held.Add(row->depth, row->name, value.isNumber, value.number, value.units,
                       value.text);
    }
}

// What the open learned of the store besides its schema: the role the server
// authenticated, and whether the store keeps a history (one from before it, opened for
// reading only, does not).
struct StoreFacts {
    std::string sessionUser;
    bool hasHistory = true;
};

// The load's parameters for the object `key`.
Parameters LoadParameters(const ObjectKey& key) {
    return {pg::IntegerText(static_cast<std::int64_t>(key.userInstance)), key.name, key.scope,
            pg::IntegerText(static_cast<std::int64_t>(KvStore_MaxAncestors))};
}

// The object's history head as its load's rows give it: on the object's own rows, the
// first (empty in a store from before the history).
std::string HeadOf(const PGresult* rows) {
    return pg::Succeeded(rows) && PQntuples(rows) > 0 ? pg::Value(rows, 0, 10) : std::string();
}

class ServerEngine final : public Engine {
public:
    ServerEngine(pg::Session session, std::string label, pg::ParsedOptions location,
                 StoreFacts facts)
        : session_(std::move(session)), label_(std::move(label)), location_(std::move(location)),
          failoverWait_(pg::FailoverWaitSeconds(location_.get())), facts_(std::move(facts)) {}

    std::string Label() const override { return label_; }
    int FailoverWaitSeconds() const override { return failoverWait_; }
    // How long a save waits for another one's lock on the same object.
    void SetBusyTimeout(int milliseconds) override {
        if (Reconnect()) {
            session_.SetLockTimeout(milliseconds);
        }
    }

    // One statement: the chain, its revisions, what it holds and the object's head.
    Lookup LoadChain(const ObjectKey& key, LoadedChain* read, std::string* error) override {
        const Result result = Run(LoadStatement(), LoadParameters(key), true);
        const Lookup found = LoadedFrom(key, result.get(), read, error);
        if (found == Lookup::Found) {
            read->historyHead = HeadOf(result.get());
        }
        return found;
    }

    // A re-read inside an object: never sent twice.
    bool ReloadChain(const std::vector<ObjectLink>& chain, LoadedChain* read,
                     std::string* error) override {
        ChainState state;
        std::string head;
        if (!ReadChainState(chain, &state, &head, error)) {
            return false;
        }
        Hold(chain, state, std::move(head), read);
        return true;
    }
    CommitOutcome Commit(const CommitRequest& request, std::vector<RevisionMark>* current,
                         std::string* error, std::string* userReason) override;

    // The read and the commit in one pipeline: one round trip, one transaction.
    bool ReadsWithCommit() const override { return true; }
    void LoadWithCommit(const CommitRequest& request, LoadedCommit* answer) override;

    bool IsEmpty(bool* empty, std::string* error) override {
        const Result result = Run(IsEmptyStatement, {}, true);
        if (!pg::Succeeded(result.get()) || PQntuples(result.get()) != 1) {
            *error = "cannot read " + label_ + ": " + Reason(result.get());
            return false;
        }
        *empty = pg::Value(result.get(), 0, 0) == "t";
        return true;
    }

    bool AddObject(const ObjectKey& key, const std::optional<ObjectKey>& parent,
                   std::string* error) override;

    bool ListObjectNames(std::vector<std::string>* names, std::string* error) override {
        const Result result = Run(ObjectNamesStatement, {}, true);
        if (!pg::Succeeded(result.get())) {
            *error = "cannot read " + label_ + ": " + Reason(result.get());
            return false;
        }
        for (int row = 0; row < PQntuples(result.get()); ++row) {
            names->push_back(pg::Value(result.get(), row, 0));
        }
        return true;
    }
    Lookup ReadWhole(const ObjectKey& key, ChainRead* read, std::string* error) override;
    bool SetMeta(const std::vector<std::pair<std::string, std::optional<std::string>>>& entries,
                 std::string* error) override;

    std::optional<std::string> GetMeta(const std::string& key) override {
        const Result result = Run(GetMetaStatement, {key}, true);
        if (!pg::Succeeded(result.get()) || PQntuples(result.get()) != 1) {
            return std::nullopt;
        }
        return pg::Value(result.get(), 0, 0);
    }

    bool GenerateChains(const KvGenerateChainsPlan& plan, KvGenerateProgress progress,
                        void* progressContext, std::string* error) override {
        if (!Reconnect()) {
            *error = "could not save to " + label_ + ": " + Reason(nullptr);
            return false;
        }
        return GenerateServerChains(session_.get(), label_, session_.LocalSettings(), plan,
                                    progress, progressContext, error);
    }

    // The role the server authenticated, as the open read it.
    std::string Identity() override { return facts_.sessionUser; }
    Lookup ReadHistory(const ObjectKey* only, std::vector<ObjectHistory>* histories,
                       std::string* error) override;

private:
    // A connection lost since the last statement is reopened before a new piece of work
    // starts (never inside one). False when it cannot be.
    // Where the location lists several hosts, their cluster may be failing over: the
    // hosts are tried again and again until one takes a writable session, for at most
    // the failover wait.
    // A connection the server closed since is noticed first, so that no piece of work is
    // sent on it.
    bool Reconnect() {
        session_.NoticeClosed();
        return session_.connected() || session_.Reopen(failoverWait_);
    }

    // Runs a statement; one that starts a piece of work (`starts`) first reopens a lost
    // connection, and is sent once more on a reopened one when the server had closed the
    // connection unnoticed since the last piece: nothing of the piece has happened then.
    Result Run(const Statement& statement, const Parameters& parameters, bool starts) {
        if (starts && !Reconnect()) {
            return nullptr;
        }
        Result result = session_.Run(statement, parameters);
        if (starts && !pg::Succeeded(result.get()) && !session_.connected() && Reconnect()) {
            result = session_.Run(statement, parameters);
        }
        return result;
    }

    std::string Reason(const PGresult* result) const {
        if (!session_.connected() && result == nullptr) {
            const std::string tried = failoverWait_ > 0 ? " in " + std::to_string(failoverWait_) +
                                                              " seconds of trying its hosts"
                                                        : std::string();
            return pg::FilteredLibpqText(
                "the connection to the server is lost and could not be reopened" + tried + " (" +
                    pg::OneLine(PQerrorMessage(session_.get())) + ")",
                location_.get());
        }
        return pg::FilteredLibpqText(pg::Reason(session_.get(), result), location_.get());
    }

    // What the load's rows `rows` (or its failure) tell of the object `key`: its links,
    // each attribute's row given to `onAttribute` with its depth, nearest object first.
    template <typename OnAttribute>
    Lookup ReadLinks(const ObjectKey& key, const PGresult* rows, std::vector<ObjectLink>* links,
                     std::string* error, OnAttribute onAttribute) const {
        links->clear();
        if (!pg::Succeeded(rows)) {
            *error = pg::SqlState(rows) == NotValidText ? NotUtf8Reason(key) : Reason(rows);
            return Lookup::Failed;
        }
        for (int row = 0; row < PQntuples(rows); ++row) {
            const auto depth = static_cast<std::size_t>(pg::Integer(rows, row, 0));
            if (depth >= links->size()) {
                links->push_back(ObjectLink{pg::Integer(rows, row, 1), pg::Value(rows, row, 2),
                                            pg::Value(rows, row, 3), pg::Integer(rows, row, 4)});
            }
            if (!pg::IsNull(rows, row, 5)) {
                onAttribute(depth, row);
            }
        }
        return links->empty() ? Lookup::Missing : Lookup::Found;
    }
    // The same as the whole of `store show` reads it.
    Lookup ChainFrom(const ObjectKey& key, const PGresult* rows, ChainRead* read,
                     std::string* error) const;
    // The same as an object keeps it: the values straight from the rows into what the
    // object holds, with no copy between.
    Lookup LoadedFrom(const ObjectKey& key, const PGresult* rows, LoadedChain* read,
                      std::string* error) const;
    // What the commit's answer `result` (or its failure, or nothing) tells: stored, moved
    // (the revisions found read again) or refused, and why.
    CommitOutcome CommitAnswered(const CommitRequest& request, const PGresult* result,
                                 std::vector<RevisionMark>* current, std::string* error,
                                 std::string* userReason);

    // After a commit whose outcome is unknown: reaches the server again (for at most
    // OutcomeWaitSeconds) and reads whether the object holds what the commit wrote, at
    // the revision it would have made. Nothing when the server could not be read.
    std::optional<bool> FoundStored(const CommitRequest& request);

    // The load of an object's chain, what it holds and its history head (none in a store
    // from before the history), in one statement.
    const Statement& LoadStatement() const {
        return facts_.hasHistory ? LoadChainStatement : LoadChainBeforeHistoryStatement;
    }
    // Reads what the chain holds, and its revisions (-1 for an object gone), and the head of
    // its first object, in one statement.
    bool ReadChainState(const std::vector<ObjectLink>& chain, ChainState* state, std::string* head,
                        std::string* error);
    bool ReadRevisions(const std::vector<RevisionMark>& marks, std::vector<RevisionMark>* current,
                       std::string* error);

    pg::Session session_;
    std::string label_;
    // libpq's parse of the store's location, by which its texts are filtered.
    pg::ParsedOptions location_;
    // How long a lost connection is tried again (pg::FailoverWaitSeconds).
    int failoverWait_ = 0;
    StoreFacts facts_;
};

Lookup ServerEngine::ReadWhole(const ObjectKey& key, ChainRead* read, std::string* error) {
    const Result result = Run(LoadStatement(), LoadParameters(key), true);
    return ChainFrom(key, result.get(), read, error);
}

Lookup ServerEngine::ChainFrom(const ObjectKey& key, const PGresult* rows, ChainRead* read,
                               std::string* error) const {
    read->state.reset();
    ChainState state;
    const Lookup found =
        ReadLinks(key, rows, &read->links, error, [&state, rows](std::size_t depth, int row) {
            state.rows.push_back(HeldRow{depth, pg::Value(rows, row, 5), ReadValue(rows, row, 6)});
        });
    if (found != Lookup::Found) {
        return found;
    }
    for (const ObjectLink& link : read->links) {
        state.revisions.push_back(link.revision);
    }
    read->state = std::move(state);
    return Lookup::Found;
}

// A text of a result as it is there, without a copy.
std::string_view TextAt(const PGresult* result, int row, int column) {
    return {PQgetvalue(result, row, column),
            static_cast<std::size_t>(PQgetlength(result, row, column))};
}

Lookup ServerEngine::LoadedFrom(const ObjectKey& key, const PGresult* rows, LoadedChain* read,
                                std::string* error) const {
    read->held.Clear();
    read->heldRead = true;
    HeldAttributes& held = read->held;
    // The rows come nearest object first, as the object's attributes are added.
    return ReadLinks(key, rows, &read->links, error, [&held, rows](std::size_t depth, int row) {
        const bool isNumber = TextAt(rows, row, 6) == "number";
        held.Add(depth, TextAt(rows, row, 5), isNumber, isNumber ? pg::Number(rows, row, 7) : 0.0,
                 isNumber ? TextAt(rows, row, 8) : std::string_view(),
                 isNumber ? std::string_view() : TextAt(rows, row, 9));
    });
}

bool ServerEngine::ReadChainState(const std::vector<ObjectLink>& chain, ChainState* state,
                                  std::string* head, std::string* error) {
    std::vector<std::optional<std::string>> ids;
    ids.reserve(chain.size());
    for (const ObjectLink& link : chain) {
        ids.push_back(pg::IntegerText(link.id));
    }
    const Result result =
        Run(facts_.hasHistory ? ReadObjectsStatement : ReadObjectsBeforeHistoryStatement,
            {pg::TextArray(ids)}, false);
    if (!pg::Succeeded(result.get())) {
        *error = Reason(result.get());
        return false;
    }
    state->rows.clear();
    state->revisions.assign(chain.size(), -1);
    const PGresult* rows = result.get();
    for (int row = 0; row < PQntuples(rows); ++row) {
        const std::int64_t id = pg::Integer(rows, row, 0);
        const auto at = std::find_if(chain.begin(), chain.end(),
                                     [id](const ObjectLink& link) { return link.id == id; });
        const auto depth = static_cast<std::size_t>(at - chain.begin());
        if (depth >= chain.size()) {
            continue;
        }
        state->revisions[depth] = pg::Integer(rows, row, 1);
        if (depth == 0 && head != nullptr) {
            *head = pg::Value(rows, row, 7);
        }
        if (!pg::IsNull(rows, row, 2)) {
            state->rows.push_back(HeldRow{depth, pg::Value(rows, row, 2), ReadValue(rows, row, 3)});
        }
    }
    return true;
}

bool ServerEngine::ReadRevisions(const std::vector<RevisionMark>& marks,
                                 std::vector<RevisionMark>* current, std::string* error) {
    std::vector<ObjectLink> chain;
    chain.reserve(marks.size());
    for (const RevisionMark& mark : marks) {
        chain.push_back(ObjectLink{mark.id, "", "", 0});
    }
    ChainState state;
    if (!ReadChainState(chain, &state, nullptr, error)) {
        return false;
    }
    current->clear();
    for (std::size_t index = 0; index < marks.size(); ++index) {
        current->push_back(RevisionMark{marks[index].id, state.revisions[index]});
    }
    return true;
}

// The commit's parameters; the change record's too when the store keeps a history. Each
// array's text is made as its values are walked, once.
Parameters CommitParameters(const CommitRequest& request, bool keepsHistory) {
    pg::ArrayText expectedIds;
    pg::ArrayText expectedRevisions;
    if (request.expected != nullptr) {
        for (const RevisionMark& mark : *request.expected) {
            expectedIds.Add(pg::IntegerText(mark.id));
            expectedRevisions.Add(pg::IntegerText(mark.revision));
        }
    }
    pg::ArrayText removed;
    pg::ArrayText names;
    pg::ArrayText numbers;
    pg::ArrayText units;
    pg::ArrayText texts;
    for (const auto& [name, value] : *request.writes) {
        if (!value) {
            removed.Add(name);
            continue;
        }
        names.Add(name);
        if (value->isNumber) {
            numbers.Add(pg::NumberText(value->number));
            units.Add(value->units);
            texts.AddNull();
        } else {
            numbers.AddNull();
            units.Add("");
            texts.Add(value->text);
        }
    }
    pg::Parameters parameters{pg::IntegerText(request.id),
                              pg::IntegerText(static_cast<std::int64_t>(request.key.userInstance)),
                              request.key.name,
                              request.key.scope,
                              expectedIds.Take(),
                              expectedRevisions.Take(),
                              BoolText(request.expected != nullptr),
                              removed.Take(),
                              names.Take(),
                              numbers.Take(),
                              units.Take(),
                              texts.Take()};
    // The record goes in with the writes, in the same statement.
    pg::AddRecordParameters(keepsHistory ? request.record : nullptr, &parameters);
    return parameters;
}

// The commit statement for the writes: the one without the delete when they delete nothing.
const Statement& CommitStatementFor(const PendingWrites& writes) {
    const bool deletes = std::any_of(writes.begin(), writes.end(),
                                     [](const auto& write) { return !write.second.has_value(); });
    return deletes ? CommitStatement : CommitWithoutDeletesStatement;
}

CommitOutcome ServerEngine::Commit(const CommitRequest& request, std::vector<RevisionMark>* current,
                                   std::string* error, std::string* userReason) {
    // A save is never sent again on a reopened connection: whether the first one was
    // committed is not known then.
    const Result result = Run(CommitStatementFor(*request.writes),
                              CommitParameters(request, facts_.hasHistory), false);
    return CommitAnswered(request, result.get(), current, error, userReason);
}

CommitOutcome ServerEngine::CommitAnswered(const CommitRequest& request, const PGresult* result,
                                           std::vector<RevisionMark>* current, std::string* error,
                                           std::string* userReason) {
    if (!pg::Succeeded(result) && !session_.connected()) {
        // The connection broke once the commit was sent: it may have been committed. It is
        // reported stored only when the store is found to hold it.
        *error = Reason(result);
        const std::optional<bool> stored = FoundStored(request);
        if (stored == true) {
            error->clear();
            return CommitOutcome::Stored;
        }
        *userReason = stored == false
                          ? "the connection to the store's server was lost as the save was "
                            "sent, and the store, read again, does not hold it"
                          : "the connection to the store's server was lost as the save was "
                            "sent, and the server could not be reached again within " +
                                std::to_string(OutcomeWaitSeconds) +
                                " seconds to tell whether it holds the save";
        *error += "; " + *userReason;
        return CommitOutcome::Refused;
    }
    if (!pg::Succeeded(result) || PQntuples(result) != 1) {
        *error = Reason(result);
        *userReason = !session_.connected() ? "the connection to the store's server was lost"
                                            : SaveRefusedInUsersWords(pg::SqlState(result), *error);
        if (pg::SqlState(result) == pg::RowsNotKeptState) {
            *error = *userReason; // the server's own words would be of the check's division
        }
        return CommitOutcome::Refused;
    }
    if (pg::Value(result, 0, pg::CommitStoredColumn) == "t") {
        return CommitOutcome::Stored;
    }
    // Not stored: the revisions as they are now tell why (the object's own and every
    // expected one, in one read).
    std::vector<RevisionMark> marks;
    if (request.expected != nullptr) {
        marks = *request.expected;
    }
    const auto ownMark = [&request](const RevisionMark& mark) { return mark.id == request.id; };
    if (std::none_of(marks.begin(), marks.end(), ownMark)) {
        marks.push_back(RevisionMark{request.id, 0});
    }
    std::vector<RevisionMark> now;
    if (!ReadRevisions(marks, &now, error)) {
        *userReason = "the store's server did not store the save, and could not be read again "
                      "to tell why: " +
                      *error;
        *error = *userReason;
        return CommitOutcome::Refused;
    }
    const std::int64_t ownNow = std::find_if(now.begin(), now.end(), ownMark)->revision;
    if (ownNow < 0) {
        *error =
            "the object " + request.key.name + "@" + request.key.scope + " is no longer stored";
        *userReason = *error;
        return CommitOutcome::Refused;
    }
    const std::string notWritten = "the store's server did not write the save (something added "
                                   "to the store's tables, such as a trigger, kept it out)";
    if (request.expected != nullptr) {
        // An expected revision had moved, before this save's snapshot or while it waited
        // for another save of the object.
        current->assign(now.begin(),
                        now.begin() + static_cast<std::ptrdiff_t>(request.expected->size()));
        bool moved = false;
        for (std::size_t index = 0; !moved && index < current->size(); ++index) {
            moved = (*current)[index].revision != (*request.expected)[index].revision;
        }
        if (moved) {
            return CommitOutcome::Moved;
        }
    }
    // The record was made on the revision before its own: a save since (by a commit that
    // expects nothing) makes it stale, to be made again on what is stored now.
    if (request.record != nullptr && facts_.hasHistory && ownNow != request.record->revision - 1) {
        current->clear();
        return CommitOutcome::Stale;
    }
    // Every revision as expected, and yet the object was not updated: not a save of
    // someone else, but something on the server that kept the update out.
    *error = notWritten;
    *userReason = notWritten;
    return CommitOutcome::Refused;
}

Lookup ServerEngine::ReadHistory(const ObjectKey* only, std::vector<ObjectHistory>* histories,
                                 std::string* error) {
    histories->clear();
    if (only == nullptr && !facts_.hasHistory) {
        return Lookup::Found; // a store from before the history, read as it is: none yet
    }
    const Statement& statement = only == nullptr     ? AllHistoryStatement
                                 : facts_.hasHistory ? ObjectHistoryStatement
                                                     : ObjectWithoutHistoryStatement;
    const pg::Parameters parameters =
        only == nullptr
            ? pg::Parameters{}
            : pg::Parameters{pg::IntegerText(static_cast<std::int64_t>(only->userInstance)),
                             only->name, only->scope};
    const Result result = Run(statement, parameters, true);
    if (!pg::Succeeded(result.get())) {
        *error = only != nullptr && pg::SqlState(result.get()) == NotValidText
                     ? NotUtf8Reason(*only)
                     : Reason(result.get());
        return Lookup::Failed;
    }
    if (only != nullptr && PQntuples(result.get()) == 0) {
        return Lookup::Missing;
    }
    if (!facts_.hasHistory) {
        histories->push_back(ObjectHistory{*only, std::string(), {}});
        return Lookup::Found;
    }
    *histories = pg::HistoriesOf(result.get());
    return Lookup::Found;
}

// The chain of an object known only by the revisions a save expected of it, the object's
// own first: its links alone (what they hold is read at the first read).
LoadedChain ExpectedChain(const CommitRequest& request) {
    LoadedChain chain;
    chain.heldRead = false;
    chain.links.push_back(ObjectLink{request.id, request.key.name, request.key.scope, 0});
    for (const RevisionMark& mark : *request.expected) {
        if (mark.id == request.id) {
            chain.links.front().revision = mark.revision;
        } else {
            chain.links.push_back(ObjectLink{mark.id, "", "", mark.revision});
        }
    }
    return chain;
}

void ServerEngine::LoadWithCommit(const CommitRequest& request, LoadedCommit* answer) {
    if (!Reconnect()) {
        answer->found = Lookup::Failed;
        answer->readError = Reason(nullptr);
        return;
    }
    // The commit alone: when it stores, the object was the one loaded, whose chain is that
    // of the revisions expected; when it does not, its answer tells whether an object of
    // the name is stored now, and which.
    const Result committed = Run(CommitStatementFor(*request.writes),
                                 CommitParameters(request, facts_.hasHistory), false);
    const PGresult* result = committed.get();
    if (!pg::Succeeded(result) && session_.connected() && pg::SqlState(result) == NotValidText &&
        !(pg::IsUtf8(request.key.name) && pg::IsUtf8(request.key.scope))) {
        // A name the server cannot take: nothing was read, nor written.
        answer->found = Lookup::Failed;
        answer->readError = NotUtf8Reason(request.key);
        return;
    }
    const bool notStored = pg::Succeeded(result) && PQntuples(result) == 1 &&
                           pg::Value(result, 0, pg::CommitStoredColumn) != "t";
    if (notStored && pg::IsNull(result, 0, pg::CommitNamedIdColumn)) {
        answer->found = Lookup::Missing; // gone: the commit found nothing to write to
        return;
    }
    if (notStored && pg::Integer(result, 0, pg::CommitNamedIdColumn) != request.id) {
        // Another object of the name, made anew since the load: the commit wrote nothing
        // (its id was the loaded one's), and the object is read in full as one made now.
        answer->found = LoadChain(request.key, &answer->chain, &answer->readError);
        return;
    }
    // The object loaded (or, the connection broken with the commit sent, taken to be): a
    // commit whose answer did not come is reported stored only when the store is found to
    // hold it, as a commit of its own is.
    answer->found = Lookup::Found;
    answer->chain = ExpectedChain(request);
    answer->committed = true;
    answer->outcome =
        CommitAnswered(request, result, &answer->current, &answer->error, &answer->userReason);
}

std::optional<bool> ServerEngine::FoundStored(const CommitRequest& request) {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(OutcomeWaitSeconds);
    while (!Reconnect()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    std::vector<std::optional<std::string>> names;
    for (const auto& entry : *request.writes) {
        names.push_back(entry.first);
    }
    const Result result =
        Run(ReadWrittenStatement, {pg::IntegerText(request.id), pg::TextArray(names)}, false);
    if (!pg::Succeeded(result.get())) {
        return std::nullopt;
    }
    const PGresult* rows = result.get();
    if (PQntuples(rows) == 0) {
        return false; // the object is gone
    }
    // The revision the commit would have made: one past the one it expected of the object.
    if (request.expected != nullptr) {
        const auto own =
            std::find_if(request.expected->begin(), request.expected->end(),
                         [&request](const RevisionMark& mark) { return mark.id == request.id; });
        if (own != request.expected->end() && pg::Integer(rows, 0, 0) != own->revision + 1) {
            return false;
        }
    }
    if (request.record != nullptr && facts_.hasHistory &&
        pg::Integer(rows, 0, 0) != request.record->revision) {
        return false;
    }
    std::size_t held = 0;
    for (int row = 0; row < PQntuples(rows); ++row) {
        if (pg::IsNull(rows, row, 1)) {
            continue;
        }
        const auto written = request.writes->find(pg::Value(rows, row, 1));
        if (written == request.writes->end() || !written->second) {
            return false; // a deleted name is there
        }
        const StoredValue found = ReadValue(rows, row, 2);
        const StoredValue& sent = *written->second;
        const bool same = found.isNumber == sent.isNumber &&
                          (sent.isNumber ? found.number == sent.number && found.units == sent.units
                                         : found.text == sent.text);
        if (!same) {
            return false;
        }
        ++held;
    }
    const auto puts = static_cast<std::size_t>(
        std::count_if(request.writes->begin(), request.writes->end(),
                      [](const auto& entry) { return entry.second.has_value(); }));
    return held == puts;
}

bool ServerEngine::AddObject(const ObjectKey& key, const std::optional<ObjectKey>& parent,
                             std::string* error) {
    const std::string user = pg::IntegerText(static_cast<std::int64_t>(key.userInstance));
    const Result result =
        Run(AddObjectStatement,
            {user, key.name, key.scope, parent ? parent->name : std::string(),
             parent ? parent->scope : std::string(), BoolText(parent.has_value())},
            true);
    if (!pg::Succeeded(result.get())) {
        *error = "could not save to " + label_ + ": " + Reason(result.get());
        return false;
    }
    if (PQntuples(result.get()) == 1) {
        return true;
    }
    const auto label = [](const ObjectKey& object) {
        return object.name + "@" + object.scope + " (user " + std::to_string(object.userInstance) +
               ")";
    };
    const Result exists = Run(ObjectExistsStatement, {user, key.name, key.scope}, false);
    if (!pg::Succeeded(exists.get()) || PQntuples(exists.get()) != 1) {
        *error = "cannot read " + label_ + ": " + Reason(exists.get());
        return false;
    }
    if (pg::Value(exists.get(), 0, 0) == "t") {
        *error = label(key) + " exists already";
    } else {
        *error = "the parent " + label(*parent) + " is not stored";
    }
    return false;
}

bool ServerEngine::SetMeta(
    const std::vector<std::pair<std::string, std::optional<std::string>>>& entries,
    std::string* error) {
    std::vector<std::optional<std::string>> removed;
    std::vector<std::optional<std::string>> keys;
    std::vector<std::optional<std::string>> values;
    for (const auto& [key, value] : entries) {
        if (value) {
            keys.push_back(key);
            values.push_back(*value);
        } else {
            removed.push_back(key);
        }
    }
    const Result result =
        Run(SetMetaStatement, {pg::TextArray(removed), pg::TextArray(keys), pg::TextArray(values)},
            true);
    if (!pg::Succeeded(result.get())) {
        *error = "could not save to " + label_ + ": " + Reason(result.get());
        return false;
    }
    return true;
}

// What the catalog holds of the store's schema, against what the store made.
struct SchemaFound {
    bool schemaThere = false;
    bool tablesThere = false;
    bool metaSecured = false;
    bool beforeHistory = false; // none of the history's tables and columns (a store before it)
    std::string foreign;        // what others added or took away, named; empty for nothing
    std::string sessionUser;    // the role the server authenticated
};

// Takes `entry` out of `entries`; false when it was not there.
bool TakeOut(std::set<std::string, std::less<>>& entries, std::string_view entry) {
    const auto at = entries.find(entry);
    if (at == entries.end()) {
        return false;
    }
    entries.erase(at);
    return true;
}

// Takes the entries `made` out of `entries`; what is missing of them is added to
// `changes`, and a missing table clears `tablesThere`. Gives how many were there.
std::size_t TakeOutMade(std::span<const pg::CatalogEntry> made,
                        std::set<std::string, std::less<>>& entries,
                        std::vector<std::string>* changes, bool* tablesThere) {
    std::size_t there = 0;
    for (const pg::CatalogEntry& entry : made) {
        if (TakeOut(entries, entry.found)) {
            ++there;
            continue;
        }
        if (entry.missing.rfind("no table ", 0) == 0) {
            *tablesThere = false;
        }
        // A column there with another type or default is named as it is, not as missing.
        const std::size_t detail = entry.found.find(" (");
        const auto changed = detail == std::string_view::npos
                                 ? entries.end()
                                 : entries.lower_bound(entry.found.substr(0, detail + 2));
        if (changed != entries.end() && detail != std::string_view::npos &&
            changed->rfind(entry.found.substr(0, detail + 2), 0) == 0) {
            continue;
        }
        changes->emplace_back(entry.missing);
    }
    return there;
}

SchemaFound CompareWithMade(const PGresult* rows) {
    SchemaFound found;
    std::set<std::string, std::less<>> entries;
    for (int row = 0; row < PQntuples(rows); ++row) {
        std::string entry = pg::Value(rows, row, 0);
        if (entry.rfind(pg::SessionUserEntry, 0) == 0) {
            found.sessionUser = entry.substr(pg::SessionUserEntry.size());
            continue;
        }
        entries.insert(std::move(entry));
    }
    found.schemaThere = TakeOut(entries, pg::SchemaEntry);
    found.metaSecured = entries.find(pg::MetaSecuredEntry) != entries.end();
    found.tablesThere = true;
    std::vector<std::string> changes;
    TakeOutMade(pg::MadeCatalog, entries, &changes, &found.tablesThere);
    // A store from before the history has none of its entries; one with some of them
    // has been changed by others.
    std::vector<std::string> historyChanges;
    bool historyTablesThere = true;
    if (TakeOutMade(pg::HistoryCatalog, entries, &historyChanges, &historyTablesThere) == 0) {
        found.beforeHistory = true;
    } else {
        changes.insert(changes.end(), historyChanges.begin(), historyChanges.end());
    }
    changes.insert(changes.end(), entries.begin(), entries.end());
    std::sort(changes.begin(), changes.end());
    for (const std::string& change : changes) {
        found.foreign += (found.foreign.empty() ? "" : ", ") + change;
    }
    return found;
}

// Brings a store from before the history to the current version, in one transaction: the
// version's row is locked first, so that of two programs opening the same store one
// upgrades it and the other finds it done. Said in one line on standard error by the one
// that did.
bool UpgradeToHistory(const pg::Session& session, const std::string& label, long long from,
                      std::string* error) {
    PGconn* connection = session.get();
    const std::string lockAndLook =
        "BEGIN; " + session.LocalSettings() +
        "SELECT 1 FROM tolvex.meta WHERE key = 'schema version' FOR UPDATE;"
        " SELECT pg_catalog.to_regclass('tolvex.changes') IS NULL";
    CountServerRoundTrip();
    const Result looked(PQexec(connection, lockAndLook.c_str()));
    if (!pg::Succeeded(looked.get()) || PQntuples(looked.get()) != 1) {
        *error = pg::Reason(connection, looked.get());
        pg::RollBack(connection);
        return false;
    }
    const bool upgrade = pg::Value(looked.get(), 0, 0) == "t";
    // The version is ours, a number: no outside text goes into this SQL.
    const std::string steps =
        upgrade
            ? std::string(pg::AddHistorySql) + " UPDATE tolvex.meta SET value = '" +
                  std::to_string(KvStore_SchemaVersion) + "' WHERE key = 'schema version'; COMMIT"
            : std::string("COMMIT");
    CountServerRoundTrip();
    const Result done(PQexec(connection, steps.c_str()));
    if (!pg::Succeeded(done.get())) {
        *error = pg::Reason(connection, done.get());
        pg::RollBack(connection);
        return false;
    }
    if (upgrade) {
        std::fprintf(stderr,
                     "tolvex store: %s brought from version %lld to %d: every change is "
                     "recorded from now on\n",
                     label.c_str(), from, KvStore_SchemaVersion);
        std::fflush(stderr);
    }
    return true;
}

// Checks that the database holds a store of ours of a version we read, or (when
// `create`) holds none and makes one. The session's settings go in the same round trip.
// Through a pooler the settings are the transaction's own, made again in each one.
bool PrepareSchema(const pg::Session& session, const std::string& label, OpenMode mode,
                   bool* created, std::string* error, KvStoreOpenRefusal* refusal,
                   StoreFacts* facts) {
    PGconn* connection = session.get();
    const bool pooled = session.pooling() == pg::Pooling::Transaction;
    // A save waits for another one's lock as long as a store file waits for its writer.
    const std::string settings =
        (pooled ? session.LocalSettings() : session.SessionSettings()) + pg::InspectSchemaSql;
    CountServerRoundTrip();
    const Result inspect(PQexec(connection, settings.c_str()));
    if (!pg::Succeeded(inspect.get())) {
        *error = "cannot read " + label + ": " + pg::Reason(connection, inspect.get());
        return false;
    }
    const SchemaFound found = CompareWithMade(inspect.get());
    facts->sessionUser = found.sessionUser;
    const bool schemaThere = found.schemaThere;
    const bool tablesThere = found.tablesThere;
    const std::string& foreign = found.foreign;
    const bool metaSecured = found.metaSecured;
    const bool create = mode == OpenMode::New || (mode == OpenMode::ExistingOrNew && !schemaThere);
    *created = create;
    if (create) {
        if (schemaThere) {
            *error = label + " holds a Tolvex store (or a schema named tolvex) already";
            return false;
        }
        const std::string sql = "BEGIN; " + session.LocalSettings() + pg::CreateSchemaSql;
        const Result made(PQexec(connection, sql.c_str()));
        const Result marked =
            pg::Succeeded(made.get())
                ? pg::Run(connection, pg::WriteMarksSql,
                          {pg::ApplicationName, std::to_string(KvStore_SchemaVersion)})
                : nullptr;
        const Result committed =
            pg::Succeeded(marked.get()) ? Result(PQexec(connection, "COMMIT")) : nullptr;
        if (!pg::Succeeded(committed.get())) {
            const PGresult* failed = !pg::Succeeded(made.get()) ? made.get() : marked.get();
            *error = "cannot create the store in " + label + ": " + pg::Reason(connection, failed);
            pg::RollBack(connection);
            return false;
        }
        return true;
    }
    if (!schemaThere) {
        *error = label + " holds no Tolvex store";
        *refusal = KvStoreOpenRefusal::NoFile;
        return false;
    }
    *refusal = KvStoreOpenRefusal::NotAStore;
    if (!tablesThere) {
        *error = label + " is not a Tolvex store (its schema tolvex lacks the store's tables)";
        return false;
    }
    // What others added to the store is refused before its marks are read, unless the
    // marks can be read safely (no policy of theirs runs then) and name another kind.
    const std::string changedByOthers =
        label + " holds a Tolvex store that others have changed (its schema tolvex holds " +
        foreign +
        "), which could run their code in every save or keep what a save writes; remove "
        "what was added, or give each Tolvex store a database of its own";
    if (!foreign.empty() && metaSecured) {
        *error = changedByOthers;
        *refusal = KvStoreOpenRefusal::Unusable;
        return false;
    }
    CountServerRoundTrip();
    const Result marks(PQexec(connection, (session.LocalSettings() + pg::ReadMarksSql).c_str()));
    const bool marksRead = pg::Succeeded(marks.get()) && PQntuples(marks.get()) == 1;
    if (marksRead && pg::Value(marks.get(), 0, 0) != pg::ApplicationName) {
        *error = label + " is not a Tolvex store (its schema tolvex is of another kind)";
        return false;
    }
    if (!foreign.empty()) {
        *error = changedByOthers;
        *refusal = KvStoreOpenRefusal::Unusable;
        return false;
    }
    if (!marksRead) {
        *error = "cannot read " + label + ": " + pg::Reason(connection, marks.get());
        return false;
    }
    const std::string versionText = pg::Value(marks.get(), 0, 1);
    long long version = 0;
    std::from_chars(versionText.data(), versionText.data() + versionText.size(), version);
    *refusal = KvStoreOpenRefusal::Unusable;
    if (version > KvStore_SchemaVersion) {
        *error = label + " was made by a newer Tolvex (store version " + std::to_string(version) +
                 "; this one reads up to version " + std::to_string(KvStore_SchemaVersion) + ")";
        return false;
    }
    if (version < FirstServerVersion) {
        *error = label + " is a Tolvex store of unknown version " + versionText;
        return false;
    }
    if (!found.beforeHistory) {
        return true;
    }
    // A store from before the history: read as it is, or brought up to date.
    if (mode == OpenMode::ReadOnly) {
        facts->hasHistory = false;
        return true;
    }
    std::string reason;
    if (!UpgradeToHistory(session, label, version, &reason)) {
        *error = label + " is a Tolvex store of version " + versionText +
                 " and could not be brought to version " + std::to_string(KvStore_SchemaVersion) +
                 ": " + reason + "; open it once as the role that owns its tables";
        return false;
    }
    return true;
}

std::shared_ptr<Engine> OpenServer(const std::string& uri, OpenMode mode, bool* created,
                                   std::string* error, KvStoreOpenRefusal* refusal) {
    *refusal = KvStoreOpenRefusal::Unusable;
    const std::string label = pg::ShownServerLocation(uri);
    const pg::PooledLocation split = pg::SplitPooling(uri);
    if (!split.problem.empty()) {
        *error = "cannot read the store's URI " + label + ": " + split.problem;
        return nullptr;
    }
    std::string unreadable;
    pg::ParsedOptions location = pg::ParseLocation(split.libpqLocation, &unreadable);
    if (!location) {
        *error = "cannot read the store's URI " + label + ": " + unreadable +
                 "; write it as postgresql://USER@HOST:PORT/DATABASE?PARAMETER=VALUE";
        return nullptr;
    }
    const pg::ConnectOptions options(location.get(), split.pooling);
    const int failoverWait = pg::FailoverWaitSeconds(location.get());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(failoverWait);
    for (;;) {
        const auto left =
            std::chrono::ceil<std::chrono::seconds>(deadline - std::chrono::steady_clock::now());
        pg::Connection connection =
            ConnectWithinWait(options, std::max(0, static_cast<int>(left.count())));
        if (!connection) {
            *error = "cannot connect to the store server " + label + ": out of memory";
            return nullptr;
        }
        if (PQstatus(connection.get()) != CONNECTION_OK) {
            *error = ConnectFailure(connection.get(), label, location.get(), failoverWait);
            return nullptr;
        }
        pg::Session session(std::move(connection), split.pooling, mode == OpenMode::ReadOnly,
                            BusyTimeout());
        StoreFacts facts;
        if (PrepareSchema(session, label, mode, created, error, refusal, &facts)) {
            *refusal = KvStoreOpenRefusal::None;
            return std::make_shared<ServerEngine>(std::move(session), label, std::move(location),
                                                  std::move(facts));
        }
        // A server that went away while the store was being checked (a cluster's primary
        // stopped) is given up for the next writable host within the wait; a store being
        // made is not made twice.
        if (session.connected() || mode == OpenMode::New ||
            std::chrono::steady_clock::now() >= deadline) {
            *error = pg::FilteredLibpqText(*error, location.get());
            return nullptr;
        }
        *refusal = KvStoreOpenRefusal::Unusable;
    }
}

} // namespace

} // namespace kvstore

// The module's export that opens a store on a PostgreSQL server into `engine`; no
// password is ever in the reason of a failed open.
extern "C" __attribute__((visibility("default"))) void
tolvex_open_server_store(const std::string& uri, kvstore::OpenMode mode,
                         std::shared_ptr<kvstore::Engine>* engine, bool* created,
                         std::string* error, KvStoreOpenRefusal* refusal) {
    *created = false;
    *engine = kvstore::OpenServer(uri, mode, created, error, refusal);
}
static_assert(std::is_same_v<decltype(&tolvex_open_server_store), kvstore::OpenServerEngine>);

// The module's export that shows a server location without its password.
extern "C" __attribute__((visibility("default"))) void
tolvex_show_server_location(const std::string& location, std::string* shown) {
    *shown = kvstore::pg::ShownServerLocation(location);
}
static_assert(std::is_same_v<decltype(&tolvex_show_server_location), kvstore::ShowServerLocation>);
