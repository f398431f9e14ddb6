// SPDX-License-Identifier: MIT
// The host's project interface: the current project and scenario, kept in the store.
#include "host/project/kv_zem_lib.h"

#include <string>
#include <string_view>

#include "host/store/kv_store_text.h"
#include <tolvex/host/store/kv_store.h>

namespace {

// The size of each buffer the caller passes, terminator included.
constexpr std::size_t NameBufferSize = 256;

// A name that does not fit its buffer ends in an ellipsis after its last whole character,
// so that a title made of it shows that it was cut instead of ending in the middle of a
// word without a mark.
void CopyNameToBuffer(std::string_view name, char* buffer) {
    if (name.size() < NameBufferSize) {
        KvStore_CopyToBuffer(name, buffer, NameBufferSize);
        return;
    }
    constexpr std::string_view Ellipsis = "\u2026";
    const std::size_t kept = KvStore_CutAtCharacter(name, NameBufferSize - 1 - Ellipsis.size());
    std::string marked(name.substr(0, kept));
    marked += Ellipsis;
    KvStore_CopyToBuffer(marked, buffer, NameBufferSize);
}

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
    CopyNameToBuffer(projectName, project);
    CopyNameToBuffer(scenarioName, scenario);
    return 1;
}
