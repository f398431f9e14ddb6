// The desktop screen of `open` runs: the dialogs as windows on the display (Qt 6
// Widgets), from the module libtolvex_desktop_screen.so beside tolvex-host (a build
// folder) or in the library folder of its installed tree, which is there where the
// desktop is built. Without it the program offers no desktop screen.
#include <dlfcn.h>

#include <filesystem>
#include <memory>
#include <string>

#include "open_screen.h"

namespace {

constexpr const char* DesktopModule = "libtolvex_desktop_screen.so";

std::filesystem::path ModulePath() {
    std::error_code failed;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", failed);
    if (failed) {
        return std::filesystem::path(DesktopModule);
    }
    const std::filesystem::path beside = program.parent_path() / DesktopModule;
    if (std::filesystem::exists(beside, failed)) {
        return beside;
    }
    return program.parent_path() / TOLVEX_BIN_TO_LIB / DesktopModule;
}

using MakeDesktopScreen = CWindowSystem* (*)(std::string*);

std::unique_ptr<CWindowSystem> MakeDesktop(std::string* error) {
    // The module stays loaded for the rest of the process: Qt is not made to be unloaded.
    void* module = ::dlopen(ModulePath().c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        *error = ::dlerror();
        return nullptr;
    }
    const auto make =
        reinterpret_cast<MakeDesktopScreen>(::dlsym(module, "tolvex_make_desktop_screen"));
    if (make == nullptr) {
        *error = ModulePath().string() + " has no tolvex_make_desktop_screen";
        return nullptr;
    }
    return std::unique_ptr<CWindowSystem>(make(error));
}

bool Registered() {
    std::error_code failed;
    if (std::filesystem::exists(ModulePath(), failed)) {
        SetDesktopScreenMaker(MakeDesktop);
    }
    return true;
}

[[maybe_unused]] const bool registered = Registered();

} // namespace
