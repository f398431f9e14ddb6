// SPDX-License-Identifier: MIT
// Filling an empty store with many objects at once: parent chains with attributes on
// their roots, written in one transaction by a few set-based statements, for stores of
// a million objects and more.
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "host/store/sqlite/kv_store_db.h"
#include <tolvex/host/store/kv_store.h>

namespace {

using kvstore::Database;

// Objects written per statement: small enough that progress moves every second or so
// (at depth 1 a batch is 44 rows per object), large enough that the statements' own
// cost does not count.
constexpr unsigned long long BatchSize = 8192;
// The page cache the generation works with: 256 MiB (a negative cache_size counts KiB).
constexpr const char* GenerationCacheSize = "-262144";
// More objects than this would overflow the ids.
constexpr unsigned long long MaxObjects = 1ULL << 48;

struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using OwnedStatement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

OwnedStatement Prepare(Database& store, const std::string& sql, std::string* error) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(store.handle(), sql.c_str(), static_cast<int>(sql.size()), &statement,
                           nullptr) != SQLITE_OK) {
        *error = store.LastError();
        sqlite3_finalize(statement);
        return nullptr;
    }
    return OwnedStatement(statement);
}

// One batch of objects, numbered from 0: ids ?3 + i, chain i / ?6 + 1, place in the
// chain i % ?6 + 1, the parent the object before it unless it starts a chain.
constexpr const char* InsertObjectsSql =
    "WITH RECURSIVE k (i) AS (SELECT ?1 UNION ALL SELECT i + 1 FROM k WHERE i + 1 < ?2)"
    " INSERT INTO objects (id, user_instance, name, scope, parent_id)"
    " SELECT ?3 + i, ?4, ?5 || (i / ?6 + 1) || '-' || (i % ?6 + 1), ?7,"
    "  CASE WHEN i % ?6 = 0 THEN NULL ELSE ?3 + i - 1 END FROM k";

// Every root of a batch (?1 the first, ?2 the end, ?3 the depth, ?4 the id of object 0)
// times every attribute, bound from ?5 on as (name, kind, number, units, text). The
// join runs roots outside and attributes inside, and the attributes come in name order,
// so that the rows arrive in the order of the table's key; the attributes are made once
// per statement (MATERIALIZED), not once per root.
std::string InsertRootAttributesSql(std::size_t attributeCount) {
    std::string sql = "WITH RECURSIVE k (i) AS (SELECT ?1 UNION ALL SELECT i + ?3 FROM k"
                      " WHERE i + ?3 < ?2),"
                      " a (name, kind, number, units, text) AS MATERIALIZED (VALUES ";
    int parameter = 5;
    for (std::size_t index = 0; index < attributeCount; ++index) {
        sql += index == 0 ? "(" : ", (";
        for (int field = 0; field < 5; ++field) {
            sql += field == 0 ? "?" : ", ?";
            sql += std::to_string(parameter++);
        }
        sql += ")";
    }
    sql += ") INSERT INTO attributes (object_id, name, kind, number, units, text)"
           " SELECT ?4 + k.i, a.name, a.kind, a.number, a.units, a.text"
           " FROM k CROSS JOIN a";
    return sql;
}

bool CheckPlan(const KvGenerateChainsPlan& plan, std::string* reason) {
    if (plan.objectCount == 0) {
        *reason = "no objects to make";
        return false;
    }
    if (plan.objectCount > MaxObjects) {
        *reason = "too many objects (at most " + std::to_string(MaxObjects) + ")";
        return false;
    }
    if (plan.depth == 0) {
        *reason = "a chain needs a depth of at least 1";
        return false;
    }
    std::set<std::string> names;
    for (const KvGeneratedAttribute& attribute : plan.rootAttributes) {
        if (attribute.name.empty()) {
            *reason = "an attribute needs a name";
            return false;
        }
        if (attribute.isNumber && !std::isfinite(attribute.number)) {
            *reason = "the number of " + attribute.name + " is not finite";
            return false;
        }
        if (!names.insert(attribute.name).second) {
            *reason = "the attribute " + attribute.name + " is given twice";
            return false;
        }
    }
    return true;
}

