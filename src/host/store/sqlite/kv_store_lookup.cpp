// SPDX-License-Identifier: MIT
// Looking objects and their chains up, reading stored values, and reporting refusals.
#include <sqlite3.h>

#include <algorithm>
#include <unordered_set>

#include "host/store/kv_store_held.h"
#include "host/store/kv_store_text.h"
#include "host/store/sqlite/kv_store_db.h"
#include <tolvex/host/store/kv_store.h>

namespace kvstore {

Lookup FindObject(Database& database, unsigned long userInstance, std::string_view name,
                  std::string_view scope, std::int64_t* id, std::string* error,
                  std::int64_t* parent, std::int64_t* revision, std::string* head) {
    Statement find(database, Query::FindObject);
    find.Bind(1, static_cast<std::int64_t>(userInstance));
    // The key's texts outlive the statement, which is done when this function returns.
    find.BindKept(2, name);
    find.BindKept(3, scope);
    const int rc = find.Step();
    if (rc == SQLITE_DONE) {
        return Lookup::Missing;
    }
    if (rc != SQLITE_ROW) {
        *error = database.LastError();
        return Lookup::Failed;
    }
    *id = find.Int(0);
    if (parent != nullptr) {
        *parent = find.Int(1);
    }
    if (revision != nullptr) {
        *revision = find.Int(2);
    }
    if (head != nullptr) {
        *head = find.View(3);
    }
    return Lookup::Found;
}

namespace {

// Adds the attributes of the object `id`, `depth` steps up the chain, to `held`.
bool ReadAttributesOf(Database& database, std::int64_t id, std::size_t depth,
                      HeldAttributes* held) {
    Statement read(database, Query::ObjectAttributes);
    read.Bind(1, id);
    int rc = SQLITE_ROW;
    while ((rc = read.Step()) == SQLITE_ROW) {
        const bool isNumber = read.Holds(1, "number");
        held->Add(depth, read.View(0), isNumber, isNumber ? read.Real(2) : 0.0,
                  isNumber ? read.View(3) : std::string_view(),
                  isNumber ? std::string_view() : read.View(4));
    }
    return rc == SQLITE_DONE;
}

} // namespace

bool LinkOf(Database& database, std::int64_t id, bool* stored, std::int64_t* parent,
            std::int64_t* revision, std::string* head) {
    Statement find(database, Query::ParentOf);
    find.Bind(1, id);
    const int rc = find.Step();
    *stored = rc == SQLITE_ROW;
    if (rc == SQLITE_DONE) {
        return true;
    }
    if (rc != SQLITE_ROW) {
        return false;
    }
    *parent = find.Int(0);
    *revision = find.Int(1);
    if (head != nullptr) {
        *head = find.View(2);
    }
    return true;
}

bool ReadHeldChain(Database& database, const ObjectLink& first, std::int64_t parent,
                   LoadedChain* read, std::string* error) {
    read->held.Clear();
    read->links.clear();
    std::int64_t id = first.id;
    std::int64_t revision = first.revision;
    for (std::size_t depth = 0; depth <= KvStore_MaxAncestors; ++depth) {
        // The chain so far, to end a loop where it comes back to an object already on it;
        // a chain is short, a scan is quicker than a set.
        const auto onChain = std::find_if(read->links.begin(), read->links.end(),
                                          [id](const ObjectLink& link) { return link.id == id; });
        if (onChain != read->links.end()) {
            break;
        }
        read->links.push_back(ObjectLink{id, {}, {}, revision});
        if (!ReadAttributesOf(database, id, depth, &read->held)) {
            *error = database.LastError();
            return false;
        }
        if (parent == 0 || depth == KvStore_MaxAncestors) {
            break;
        }
        id = parent;
        bool stored = false;
        if (!LinkOf(database, id, &stored, &parent, &revision)) {
            *error = database.LastError();
            return false;
        }
        if (!stored) {
            break; // the chain ends at a parent that is not stored
        }
    }
    return true;
}

Lookup FindChain(Database& database, unsigned long userInstance, std::string_view name,
                 std::string_view scope, std::vector<ObjectLink>* chain, std::string* error) {
    chain->clear();
    Statement walk(database, Query::ObjectChain);
    walk.Bind(1, static_cast<std::int64_t>(userInstance));
    walk.Bind(2, name);
    walk.Bind(3, scope);
    walk.Bind(4, static_cast<std::int64_t>(KvStore_MaxAncestors));
    std::unordered_set<std::int64_t> seen;
    int rc = SQLITE_ROW;
    while ((rc = walk.Step()) == SQLITE_ROW) {
        const std::int64_t id = walk.Int(1);
        if (!seen.insert(id).second) {
            break; // a loop: the chain has come back to an object already on it
        }
        chain->push_back(ObjectLink{id, walk.Text(2), walk.Text(3), walk.Int(4)});
    }
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        *error = database.LastError();
        chain->clear();
        return Lookup::Failed;
    }
    return chain->empty() ? Lookup::Missing : Lookup::Found;
}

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
