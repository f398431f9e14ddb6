// SPDX-License-Identifier: MIT
// The floor's statements: the load's reads in the ways tried (a walk by key in one read
// transaction, one recursive query, one query over a chain resolved beforehand), and one
// transaction for a save or a reset.
#include "store_floor.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bench_stores.h"
#include <tolvex/host/store/kv_store.h>

void StoreFloor::CloseConnection::operator()(sqlite3* db) const {
    // The v2 close accepts a connection that still has open statements and puts off the real close
    // until the last of them is finalized.
    sqlite3_close_v2(db);
}

void StoreFloor::Finalize::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

namespace {

// The chain up from the object, as the store walks it (nearest first, at most the walk's
// bound), joined with the names asked for; per name the row of the nearest object.
std::string NearestSql(std::size_t nameCount) {
    // ?1 is the object's name and ?2 the scope, so the names asked for start at ?3. The depth
    // condition lets the chain reach KvStore_MaxAncestors steps above the object, and it also ends
    // the recursion if parents form a loop, which UNION ALL alone would not.
    std::string sql = "WITH RECURSIVE chain (depth, id, parent) AS ("
                      " SELECT 0, id, parent_id FROM objects"
                      "  WHERE user_instance = 1 AND name = ?1 AND scope = ?2"
                      " UNION ALL SELECT chain.depth + 1, objects.id, objects.parent_id"
                      "  FROM chain JOIN objects ON objects.id = chain.parent"
                      "  WHERE chain.depth < " +
                      std::to_string(KvStore_MaxAncestors) +
                      ")"
                      " SELECT a.name, a.kind, a.number, a.text, min(chain.depth)"
                      " FROM chain JOIN attributes a ON a.object_id = chain.id"
                      " WHERE a.name IN (";
    for (std::size_t index = 0; index < nameCount; ++index) {
        // Two names give "?3, ?4"; RecursiveQuery binds with the same offset of 3.
        sql += (index == 0 ? "?" : ", ?") + std::to_string(index + 3);
    }
    // With a single min() in a grouped query, SQLite takes the plain columns from the row that
    // holds the minimum. So kind, number and text come from the nearest object; a second aggregate
    // would end that guarantee.
    return sql + ") GROUP BY a.name";
}

} // namespace

// Everything a read or write needs is prepared once here, so that the calls themselves only bind
// and step. After a failed open the statements stay null, so Error() has to be checked before any
// other call.
StoreFloor::StoreFloor(const std::string& path, std::vector<std::string> names,
                       std::vector<std::string> deleted)
    : names_(std::move(names)), deleted_(std::move(deleted)) {
    sqlite3* raw = nullptr;
    // Without the create flag a missing file is an error instead of a new, empty store.
    const int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    // SQLite usually hands out a connection even when the open fails, so it is owned before the
    // result is checked and gets closed either way.
    db_.reset(raw);
    if (rc != SQLITE_OK) {
        error_ = "cannot open " + path;
        return;
    }
    // Lets a statement wait for another connection's lock instead of failing at once as busy.
    sqlite3_busy_timeout(db_.get(), KvStore_DefaultBusyTimeoutMs);
    // The journal mode stays in the file, but the synchronous setting belongs to this connection
    // and has to be set on every open. With a write-ahead log, FULL syncs the log at each commit.
    sqlite3_exec(db_.get(), "PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL", nullptr,
                 nullptr, nullptr);
    // The text has one parameter per name, so names_ must not change size after this.
    nearest_ = Prepare(NearestSql(names_.size()));
    findWithParent_ = Prepare("SELECT id, parent_id FROM objects"
                              " WHERE user_instance = 1 AND name = ?1 AND scope = ?2");
    parentOf_ = Prepare("SELECT parent_id FROM objects WHERE id = ?1");
    attributesOf_ = Prepare("SELECT name, kind, number, text FROM attributes WHERE object_id = ?1");
    // A deferred begin takes no lock; the first read after it fixes the snapshot that the later
    // reads share.
    beginRead_ = Prepare("BEGIN DEFERRED");
    // These four lists run parallel to names_; Take and ShownText index them by the name's
    // position.
    depths_.assign(names_.size(), NotTaken);
    numbers_.assign(names_.size(), 0.0);
    texts_.assign(names_.size(), std::string());
    isNumber_.assign(names_.size(), false);
    find_ = Prepare("SELECT id FROM objects WHERE user_instance = 1 AND name = ?1 AND scope = ?2");
    put_ = Prepare("INSERT OR REPLACE INTO attributes (object_id, name, kind, number, units, text)"
                   " VALUES (?1, ?2, 'text', NULL, '', ?3)");
    remove_ = Prepare("DELETE FROM attributes WHERE object_id = ?1 AND name = ?2");
    // Takes the write lock at the start, so any wait for another writer happens here and not
    // halfway through, when a read has to turn into a write.
    begin_ = Prepare("BEGIN IMMEDIATE");
    commit_ = Prepare("COMMIT");
    rollback_ = Prepare("ROLLBACK");
    // Kept as a member because Record binds pointers into these strings. The empty text becomes
    // the after_text of a removed name.
    for (const std::string& name : deleted_) {
        deletedValues_.emplace_back(name, std::string());
    }
    // The floor's records take revisions below zero, so that they never meet the store's
    // own (which count up from the object's revision); their hashes are not real ones.
    record_ = PrepareIfPossible(
        "INSERT INTO changes (object_id, revision, kind, what, time_ms, who, program, version,"
        " previous_hash, hash) SELECT ?1, coalesce(min(revision), 0) - 1, 'pressure', 'save',"
        " 0, 'floor@bench', 'tolvex_bench', '1', '', '' FROM changes WHERE object_id = ?1");
    recordValue_ = PrepareIfPossible(
        "INSERT INTO change_attributes (change_id, name, before_kind, before_units, before_text,"
        " after_kind, after_units, after_text) VALUES (last_insert_rowid(), ?1, 'text', '', '',"
        " 'text', '', ?2)");
}