// The id the first generated object takes: above every id the store has handed out.
bool FirstFreeId(Database& store, std::int64_t* id, std::string* reason) {
    OwnedStatement query = Prepare(store,
                                   "SELECT max(coalesce((SELECT max(id) FROM objects), 0),"
                                   " coalesce((SELECT max(seq) FROM sqlite_sequence"
                                   " WHERE name = 'objects'), 0)) + 1",
                                   reason);
    if (!query) {
        return false;
    }
    if (sqlite3_step(query.get()) != SQLITE_ROW) {
        *reason = store.LastError();
        return false;
    }
    *id = sqlite3_column_int64(query.get(), 0);
    return true;
}

// A setting of the connection (a pragma) that the generation changes for its own run and
// puts back when it ends. The names and values are this file's own constants.
class ScopedPragma {
public:
    ScopedPragma(Database& store, const char* name, const char* value)
        : store_(store), name_(name) {
        previous_ = Read();
        if (previous_) {
            Write(value);
        }
    }
    ~ScopedPragma() {
        if (previous_) {
            Write(previous_->c_str());
        }
    }
    ScopedPragma(const ScopedPragma&) = delete;
    ScopedPragma& operator=(const ScopedPragma&) = delete;

private:
    std::optional<std::string> Read() {
        std::string ignored;
        OwnedStatement query = Prepare(store_, "PRAGMA " + name_, &ignored);
        if (!query || sqlite3_step(query.get()) != SQLITE_ROW) {
            return std::nullopt;
        }
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(query.get(), 0));
        return std::string(text != nullptr ? text : "");
    }

    void Write(const char* value) {
        std::string ignored;
        OwnedStatement update = Prepare(store_, "PRAGMA " + name_ + " = " + value, &ignored);
        if (update) {
            while (sqlite3_step(update.get()) == SQLITE_ROW) {
            }
        }
    }

    Database& store_;
    std::string name_;
    std::optional<std::string> previous_;
};

class ChainWriter {
public:
    ChainWriter(Database& store, const KvGenerateChainsPlan& plan, std::int64_t firstId)
        : store_(store), plan_(plan), firstId_(firstId) {
        for (const KvGeneratedAttribute& attribute : plan.rootAttributes) {
            attributes_.push_back(&attribute);
        }
        std::sort(attributes_.begin(), attributes_.end(),
                  [](const KvGeneratedAttribute* a, const KvGeneratedAttribute* b) {
                      return a->name < b->name;
                  });
    }

    bool Prepare(std::string* reason) {
        objects_ = ::Prepare(store_, InsertObjectsSql, reason);
        if (!objects_) {
            return false;
        }
        if (attributes_.empty()) {
            return true;
        }
        rootAttributes_ = ::Prepare(store_, InsertRootAttributesSql(attributes_.size()), reason);
        return rootAttributes_ != nullptr;
    }

    // Writes objects [begin, end) and the attributes of the roots among them.
    bool WriteBatch(unsigned long long begin, unsigned long long end, std::string* reason) {
        if (!WriteObjects(begin, end)) {
            *reason = store_.LastError();
            return false;
        }
        if (!WriteRootAttributes(begin, end)) {
            *reason = store_.LastError();
            return false;
        }
        return true;
    }

private:
    static std::int64_t Signed(unsigned long long value) {
        return static_cast<std::int64_t>(value);
    }

    bool WriteObjects(unsigned long long begin, unsigned long long end) {
        kvstore::Statement insert(objects_.get());
        insert.Bind(1, Signed(begin));
        insert.Bind(2, Signed(end));
        insert.Bind(3, firstId_);
        insert.Bind(4, static_cast<std::int64_t>(plan_.userInstance));
        insert.Bind(5, std::string_view(plan_.namePrefix));
        insert.Bind(6, Signed(plan_.depth));
        insert.Bind(7, std::string_view(plan_.scope));
        return insert.Step() == SQLITE_DONE;
    }

