// SPDX-License-Identifier: MIT
// Finding and loading a screen's module.
#include "screen_module.h"

#include "host/modules/module_loader.h"

#include <dlfcn.h>

#include <filesystem>

namespace {

// A screen's module: in the module folder below the program's own folder in the build tree,
// else below the library folder of the installed tree.
std::filesystem::path ModulePath(const char* file) {
    std::error_code failed;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", failed);
    if (failed) {
        return std::filesystem::path(ModuleFolder) / file;
    }
    std::filesystem::path beside = program.parent_path() / ModuleFolder / file;
    if (std::filesystem::exists(beside, failed)) {
        return beside;
    }
    return program.parent_path() / TOLVEX_BIN_TO_LIB / ModuleFolder / file;
}

using MakeScreen = CWindowSystem* (*)(std::string*);

} // namespace

bool ScreenModuleFound(const ScreenModule& module) {
    std::error_code failed;
    return std::filesystem::exists(ModulePath(module.file), failed);
}

bool RegisterScreenModule(const ScreenModule& module, void (*set)(ScreenMaker)) {
    if (ScreenModuleFound(module)) {
        set([module](std::string* error) { return MakeScreenFromModule(module, error); });
    }
    return true;
}

std::unique_ptr<CWindowSystem> MakeScreenFromModule(const ScreenModule& module,
                                                    std::string* error) {
    const std::filesystem::path path = ModulePath(module.file);
    // A screen's libraries (Qt, ncurses) are not made to be unloaded: the module stays.
    void* loaded = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (loaded == nullptr) {
        *error = ::dlerror();
        return nullptr;
    }
    const auto make = reinterpret_cast<MakeScreen>(::dlsym(loaded, module.function));
    if (make == nullptr) {
        *error = path.string() + " has no " + module.function;
        return nullptr;
    }
    return std::unique_ptr<CWindowSystem>(make(error));
}