// Leaves error_ alone on failure; the null result is what tells Record that there is nothing to
// write.
StoreFloor::Prepared StoreFloor::PrepareIfPossible(const std::string& sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v3(db_.get(), sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &statement,
                           nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement);
        return nullptr;
    }
    return Prepared(statement);
}

// Has to run inside the caller's transaction, so that the record is committed or rolled back with
// the values. For an object with no change rows the first record gets revision 0 - 1 = -1 and the
// next one -2.
bool StoreFloor::Record(long long id, const Values& values, std::size_t changed) {
    if (!record_ || !recordValue_) {
        return true;
    }
    sqlite3_bind_int64(record_.get(), 1, id);
    if (!Run(record_.get())) {
        return false;
    }
    // Takes values from the front of the list. The bound keeps a save of one value from reading
    // past the end when two are announced.
    for (std::size_t index = 0; index < std::min(changed, values.size()); ++index) {
        sqlite3_stmt* const value = recordValue_.get();
        // SQLITE_STATIC makes SQLite keep the pointer instead of copying the text, so the strings
        // have to live and stay unchanged until the step is done. The same holds for the other
        // text bindings here.
        sqlite3_bind_text(value, 1, values[index].first.c_str(), -1, SQLITE_STATIC);
        sqlite3_bind_text(value, 2, values[index].second.c_str(), -1, SQLITE_STATIC);
        if (!Run(value)) {
            return false;
        }
    }
    return true;
}

StoreFloor::~StoreFloor() = default;

// A failure gives a null statement and puts its message in error_, replacing an earlier one.
// InResolvedChain and PutAll also prepare on first use, so Error() can change after construction.
// The persistent flag tells SQLite that the statement will be kept and reused.
StoreFloor::Prepared StoreFloor::Prepare(const std::string& sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v3(db_.get(), sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &statement,
                           nullptr) != SQLITE_OK) {
        error_ = sqlite3_errmsg(db_.get());
    }
    return Prepared(statement);
}

// For statements that give no rows: only SQLITE_DONE counts as success, so a returned row would
// read as failure. The reset follows in both cases, since a statement has to be reset before it
// can be bound again.
bool StoreFloor::Run(sqlite3_stmt* statement) {
    const int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    return rc == SQLITE_DONE;
}

// Sets the id to 0 when the object is missing; the caller must go by the result.
bool StoreFloor::FindObject(const std::string& object, long long* id) {
    sqlite3_stmt* const find = find_.get();
    sqlite3_bind_text(find, 1, object.c_str(), -1, SQLITE_STATIC);
    sqlite3_bind_text(find, 2, BenchScope, -1, SQLITE_STATIC);
    const bool found = sqlite3_step(find) == SQLITE_ROW;
    *id = found ? sqlite3_column_int64(find, 0) : 0;
    // Comes after the id is read, because a reset ends the row and its column values.
    sqlite3_reset(find);
    return found;
}

const char* StoreFloor::ReadName(Read read) {
    switch (read) {
    case Read::WalkByKey:
        return "walk by key";
    case Read::RecursiveQuery:
        return "recursive query";
    case Read::InResolvedChain:
        return "IN resolved chain";
    }
    return "";
}

