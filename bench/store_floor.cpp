// The floor's statements: one query for a load, one transaction for a save or a reset.
#include "store_floor.h"

#include <sqlite3.h>

#include "bench_stores.h"
#include "host/store/kv_store.h"

void StoreFloor::CloseConnection::operator()(sqlite3* db) const {
    sqlite3_close_v2(db);
}

void StoreFloor::Finalize::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

namespace {

// The chain up from the object, as the store walks it (nearest first, at most the walk's
// bound), joined with the names asked for; per name the row of the nearest object.
std::string NearestSql(std::size_t nameCount) {
    std::string sql = "WITH RECURSIVE chain (depth, id, parent) AS ("
                      " SELECT 0, id, parent_id FROM objects"
                      "  WHERE user_instance = 1 AND name = ?1 AND scope = ?2"
                      " UNION ALL SELECT chain.depth + 1, objects.id, objects.parent_id"
                      "  FROM chain JOIN objects ON objects.id = chain.parent"
                      "  WHERE chain.depth < " +
                      std::to_string(KvStore_MaxAncestors) +
                      ")"
                      " SELECT a.name, a.kind, a.number, a.units, a.text, min(chain.depth)"
                      " FROM chain JOIN attributes a ON a.object_id = chain.id"
                      " WHERE a.name IN (";
    for (std::size_t index = 0; index < nameCount; ++index) {
        sql += (index == 0 ? "?" : ", ?") + std::to_string(index + 3);
    }
    return sql + ") GROUP BY a.name";
}

} // namespace

StoreFloor::StoreFloor(const std::string& path, std::vector<std::string> names,
                       std::vector<std::string> deleted)
    : names_(std::move(names)), deleted_(std::move(deleted)) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    db_.reset(raw);
    if (rc != SQLITE_OK) {
        error_ = "cannot open " + path;
        return;
    }
    sqlite3_busy_timeout(db_.get(), KvStore_DefaultBusyTimeoutMs);
    sqlite3_exec(db_.get(), "PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL", nullptr,
                 nullptr, nullptr);
    nearest_ = Prepare(NearestSql(names_.size()));
    find_ = Prepare("SELECT id FROM objects WHERE user_instance = 1 AND name = ?1 AND scope = ?2");
    put_ = Prepare("INSERT OR REPLACE INTO attributes (object_id, name, kind, number, units, text)"
                   " VALUES (?1, ?2, 'text', NULL, '', ?3)");
    remove_ = Prepare("DELETE FROM attributes WHERE object_id = ?1 AND name = ?2");
    begin_ = Prepare("BEGIN IMMEDIATE");
    commit_ = Prepare("COMMIT");
    rollback_ = Prepare("ROLLBACK");
}

StoreFloor::~StoreFloor() = default;

StoreFloor::Prepared StoreFloor::Prepare(const std::string& sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v3(db_.get(), sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &statement,
                           nullptr) != SQLITE_OK) {
        error_ = sqlite3_errmsg(db_.get());
    }
    return Prepared(statement);
}

bool StoreFloor::Run(sqlite3_stmt* statement) {
    const int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    return rc == SQLITE_DONE;
}

bool StoreFloor::FindObject(const std::string& object, long long* id) {
    sqlite3_stmt* const find = find_.get();
    sqlite3_bind_text(find, 1, object.c_str(), -1, SQLITE_STATIC);
    sqlite3_bind_text(find, 2, BenchScope, -1, SQLITE_STATIC);
    const bool found = sqlite3_step(find) == SQLITE_ROW;
    *id = found ? sqlite3_column_int64(find, 0) : 0;
    sqlite3_reset(find);
    return found;
}

int StoreFloor::ReadNearest(const std::string& object) {
    sqlite3_stmt* const read = nearest_.get();
    sqlite3_bind_text(read, 1, object.c_str(), -1, SQLITE_STATIC);
    sqlite3_bind_text(read, 2, BenchScope, -1, SQLITE_STATIC);
    for (std::size_t index = 0; index < names_.size(); ++index) {
        sqlite3_bind_text(read, static_cast<int>(index + 3), names_[index].c_str(), -1,
                          SQLITE_STATIC);
    }
    int found = 0;
    while (sqlite3_step(read) == SQLITE_ROW) {
        // What a load takes from each row: the kind and the number or the text.
        const unsigned char* kind = sqlite3_column_text(read, 1);
        const double number = sqlite3_column_double(read, 2);
        const unsigned char* text = sqlite3_column_text(read, 4);
        found += kind != nullptr && (number == number || text != nullptr) ? 1 : 0;
    }
    sqlite3_reset(read);
    return found;
}

bool StoreFloor::Save(const std::string& object, const Values& values) {
    if (!Run(begin_.get())) {
        return false;
    }
    long long id = 0;
    bool saved = FindObject(object, &id);
    for (std::size_t index = 0; saved && index < values.size(); ++index) {
        sqlite3_stmt* const put = put_.get();
        sqlite3_bind_int64(put, 1, id);
        sqlite3_bind_text(put, 2, values[index].first.c_str(), -1, SQLITE_STATIC);
        sqlite3_bind_text(put, 3, values[index].second.c_str(), -1, SQLITE_STATIC);
        saved = Run(put);
    }
    if (!saved) {
        Run(rollback_.get());
        return false;
    }
    return Run(commit_.get());
}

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
    if (!reset) {
        Run(rollback_.get());
        return false;
    }
    return Run(commit_.get());
}
