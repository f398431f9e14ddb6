// The host's store API: opening and closing the process's store file, adding objects,
// listing what an object sees, and the current project and scenario.
#include "host/store/kv_store.h"

#include <sqlite3.h>

#include <map>
#include <memory>
#include <optional>

#include "host/store/kv_store_db.h"

namespace {

using kvstore::Database;

constexpr const char* ProjectKey = "current project";
constexpr const char* ScenarioKey = "current scenario";

void SetError(std::string* error, const std::string& text) {
    if (error != nullptr) {
        *error = text;
    }
}

std::string Text(const char* text) {
    return text != nullptr ? std::string(text) : std::string();
}

// "NAME@SCOPE (user N)", how messages name an object.
std::string ObjectLabel(unsigned long userInstance, const std::string& name,
                        const std::string& scope) {
    return name + "@" + scope + " (user " + std::to_string(userInstance) + ")";
}

bool OpenStore(const char* path, Database::Mode mode, std::string* error,
               KvStoreOpenRefusal* refusal) {
    KvStore_Close();
    std::string reason;
    std::shared_ptr<Database> store = Database::Open(Text(path), mode, &reason, refusal);
    if (!store) {
        SetError(error, reason);
        return false;
    }
    kvstore::SetCurrentStore(std::move(store));
    return true;
}

// The open store, or a reason why there is none.
std::shared_ptr<Database> RequireStore(std::string* error) {
    std::shared_ptr<Database> store = kvstore::CurrentStore();
    if (!store) {
        SetError(error, "no store is open");
    }
    return store;
}

std::optional<std::string> ReadMeta(Database& store, const char* key) {
    kvstore::Statement get(store, kvstore::Query::GetMeta);
    get.Bind(1, std::string_view(key));
    if (get.Step() != SQLITE_ROW) {
        return std::nullopt;
    }
    return get.Text(0);
}

bool WriteMeta(Database& store, const char* key, const std::string& value) {
    kvstore::Statement put(store, kvstore::Query::PutMeta);
    put.Bind(1, std::string_view(key));
    put.Bind(2, std::string_view(value));
    return put.Step() == SQLITE_DONE;
}

bool DeleteMeta(Database& store, const char* key) {
    kvstore::Statement remove(store, kvstore::Query::DeleteMeta);
    remove.Bind(1, std::string_view(key));
    return remove.Step() == SQLITE_DONE;
}

} // namespace

bool KvStore_Open(const char* path, std::string* error, KvStoreOpenRefusal* refusal) {
    return OpenStore(path, Database::Mode::ReadWrite, error, refusal);
}

bool KvStore_OpenReadOnly(const char* path, std::string* error, KvStoreOpenRefusal* refusal) {
    return OpenStore(path, Database::Mode::ReadOnly, error, refusal);
}

bool KvStore_Create(const char* path, std::string* error) {
    KvStore_Close();
    std::string reason;
    std::shared_ptr<Database> store = Database::Create(Text(path), &reason);
    if (!store) {
        SetError(error, reason);
        return false;
    }
    kvstore::SetCurrentStore(std::move(store));
    return true;
}

void KvStore_Close() {
    kvstore::SetCurrentStore(nullptr);
}

bool KvStore_IsOpen() {
    return kvstore::CurrentStore() != nullptr;
}

std::string KvStore_Path() {
    const std::shared_ptr<Database> store = kvstore::CurrentStore();
    return store ? store->path() : std::string();
}

void KvStore_SetBusyTimeout(int milliseconds) {
    kvstore::SetBusyTimeout(milliseconds);
}

bool KvStore_IsEmpty(bool* empty, std::string* error) {
    const std::shared_ptr<Database> store = RequireStore(error);
    if (!store) {
        return false;
    }
    kvstore::Statement count(*store, kvstore::Query::CountObjects);
    if (count.Step() != SQLITE_ROW) {
        SetError(error, "cannot read " + store->path() + ": " + store->LastError());
        return false;
    }
    *empty = count.Int(0) == 0;
    return true;
}