// Clearing the depths is enough: ShownText looks at the depth first, so old numbers and texts are
// not shown, and the texts keep their memory for the next read.
void StoreFloor::ForgetTaken() {
    std::fill(depths_.begin(), depths_.end(), NotTaken);
}

// Because only the first value for a name gives 1, the sum over all rows is the number of
// different names found. A name first taken at depth 2 and then met at depth 1 is replaced but
// adds 0. The search stops at the first match, so a name listed twice in names_ fills only its
// first place.
int StoreFloor::Take(sqlite3_stmt* row, int column, std::size_t depth) {
    // The bytes as stored (a blob does not copy them to add a terminator).
    const auto* name = static_cast<const char*>(sqlite3_column_blob(row, column));
    // Asked for after the blob, because fetching the value may convert it and change its length.
    const auto size = static_cast<std::size_t>(sqlite3_column_bytes(row, column));
    for (std::size_t index = 0; index < names_.size(); ++index) {
        const std::string& asked = names_[index];
        // Sizes are compared first, so a name that only begins like another does not match and
        // memcmp stays within both.
        if (asked.size() != size || std::memcmp(asked.data(), name, size) != 0) {
            continue;
        }
        // NotTaken is the largest size_t, so a name without a value passes this test at whatever
        // depth the row has.
        if (depths_[index] <= depth) {
            return 0;
        }
        // Has to be noted before the depth is overwritten on the next line.
        const bool first = depths_[index] == NotTaken;
        depths_[index] = depth;
        const auto* kind = static_cast<const char*>(sqlite3_column_blob(row, column + 1));
        // The first letter decides: a kind starting with 'n' is read as a number; others, and a
        // null kind, are read as text.
        if (kind != nullptr && kind[0] == 'n') {
            numbers_[index] = sqlite3_column_double(row, column + 2);
            isNumber_[index] = true;
        } else {
            isNumber_[index] = false;
            const auto* text = static_cast<const char*>(sqlite3_column_blob(row, column + 3));
            // The length is passed because a blob has no terminator; a null text gives an empty
            // string of length 0.
            texts_[index].assign(text != nullptr ? text : "",
                                 static_cast<std::size_t>(sqlite3_column_bytes(row, column + 3)));
        }
        return first ? 1 : 0;
    }
    return 0;
}

// A text that is wholly a number is shown like a number: "30" gives "30.000000", while "PSIA"
// comes back unchanged. This makes values stored as text and as number comparable.
std::string StoreFloor::ShownText(std::size_t index) const {
    if (index >= names_.size() || depths_[index] == NotTaken) {
        return {};
    }
    double number = numbers_[index];
    const std::string& text = texts_[index];
    if (!isNumber_[index]) {
        if (text.empty()) {
            return text;
        }
        char* end = nullptr;
        number = std::strtod(text.c_str(), &end);
        // The first test means nothing was parsed, the second that something follows the number:
        // "12 psi" stays as it is instead of becoming 12.000000.
        if (end == text.c_str() || *end != '\0') {
            return text;
        }
    }
    char shown[64];
    std::snprintf(shown, sizeof shown, "%f", number);
    return shown;
}

// Clears what the previous read took, so ShownText speaks only of the latest read, including when
// that read finds nothing.
int StoreFloor::ReadNearest(Read read, const std::string& object) {
    ForgetTaken();
    switch (read) {
    case Read::WalkByKey:
        return WalkByKey(object);
    case Read::RecursiveQuery:
        return RecursiveQuery(object);
    case Read::InResolvedChain:
        return InResolvedChain(object);
    }
    return 0;
}

// Callers set both outputs to 0 beforehand, which is how a missing object shows. A null parent_id
// also reads as 0.
void StoreFloor::FindWithParent(const std::string& object, long long* id, long long* parent) {
    sqlite3_stmt* const find = findWithParent_.get();
    sqlite3_bind_text(find, 1, object.c_str(), -1, SQLITE_STATIC);
    sqlite3_bind_text(find, 2, BenchScope, -1, SQLITE_STATIC);
    if (sqlite3_step(find) == SQLITE_ROW) {
        *id = sqlite3_column_int64(find, 0);
        *parent = sqlite3_column_int64(find, 1);
    }
    sqlite3_reset(find);
}

// A null parent and a missing row both give 0, so one test for 0 ends the walk.
long long StoreFloor::ParentOf(long long id) {
    sqlite3_stmt* const parentOf = parentOf_.get();
    sqlite3_bind_int64(parentOf, 1, id);
    const long long parent =
        sqlite3_step(parentOf) == SQLITE_ROW ? sqlite3_column_int64(parentOf, 0) : 0;
    sqlite3_reset(parentOf);
    return parent;
}

