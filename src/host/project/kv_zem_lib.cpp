// SPDX-License-Identifier: MIT
// The host's project interface: the current project and scenario, kept in the store.
#include "host/project/kv_zem_lib.h"

#include <string>

#include "host/store/kv_store_text.h"
#include <tolvex/host/store/kv_store.h>

namespace {

// The size of each buffer the caller passes, terminator included.
constexpr std::size_t NameBufferSize = 256;

} // namespace

int CkvZemLib::GetCurrentProjectScenario(char* project, char* scenario) {
    if (project == nullptr || scenario == nullptr) {
        return 0;
    }
    std::string projectName;
    std::string scenarioName;
    if (!KvStore_GetCurrentProjectScenario(&projectName, &scenarioName)) {
        return 0;
    }
    KvStore_CopyToBuffer(projectName, project, NameBufferSize);
    KvStore_CopyToBuffer(scenarioName, scenario, NameBufferSize);
    return 1;
}
