// SPDX-License-Identifier: MIT
// The version information of the program and of the design criteria library.
#include "version.h"

#include <array>
#include <cstdio>
#include <optional>

#include "host_options.h"
#include "library_loader.h"
#include "platform/framework/afx_module_state.h"

namespace {

struct VersionEntry {
    const char* key;   // the key of the version information
    const char* label; // how the output names it
};

constexpr std::array<VersionEntry, 3> ShownEntries{{
    {"FileDescription", "file description"},
    {"InternalName", "internal name"},
    {"FileVersion", "file version"},
}};

} // namespace

int RunVersion(const std::string& configuredLibrary) {
    // The licence stands on the program's own line, so that it is shown even when the
    // library cannot be loaded, and the version stays the line's second word.
    std::printf("tolvex-host %s (licence: %s)\n", HostProgramVersion, HostProgramLicence);
    std::fflush(stdout);
    std::string error;
    const std::string path = LibraryPath(configuredLibrary, &error);
    if (path.empty()) {
        return Fail(error);
    }
    const std::optional<LoadedLibrary> library = LoadedLibrary::Load(path, &error);
    if (!library) {
        return Fail(error);
    }
    const CModuleState* module = AfxFindModuleState(LibraryModuleName);
    if (module == nullptr || module->GetResources().GetVersionValue(ShownEntries[0].key).empty()) {
        return Fail(path +
                    " is not the design criteria library: it gives no version "
                    "information of " +
                    LibraryModuleName);
    }
    std::printf("library %s\n", path.c_str());
    for (const VersionEntry& entry : ShownEntries) {
        std::printf("  %s: %s\n", entry.label,
                    module->GetResources().GetVersionValue(entry.key).c_str());
    }
    return std::fflush(stdout) == 0 ? ExitDone : Fail("cannot write the output");
}