// The transaction gives all the lookups one snapshot and spares each of them its own. A chain of
// three objects takes six: one for the object with its parent, three for attributes and two for
// further parents.
int StoreFloor::WalkByKey(const std::string& object) {
    if (!Run(beginRead_.get())) {
        return 0;
    }
    long long id = 0;
    long long parent = 0;
    FindWithParent(object, &id, &parent);
    int found = 0;
    sqlite3_stmt* const attributes = attributesOf_.get();
    // Depth 0 is the object itself, so at most KvStore_MaxAncestors + 1 objects are read, the same
    // reach as in NearestSql. A missing object has id 0 and skips the loop.
    for (std::size_t depth = 0; id != 0 && depth <= KvStore_MaxAncestors; ++depth) {
        sqlite3_bind_int64(attributes, 1, id);
        while (sqlite3_step(attributes) == SQLITE_ROW) {
            // Rows come nearest object first, so Take keeps the first value it meets for a name.
            found += Take(attributes, 0, depth);
        }
        sqlite3_reset(attributes);
        id = parent;
        if (id == 0) {
            break;
        }
        parent = ParentOf(id);
    }
    // Nothing was written, but the transaction must still end: SQLite refuses a BEGIN inside an
    // open one, and the next read or save would fail.
    Run(commit_.get());
    return found;
}

// Needs no transaction of its own, since a single SELECT already sees one snapshot.
int StoreFloor::RecursiveQuery(const std::string& object) {
    sqlite3_stmt* const read = nearest_.get();
    sqlite3_bind_text(read, 1, object.c_str(), -1, SQLITE_STATIC);
    sqlite3_bind_text(read, 2, BenchScope, -1, SQLITE_STATIC);
    for (std::size_t index = 0; index < names_.size(); ++index) {
        sqlite3_bind_text(read, static_cast<int>(index + 3), names_[index].c_str(), -1,
                          SQLITE_STATIC);
    }
    int found = 0;
    while (sqlite3_step(read) == SQLITE_ROW) {
        found += Take(read, 0, 0); // one row per name, the nearest
    }
    sqlite3_reset(read);
    return found;
}

// The resolved chain is kept until a different object is asked for, so a parent changed in between
// is not noticed.
int StoreFloor::InResolvedChain(const std::string& object) {
    if (object != resolvedObject_) {
        // Resolved once per object, outside what is compared: the walk's own lookups.
        resolvedObject_ = object;
        resolvedChain_.clear();
        long long id = 0;
        long long parent = 0;
        FindWithParent(object, &id, &parent);
        // Checked before the id is added, so the list ends at KvStore_MaxAncestors + 1 ids, like
        // the walk.
        while (id != 0 && resolvedChain_.size() <= KvStore_MaxAncestors) {
            resolvedChain_.push_back(id);
            id = parent;
            parent = id != 0 ? ParentOf(id) : 0;
        }
        // The chain's length is the index: three objects use place 3, so the list needs at least
        // four places. It never shrinks, which keeps the statements for other lengths.
        inChain_.resize(std::max(inChain_.size(), resolvedChain_.size() + 1));
        Prepared& statement = inChain_[resolvedChain_.size()];
        // The text depends only on the chain's length and the number of names, so objects with
        // equally long chains share a statement. For a missing object the id list is empty, which
        // SQLite accepts and which matches no row.
        if (!statement) {
            std::string sql = "SELECT object_id, name, kind, number, text FROM attributes"
                              " WHERE object_id IN (";
            for (std::size_t index = 0; index < resolvedChain_.size(); ++index) {
                sql += (index == 0 ? "?" : ", ?") + std::to_string(index + 1);
            }
            sql += ") AND name IN (";
            for (std::size_t index = 0; index < names_.size(); ++index) {
                // Names are numbered after the ids: with three ids they start at ?4.
                sql +=
                    (index == 0 ? "?" : ", ?") + std::to_string(resolvedChain_.size() + index + 1);
            }
            statement = Prepare(sql + ")");
        }
    }
    sqlite3_stmt* const read = inChain_[resolvedChain_.size()].get();
    if (read == nullptr) {
        return 0;
    }
    // Bound on every call, because the statement may last have served another object with a chain
    // of the same length.
    for (std::size_t index = 0; index < resolvedChain_.size(); ++index) {
        sqlite3_bind_int64(read, static_cast<int>(index + 1), resolvedChain_[index]);
    }
    for (std::size_t index = 0; index < names_.size(); ++index) {
        sqlite3_bind_text(read, static_cast<int>(resolvedChain_.size() + index + 1),
                          names_[index].c_str(), -1, SQLITE_STATIC);
    }
    int found = 0;
    while (sqlite3_step(read) == SQLITE_ROW) {
        const long long id = sqlite3_column_int64(read, 0);
        // The place in the chain is the depth. The query has no order, so a farther object's row
        // can come first and Take has to compare depths.
        const auto at = std::find(resolvedChain_.begin(), resolvedChain_.end(), id);
        found += Take(read, 1, static_cast<std::size_t>(at - resolvedChain_.begin()));
    }
    sqlite3_reset(read);
    return found;
}

