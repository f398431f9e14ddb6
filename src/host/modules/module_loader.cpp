// SPDX-License-Identifier: MIT
// Finding and loading a module of the module folder below the host library's, with dlopen.
#include "host/modules/module_loader.h"

#include <dlfcn.h>

#include <map>
#include <memory>
#include <mutex>

namespace {

struct ModuleUnload {
    void operator()(void* handle) const { ::dlclose(handle); }
};
using ModuleHandle = std::unique_ptr<void, ModuleUnload>;

std::string LoaderReason() {
    const char* reason = ::dlerror();
    return reason != nullptr ? reason : "unknown reason";
}

// The module's path: in the module folder below the folder of the library that holds this
// code.
std::string ModulePath(const char* file) {
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void*>(&ModulePath), &info) == 0 || info.dli_fname == nullptr) {
        return file;
    }
    const std::string library = info.dli_fname;
    const std::size_t slash = library.rfind('/');
    if (slash == std::string::npos) {
        return std::string("./") + ModuleFolder + "/" + file;
    }
    return library.substr(0, slash + 1) + ModuleFolder + "/" + file;
}

// A loaded module and the functions looked up in it so far, by name.
struct LoadedModule {
    ModuleHandle handle;
    std::map<std::string, void*, std::less<>> functions;
};

// The modules loaded, for the rest of the process, by file. RTLD_NODELETE keeps each
// mapped after its handle goes at exit: the libraries they load (cairo, fontconfig,
// libpq) keep state that outlives it.
struct LoadedModules {
    std::mutex lock;
    std::map<std::string, LoadedModule, std::less<>> byFile;
};

LoadedModules& Modules() {
    static LoadedModules modules;
    return modules;
}

} // namespace

void* LoadModuleFunction(const ModuleExport& module, std::string& problem) {
    LoadedModules& modules = Modules();
    const std::lock_guard<std::mutex> held(modules.lock);
    const std::string path = ModulePath(module.file);
    auto loaded = modules.byFile.find(module.file);
    if (loaded == modules.byFile.end()) {
        ::dlerror();
        ModuleHandle handle(::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE));
        if (!handle) {
            // The loader's reason names the file.
            problem = std::string(module.what) + " cannot be loaded (" + LoaderReason() + ")";
            return nullptr;
        }
        loaded = modules.byFile.emplace(module.file, LoadedModule{std::move(handle), {}}).first;
    }
    LoadedModule& found = loaded->second;
    if (const auto known = found.functions.find(module.function); known != found.functions.end()) {
        return known->second;
    }
    ::dlerror();
    void* function = ::dlsym(found.handle.get(), module.function);
    if (function == nullptr) {
        problem = path + " is not " + module.what + ": it has no function " + module.function;
        return nullptr;
    }
    found.functions.emplace(module.function, function);
    return function;
}