    bool WriteRootAttributes(unsigned long long begin, unsigned long long end) {
        if (!rootAttributes_) {
            return true;
        }
        const unsigned long long firstRoot = (begin + plan_.depth - 1) / plan_.depth * plan_.depth;
        if (firstRoot >= end) {
            return true; // no chain starts in this batch
        }
        kvstore::Statement insert(rootAttributes_.get());
        insert.Bind(1, Signed(firstRoot));
        insert.Bind(2, Signed(end));
        insert.Bind(3, Signed(plan_.depth));
        insert.Bind(4, firstId_);
        int parameter = 5;
        for (const KvGeneratedAttribute* attribute : attributes_) {
            insert.Bind(parameter++, std::string_view(attribute->name));
            if (attribute->isNumber) {
                insert.Bind(parameter++, std::string_view("number"));
                insert.Bind(parameter++, attribute->number);
                insert.Bind(parameter++, std::string_view(attribute->units));
                insert.BindNull(parameter++);
            } else {
                insert.Bind(parameter++, std::string_view("text"));
                insert.BindNull(parameter++);
                insert.Bind(parameter++, std::string_view());
                insert.Bind(parameter++, std::string_view(attribute->text));
            }
        }
        return insert.Step() == SQLITE_DONE;
    }

    Database& store_;
    const KvGenerateChainsPlan& plan_;
    const std::int64_t firstId_;
    std::vector<const KvGeneratedAttribute*> attributes_;
    OwnedStatement objects_;
    OwnedStatement rootAttributes_;
};

} // namespace

namespace kvstore {

bool CheckGeneratePlan(const KvGenerateChainsPlan& plan, std::string* reason) {
    return CheckPlan(plan, reason);
}

bool GenerateFileChains(Database& storeFile, const KvGenerateChainsPlan& plan,
                        KvGenerateProgress progress, void* progressContext, std::string* error) {
    const auto fail = [error](const std::string& reason) {
        *error = reason;
        return false;
    };
    Database* const store = &storeFile;
    std::string reason;
    if (!CheckPlan(plan, &reason)) {
        return fail(reason);
    }

    // Set for the run only, before the transaction starts (SQLite ignores them inside
    // one): a page cache that holds the name index while it grows, and no check of each
    // row's references and kind, which hold by construction.
    //
    // A store in use by others keeps the write-ahead log: a connection that switches away
    // from it keeps pages cached from before the switch that another process's commits
    // have since changed, and would write over them. A new store no one else has open
    // fills under a rollback journal, which undoes a killed fill just as well (the empty
    // store is all it keeps) and lets every page be written once; the log comes back when
    // the fill ends. Should another process have opened the new file meanwhile, SQLite
    // refuses the switch and the fill stays in the log.
    const ScopedPragma cache(*store, "cache_size", GenerationCacheSize);
    const ScopedPragma references(*store, "foreign_keys", "OFF");
    const ScopedPragma kinds(*store, "ignore_check_constraints", "ON");
    std::optional<ScopedPragma> journal;
    if (plan.storeIsNew) {
        journal.emplace(*store, "journal_mode", "DELETE");
    }
    kvstore::WriteTransaction transaction(*store);
    if (!transaction.Begin(&reason)) {
        return fail("could not save to " + store->path() + ": " + reason);
    }
    bool empty = false;
    if (!KvStore_IsEmpty(&empty, &reason)) {
        return fail(reason);
    }
    if (!empty) {
        return fail(store->path() + " holds objects already");
    }
    std::int64_t firstId = 0;
    if (!FirstFreeId(*store, &firstId, &reason)) {
        return fail("cannot read " + store->path() + ": " + reason);
    }
    if (firstId >
        std::numeric_limits<std::int64_t>::max() - static_cast<std::int64_t>(MaxObjects)) {
        return fail(store->path() + " has no ids left for so many objects");
    }

    ChainWriter writer(*store, plan, firstId);
    if (!writer.Prepare(&reason)) {
        return fail("could not save to " + store->path() + ": " + reason);
    }
    for (unsigned long long begin = 0; begin < plan.objectCount; begin += BatchSize) {
        const unsigned long long end = std::min(plan.objectCount, begin + BatchSize);
        if (!writer.WriteBatch(begin, end, &reason)) {
            return fail("could not save to " + store->path() + ": " + reason);
        }
        if (progress != nullptr) {
            progress(end, plan.objectCount, progressContext);
        }
    }
    if (!transaction.Commit(&reason)) {
        return fail("could not save to " + store->path() + ": " + reason);
    }
    return true;
}

} // namespace kvstore