const char* StoreFloor::WriteName(Write write) {
    switch (write) {
    case Write::EachValue:
        return "each value";
    case Write::OneStatement:
        return "one statement";
    }
    return "";
}

// An empty list returns early, because VALUES without a row is not valid SQL.
bool StoreFloor::PutAll(long long id, const Values& values) {
    if (values.empty()) {
        return true;
    }
    putAll_.resize(std::max(putAll_.size(), values.size() + 1));
    // One statement per number of values, prepared the first time that number is saved.
    Prepared& statement = putAll_[values.size()];
    if (!statement) {
        std::string sql = "INSERT OR REPLACE INTO attributes (object_id, name, kind, number, units,"
                          " text) VALUES ";
        for (std::size_t index = 0; index < values.size(); ++index) {
            sql += index == 0 ? "(?, ?, 'text', NULL, '', ?)" : ", (?, ?, 'text', NULL, '', ?)";
        }
        statement = Prepare(sql);
    }
    sqlite3_stmt* const put = statement.get();
    if (put == nullptr) {
        return false;
    }
    for (std::size_t index = 0; index < values.size(); ++index) {
        // Each value uses three parameters, counted from 1: the value at index 2 has 7, 8 and 9.
        const int at = static_cast<int>(index) * 3;
        sqlite3_bind_int64(put, at + 1, id);
        sqlite3_bind_text(put, at + 2, values[index].first.c_str(), -1, SQLITE_STATIC);
        sqlite3_bind_text(put, at + 3, values[index].second.c_str(), -1, SQLITE_STATIC);
    }
    return Run(put);
}

// The flag `saved` carries the first failure through the remaining steps, which are then skipped.
// A missing object counts as a failure too.
bool StoreFloor::Save(Write write, const std::string& object, const Values& values) {
    if (!Run(begin_.get())) {
        return false;
    }
    long long id = 0;
    bool saved = FindObject(object, &id);
    if (saved && write == Write::OneStatement) {
        saved = PutAll(id, values);
    }
    for (std::size_t index = 0; saved && write == Write::EachValue && index < values.size();
         ++index) {
        sqlite3_stmt* const put = put_.get();
        sqlite3_bind_int64(put, 1, id);
        sqlite3_bind_text(put, 2, values[index].first.c_str(), -1, SQLITE_STATIC);
        sqlite3_bind_text(put, 3, values[index].second.c_str(), -1, SQLITE_STATIC);
        saved = Run(put);
    }
    // An edit of a limit changes two values: it and the neighbouring limit.
    constexpr std::size_t ChangedByAnEdit = 2;
    // Written before the commit, so the values and their record share one transaction and its one
    // commit.
    saved = saved && Record(id, values, ChangedByAnEdit);
    if (!saved) {
        // Without the rollback the connection would stay inside the transaction and the next BEGIN
        // would fail.
        Run(rollback_.get());
        return false;
    }
    return Run(commit_.get());
}

// Call it outside a transaction. Emptying the log beforehand keeps pages of earlier writes from
// being folded in during a later commit.
void StoreFloor::Checkpoint() {
    sqlite3_wal_checkpoint_v2(db_.get(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
}

// Runs the same steps as Save. Removing a name the object does not hold is no failure, as a DELETE
// that matches nothing also ends in SQLITE_DONE.
bool StoreFloor::Reset(const std::string& object) {
    if (!Run(begin_.get())) {
        return false;
    }
    long long id = 0;
    bool reset = FindObject(object, &id);
    for (std::size_t index = 0; reset && index < deleted_.size(); ++index) {
        sqlite3_stmt* const remove = remove_.get();
        sqlite3_bind_int64(remove, 1, id);
        sqlite3_bind_text(remove, 2, deleted_[index].c_str(), -1, SQLITE_STATIC);
        reset = Run(remove);
    }
    // Gives one row per name in the list, whether or not the object held a value for it.
    reset = reset && Record(id, deletedValues_, deletedValues_.size());
    if (!reset) {
        Run(rollback_.get());
        return false;
    }
    return Run(commit_.get());
}
