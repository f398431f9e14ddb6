// SPDX-License-Identifier: MIT
// The host's store API: opening and closing the process's store (a file or a server),
// adding objects, listing what an object sees, and the current project and scenario.
#include <tolvex/host/store/kv_store.h>

#include <map>
#include <memory>
#include <optional>

#include "host/store/kv_store_engine.h"
#include <tolvex/host/store/kv_store_location.h>

namespace {

using kvstore::Engine;

// The two meta entries are written together and read separately: KvStore_SetCurrentProjectScenario
// fills or clears both in one SetMeta call, and KvStore_GetCurrentProjectScenario decides from the
// project entry alone whether there is a selection.
constexpr const char* ProjectKey = "current project";
constexpr const char* ScenarioKey = "current scenario";

// A caller that passes null wants no reason. On success nothing is written here, so a text left
// from an earlier call stays in `*error`; callers go by the returned bool.
void SetError(std::string* error, const std::string& text) {
    if (error != nullptr) {
        *error = text;
    }
}

// Null becomes an empty string, because constructing a std::string from a null pointer is
// undefined. The API's optional C strings pass through here before they reach an engine.
std::string Text(const char* text) {
    return text != nullptr ? std::string(text) : std::string();
}

using kvstore::OpenMode;

// Shared by the four open calls, which differ in the mode and in which outputs they pass on. The
// outputs are written before the result is tested, so `created` and `refusal` are set on failure
// too.
bool OpenStore(const char* location, OpenMode mode, std::string* error, KvStoreOpenRefusal* refusal,
               bool* created = nullptr) {
    // The current store is let go before the new one is tried, so a failed open leaves the process
    // with no store, not with the previous one. An object that holds its own shared_ptr keeps the
    // old engine alive.
    KvStore_Close();
    const std::string where = Text(location);
    std::string reason;
    bool made = false;
    KvStoreOpenRefusal refused = KvStoreOpenRefusal::None;
    // The text of the location alone picks the engine. Both openers take the same arguments and
    // return null on refusal, so the code below needs no case for either kind.
    std::shared_ptr<Engine> store =
        KvStore_IsServerLocation(where)
            ? kvstore::OpenServerStore(where, mode, &made, &reason, &refused)
            : kvstore::OpenFileStore(where, mode, &made, &reason, &refused);
    if (created != nullptr) {
        *created = made;
    }
    if (refusal != nullptr) {
        *refusal = refused;
    }
    if (!store) {
        SetError(error, reason);
        return false;
    }
    kvstore::SetCurrentEngine(std::move(store));
    return true;
}

// The open store, or a reason why there is none.
std::shared_ptr<Engine> RequireStore(std::string* error) {
    // The returned shared_ptr is a reference of the caller's own: the engine stays alive until the
    // call ends, even if the current store is replaced meanwhile.
    std::shared_ptr<Engine> store = kvstore::CurrentEngine();
    if (!store) {
        SetError(error, "no store is open");
    }
    return store;
}

// "NAME@SCOPE (user N)", how messages name an object.
std::string ObjectLabel(const kvstore::ObjectKey& key) {
    return key.name + "@" + key.scope + " (user " + std::to_string(key.userInstance) + ")";
}

} // namespace

bool KvStore_Open(const char* path, std::string* error, KvStoreOpenRefusal* refusal) {
    return OpenStore(path, OpenMode::Existing, error, refusal);
}

bool KvStore_OpenReadOnly(const char* path, std::string* error, KvStoreOpenRefusal* refusal) {
    return OpenStore(path, OpenMode::ReadOnly, error, refusal);
}

bool KvStore_Create(const char* path, std::string* error) {
    // The null refusal drops the kind of place found; the caller gets the reason only as text.
    return OpenStore(path, OpenMode::New, error, nullptr);
}

bool KvStore_OpenOrCreate(const char* location, bool* created, std::string* error) {
    return OpenStore(location, OpenMode::ExistingOrNew, error, nullptr, created);
}

void KvStore_Close() {
    kvstore::SetCurrentEngine(nullptr);
}

unsigned long long KvStore_ServerRoundTrips() {
    return kvstore::ServerRoundTrips();
}

bool KvStore_IsOpen() {
    return kvstore::CurrentEngine() != nullptr;
}

int KvStore_FailoverWaitSeconds() {
    const std::shared_ptr<Engine> store = kvstore::CurrentEngine();
    // 0 stands both for no open store and for an engine that tries only once.
    return store ? store->FailoverWaitSeconds() : 0;
}

std::string KvStore_Path() {
    const std::shared_ptr<Engine> store = kvstore::CurrentEngine();
    return store ? store->Label() : std::string();
}

void KvStore_SetBusyTimeout(int milliseconds) {
    // Works with no store open: the value is kept for stores opened later and also handed to the
    // open one. A negative value is taken as 0.
    kvstore::SetBusyTimeout(milliseconds);
}

bool KvStore_IsEmpty(bool* empty, std::string* error) {
    const std::shared_ptr<Engine> store = RequireStore(error);
    if (!store) {
        return false;
    }
    // Engines get a local string, so they can write a reason without checking for null; SetError
    // then copies it only if the caller wants it.
    std::string reason;
    if (!store->IsEmpty(empty, &reason)) {
        SetError(error, reason);
        return false;
    }
    return true;
}

bool KvStore_ListObjectNames(std::vector<std::string>* names, std::string* error) {
    const std::shared_ptr<Engine> store = RequireStore(error);
    if (!store) {
        return false;
    }
    std::string reason;
    // Cleared after the check for an open store: without a store the caller's list is untouched,
    // while a read the engine refuses has already lost the old names.
    names->clear();
    if (!store->ListObjectNames(names, &reason)) {
        SetError(error, reason);
        return false;
    }
    return true;
}

