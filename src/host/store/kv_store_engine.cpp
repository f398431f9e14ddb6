// SPDX-License-Identifier: MIT
// The store the process has open, whatever its engine, and what every engine shares:
// the busy timeout, the text of a value, and the one-line reports of refused reads and
// saves.
#include "host/store/kv_store_engine.h"

#include <cstdio>

#include "host/store/kv_store_text.h"

namespace kvstore {
namespace {

std::shared_ptr<Engine> g_currentEngine;
int g_busyTimeout = KvStore_DefaultBusyTimeoutMs;

} // namespace

std::shared_ptr<Engine> CurrentEngine() {
    return g_currentEngine;
}

void SetCurrentEngine(std::shared_ptr<Engine> engine) {
    g_currentEngine = std::move(engine);
}

int BusyTimeout() {
    return g_busyTimeout;
}

void SetBusyTimeout(int milliseconds) {
    g_busyTimeout = milliseconds < 0 ? 0 : milliseconds;
    if (g_currentEngine) {
        g_currentEngine->SetBusyTimeout(g_busyTimeout);
    }
}

std::string ValueText(const StoredValue& value) {
    return value.isNumber ? KvStore_ShortestNumberText(value.number) : value.text;
}

void ReportSaveFailure(const std::string& store, const std::string& reason) {
    std::fprintf(stderr, "tolvex store: could not save to %s: %s\n", store.c_str(), reason.c_str());
    std::fflush(stderr);
}

void ReportReadFailure(const std::string& store, const std::string& reason) {
    std::fprintf(stderr, "tolvex store: could not read %s: %s\n", store.c_str(), reason.c_str());
    std::fflush(stderr);
}

} // namespace kvstore