bool KvStore_AddObject(unsigned long userInstance, const char* name, const char* scope,
                       const char* parentName, const char* parentScope, std::string* error) {
    const std::shared_ptr<Database> store = RequireStore(error);
    if (!store) {
        return false;
    }
    const std::string objectName = Text(name);
    const std::string objectScope = Text(scope);
    if (objectName.empty()) {
        SetError(error, "an object needs a name");
        return false;
    }

    std::string reason;
    kvstore::WriteTransaction transaction(*store);
    if (!transaction.Begin(&reason)) {
        SetError(error, "could not save to " + store->path() + ": " + reason);
        return false;
    }
    std::int64_t existingId = 0;
    const kvstore::Lookup existing =
        kvstore::FindObject(*store, userInstance, objectName, objectScope, &existingId, &reason);
    if (existing == kvstore::Lookup::Failed) {
        SetError(error, "cannot read " + store->path() + ": " + reason);
        return false;
    }
    if (existing == kvstore::Lookup::Found) {
        SetError(error, ObjectLabel(userInstance, objectName, objectScope) + " exists already");
        return false;
    }

    std::optional<std::int64_t> parentId;
    if (parentName != nullptr) {
        const std::string parentScopeText = Text(parentScope);
        std::int64_t parent = 0;
        const kvstore::Lookup found = kvstore::FindObject(*store, userInstance, Text(parentName),
                                                          parentScopeText, &parent, &reason);
        if (found == kvstore::Lookup::Failed) {
            SetError(error, "cannot read " + store->path() + ": " + reason);
            return false;
        }
        if (found == kvstore::Lookup::Missing) {
            SetError(error, "the parent " +
                                ObjectLabel(userInstance, Text(parentName), parentScopeText) +
                                " is not stored");
            return false;
        }
        parentId = parent;
    }

    kvstore::Statement insert(*store, kvstore::Query::InsertObject);
    insert.Bind(1, static_cast<std::int64_t>(userInstance));
    insert.Bind(2, std::string_view(objectName));
    insert.Bind(3, std::string_view(objectScope));
    if (parentId) {
        insert.Bind(4, *parentId);
    } else {
        insert.BindNull(4);
    }
    if (insert.Step() != SQLITE_DONE || !transaction.Commit(&reason)) {
        if (reason.empty()) {
            reason = store->LastError();
        }
        SetError(error, "could not save to " + store->path() + ": " + reason);
        return false;
    }
    return true;
}

bool KvStore_ListSeenAttributes(unsigned long userInstance, const char* name, const char* scope,
                                std::vector<KvSeenAttribute>* attributes, std::string* error) {
    const std::shared_ptr<Database> store = RequireStore(error);
    if (!store) {
        return false;
    }
    // One read transaction, so that the chain and its attributes are one state of the
    // store even while another process commits.
    kvstore::ReadTransaction snapshot(*store);
    std::string reason;
    std::vector<kvstore::ObjectLink> chain;
    const kvstore::Lookup found =
        kvstore::FindChain(*store, userInstance, Text(name), Text(scope), &chain, &reason);
    if (found == kvstore::Lookup::Missing) {
        SetError(error, ObjectLabel(userInstance, Text(name), Text(scope)) + " is not stored");
        return false;
    }
    if (found == kvstore::Lookup::Failed) {
        SetError(error, "cannot read " + store->path() + ": " + reason);
        return false;
    }

    // std::string orders by bytes, which is the order promised.
    std::map<std::string, KvSeenAttribute> seen;
    for (std::size_t depth = 0; depth < chain.size(); ++depth) {
        kvstore::Statement list(*store, kvstore::Query::ObjectAttributes);
        list.Bind(1, chain[depth].id);
        int rc = SQLITE_ROW;
        while ((rc = list.Step()) == SQLITE_ROW) {
            std::string attributeName = list.Text(0);
            if (seen.count(attributeName) != 0) {
                continue; // a nearer object holds it
            }
            const kvstore::StoredValue value = kvstore::ReadStoredValue(list, 1);
            KvSeenAttribute attribute;
            attribute.name = attributeName;
            attribute.isNumber = value.isNumber;
            attribute.number = value.number;
            attribute.units = value.units;
            attribute.text = kvstore::ValueText(value);
            attribute.inherited = depth > 0;
            attribute.sourceName = chain[depth].name;
            attribute.sourceScope = chain[depth].scope;
            seen.emplace(std::move(attributeName), std::move(attribute));
        }
        if (rc != SQLITE_DONE) {
            SetError(error, "cannot read " + store->path() + ": " + store->LastError());
            return false;
        }
    }
    attributes->clear();
    attributes->reserve(seen.size());
    for (auto& [attributeName, attribute] : seen) {
        attributes->push_back(std::move(attribute));
    }
    return true;
}

bool KvStore_SetCurrentProjectScenario(const char* project, const char* scenario,
                                       std::string* error) {
    const std::shared_ptr<Database> store = RequireStore(error);
    if (!store) {
        return false;
    }
    const std::string projectName = Text(project);
    std::string reason;
    kvstore::WriteTransaction transaction(*store);
    if (!transaction.Begin(&reason)) {
        SetError(error, "could not save to " + store->path() + ": " + reason);
        return false;
    }
    const bool written = projectName.empty()
                             ? DeleteMeta(*store, ProjectKey) && DeleteMeta(*store, ScenarioKey)
                             : WriteMeta(*store, ProjectKey, projectName) &&
                                   WriteMeta(*store, ScenarioKey, Text(scenario));
    if (!written) {
        SetError(error, "could not save to " + store->path() + ": " + store->LastError());
        return false;
    }
    if (!transaction.Commit(&reason)) {
        SetError(error, "could not save to " + store->path() + ": " + reason);
        return false;
    }
    return true;
}

bool KvStore_GetCurrentProjectScenario(std::string* project, std::string* scenario) {
    const std::shared_ptr<Database> store = kvstore::CurrentStore();
    if (!store) {
        return false;
    }
    const std::optional<std::string> projectName = ReadMeta(*store, ProjectKey);
    if (!projectName || projectName->empty()) {
        return false;
    }
    const std::optional<std::string> scenarioName = ReadMeta(*store, ScenarioKey);
    if (project != nullptr) {
        *project = *projectName;
    }
    if (scenario != nullptr) {
        *scenario = scenarioName.value_or(std::string());
    }
    return true;
}