bool KvStore_AddObject(unsigned long userInstance, const char* name, const char* scope,
                       const char* parentName, const char* parentScope, std::string* error) {
    const std::shared_ptr<Engine> store = RequireStore(error);
    if (!store) {
        return false;
    }
    const kvstore::ObjectKey key{userInstance, Text(name), Text(scope)};
    // Only the name is required here; a null or empty scope goes to the engine as an empty scope.
    if (key.name.empty()) {
        SetError(error, "an object needs a name");
        return false;
    }
    std::optional<kvstore::ObjectKey> parent;
    // A null parent name means no parent, and `parentScope` is then ignored. A parent is looked
    // for under the same user instance as the new object.
    if (parentName != nullptr) {
        parent = kvstore::ObjectKey{userInstance, Text(parentName), Text(parentScope)};
    }
    std::string reason;
    if (!store->AddObject(key, parent, &reason)) {
        SetError(error, reason);
        return false;
    }
    return true;
}

bool KvStore_ListSeenAttributes(unsigned long userInstance, const char* name, const char* scope,
                                std::vector<KvSeenAttribute>* attributes, std::string* error) {
    const std::shared_ptr<Engine> store = RequireStore(error);
    if (!store) {
        return false;
    }
    const kvstore::ObjectKey key{userInstance, Text(name), Text(scope)};
    std::string reason;
    kvstore::ChainRead read;
    const kvstore::Lookup found = store->ReadWhole(key, &read, &reason);
    if (found == kvstore::Lookup::Missing) {
        SetError(error, ObjectLabel(key) + " is not stored");
        return false;
    }
    if (found == kvstore::Lookup::Failed || !read.state) {
        SetError(error, "cannot read " + store->Label() + ": " + reason);
        return false;
    }

    // The nearest object holding a name wins; std::string orders by bytes, which is the
    // order promised.
    std::map<std::string, KvSeenAttribute> seen;
    // Depth of the row now kept in `seen` for each name, needed because KvSeenAttribute gets only
    // `inherited`, not the depth itself.
    std::map<std::string, std::size_t> depthOf;
    for (const kvstore::HeldRow& row : read.state->rows) {
        const auto known = depthOf.find(row.name);
        // Makes the result independent of the order of the rows. If "pressure" comes at depth 2,
        // then 0, then 1, the depth 0 row replaces the first (2 <= 0 is false) and the last is
        // skipped (0 <= 1). At equal depth the first row stays.
        if (known != depthOf.end() && known->second <= row.depth) {
            continue;
        }
        depthOf[row.name] = row.depth;
        KvSeenAttribute attribute;
        attribute.name = row.name;
        attribute.isNumber = row.value.isNumber;
        attribute.number = row.value.number;
        attribute.units = row.value.units;
        // Filled for numbers as well, in their shortest form, so a caller can print `text` without
        // looking at `isNumber`.
        attribute.text = kvstore::ValueText(row.value);
        attribute.inherited = row.depth > 0;
        // A row's depth is also its index in `links`, whose front is the object itself; this needs
        // every depth to be below the number of links.
        attribute.sourceName = read.links[row.depth].name;
        attribute.sourceScope = read.links[row.depth].scope;
        seen[row.name] = std::move(attribute);
    }
    // Reached only after a successful read, so a failure leaves the caller's list as it was.
    attributes->clear();
    attributes->reserve(seen.size());
    for (auto& [attributeName, attribute] : seen) {
        attributes->push_back(std::move(attribute));
    }
    return true;
}

bool KvStore_SetCurrentProjectScenario(const char* project, const char* scenario,
                                       std::string* error) {
    const std::shared_ptr<Engine> store = RequireStore(error);
    if (!store) {
        return false;
    }
    const std::string projectName = Text(project);
    std::vector<std::pair<std::string, std::optional<std::string>>> entries;
    if (projectName.empty()) {
        // An empty or null project clears the selection and `scenario` is ignored, so no scenario
        // stays behind without its project.
        entries = {{ProjectKey, std::nullopt}, {ScenarioKey, std::nullopt}};
    } else {
        entries = {{ProjectKey, projectName}, {ScenarioKey, Text(scenario)}};
    }
    std::string reason;
    if (!store->SetMeta(entries, &reason)) {
        SetError(error, reason);
        return false;
    }
    return true;
}

bool KvStore_GetCurrentProjectScenario(std::string* project, std::string* scenario) {
    // There is no error output here, so no open store and no current project both give false, with
    // the outputs untouched.
    const std::shared_ptr<Engine> store = kvstore::CurrentEngine();
    if (!store) {
        return false;
    }
    const std::optional<std::string> projectName = store->GetMeta(ProjectKey);
    // An entry that is absent and one that holds an empty text both count as no project.
    if (!projectName || projectName->empty()) {
        return false;
    }
    const std::optional<std::string> scenarioName = store->GetMeta(ScenarioKey);
    if (project != nullptr) {
        *project = *projectName;
    }
    // A missing scenario does not fail the call: the project is still reported, with an empty
    // scenario.
    if (scenario != nullptr) {
        *scenario = scenarioName.value_or(std::string());
    }
    return true;
}

bool KvStore_GenerateChains(const KvGenerateChainsPlan& plan, KvGenerateProgress progress,
                            void* progressContext, std::string* error) {
    const std::shared_ptr<Engine> store = RequireStore(error);
    if (!store) {
        return false;
    }
    std::string reason;
    // `progress` and its context go to the engine unchanged; nothing here calls or checks them.
    if (!store->GenerateChains(plan, progress, progressContext, &reason)) {
        SetError(error, reason);
        return false;
    }
    return true;
}
