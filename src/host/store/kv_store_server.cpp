// SPDX-License-Identifier: MIT
// Opening a store on a PostgreSQL server through the store engine's module, and the count
// of the statements sent to the server.
#include "host/store/kv_store_server.h"

#include "host/modules/module_loader.h"
#include <tolvex/host/store/kv_store_location.h>

namespace kvstore {
namespace {

unsigned long long g_roundTrips = 0;

constexpr const char* EngineName = "the PostgreSQL store engine";

} // namespace

void CountServerRoundTrip() {
    ++g_roundTrips;
}

unsigned long long ServerRoundTrips() {
    return g_roundTrips;
}

std::string ShownServerLocation(const std::string& location) {
    std::string problem;
    const auto show = LoadModuleFunction<ShowServerLocation>(
        ModuleExport{ServerEngineModule, ShowLocationFunction, EngineName}, problem);
    if (show == nullptr) {
        const std::size_t scheme = location.find("://");
        return location.substr(0, scheme == std::string::npos ? 0 : scheme + 3) + "***";
    }
    std::string shown;
    show(location, &shown);
    return shown;
}

std::shared_ptr<Engine> OpenServerStore(const std::string& uri, OpenMode mode, bool* created,
                                        std::string* error, KvStoreOpenRefusal* refusal) {
    *created = false;
    std::string problem;
    const auto open = LoadModuleFunction<OpenServerEngine>(
        ModuleExport{ServerEngineModule, ServerEngineFunction, EngineName}, problem);
    // The refusal is set here because the module, which otherwise receives `refusal`, never runs.
    // Masking the URI tries the module again with its own problem text, so the one reported here
    // stays that of the first attempt.
    if (open == nullptr) {
        *refusal = KvStoreOpenRefusal::Unusable;
        *error = "cannot open the store server " + KvStore_MaskedLocation(uri) + ": " + problem;
        return nullptr;
    }
    // Stays null unless the module fills it, so a null result is how the caller sees a failed
    // opening.
    std::shared_ptr<Engine> engine;
    open(uri, mode, &engine, created, error, refusal);
    return engine;
}

} // namespace kvstore
