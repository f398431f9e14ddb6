// Looking objects and their chains up, reading stored values, and reporting refusals.
#include <sqlite3.h>

#include <unordered_set>

#include "host/store/kv_store.h"
#include "host/store/kv_store_db.h"
#include "host/store/kv_store_text.h"

namespace kvstore {

// Sets `id` only on Found and `error` only on Failed; Missing leaves both as they were, so callers
// must go by the returned value.
Lookup FindObject(Database& database, unsigned long userInstance, std::string_view name,
                  std::string_view scope, std::int64_t* id, std::string* error) {
    Statement find(database, Query::FindObject);
    find.Bind(1, static_cast<std::int64_t>(userInstance));
    find.Bind(2, name);
    find.Bind(3, scope);
    const int rc = find.Step();
    if (rc == SQLITE_DONE) {
        return Lookup::Missing;
    }
    if (rc != SQLITE_ROW) {
        *error = database.LastError();
        return Lookup::Failed;
    }
    *id = find.Int(0);
    return Lookup::Found;
}

Lookup FindChain(Database& database, unsigned long userInstance, std::string_view name,
                 std::string_view scope, std::vector<ObjectLink>* chain, std::string* error) {
    chain->clear();
    Statement walk(database, Query::ObjectChain);
    walk.Bind(1, static_cast<std::int64_t>(userInstance));
    walk.Bind(2, name);
    walk.Bind(3, scope);
    // The number of ancestors the query may walk is bounded by this parameter.
    walk.Bind(4, static_cast<std::int64_t>(KvStore_MaxAncestors));
    std::unordered_set<std::int64_t> seen;
    int rc = SQLITE_ROW;
    while ((rc = walk.Step()) == SQLITE_ROW) {
        const std::int64_t id = walk.Int(1);
        // insert() tells whether the id is new. With parents 7, 3, 7 the walk stops at the second
        // 7, leaving 7 and 3 in the chain.
        if (!seen.insert(id).second) {
            break; // a loop: the chain has come back to an object already on it
        }
        chain->push_back(ObjectLink{id, walk.Text(2), walk.Text(3), walk.Int(4)});
    }
    // After the loop, SQLITE_ROW means it stopped at a repeated object and SQLITE_DONE that the
    // rows ran out; both keep the chain. Any other code is a failed read, and the links gathered
    // so far are dropped.
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        *error = database.LastError();
        chain->clear();
        return Lookup::Failed;
    }
    return chain->empty() ? Lookup::Missing : Lookup::Found;
}

// Reads four columns in a row from `column`: kind, number, units, text. For column 2 these are 2
// to 5, and the fields of the other kind keep their defaults.
StoredValue ReadStoredValue(const Statement& statement, int column) {
    StoredValue value;
    value.isNumber = statement.Text(column) == "number";
    if (value.isNumber) {
        value.number = statement.Real(column + 1);
        value.units = statement.Text(column + 2);
    } else {
        value.text = statement.Text(column + 3);
    }
    return value;
}

} // namespace kvstore
