// The desktop screen of `open` runs: the dialogs as windows on the display (Qt 6
// Widgets). Offered by tolvex-host only when the desktop window system is built; the
// module that holds it (libtolvex-host-desktop.so, beside the program) is loaded when a
// run asks for the desktop, so that other runs do not load Qt.
#include <dlfcn.h>

#include <memory>
#include <string>

#include "../library_loader.h"
#include "../open_screen.h"

namespace {

constexpr const char* DesktopModuleFile = "libtolvex-host-desktop.so";

using MakeDesktopScreen = CWindowSystem* (*)(std::string* error);

std::unique_ptr<CWindowSystem> MakeDesktop(std::string* error) {
    const std::string folder = ProgramFolder(error);
    if (folder.empty()) {
        return nullptr;
    }
    const std::string path = folder + DesktopModuleFile;
    // Kept loaded for the rest of the process: the window system's code lives in it.
    void* const module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        const char* reason = ::dlerror();
        *error = std::string("cannot load its module: ") + (reason != nullptr ? reason : path);
        return nullptr;
    }
    const auto make =
        reinterpret_cast<MakeDesktopScreen>(::dlsym(module, "tolvex_host_make_desktop_screen"));
    if (make == nullptr) {
        *error = path + " holds no desktop screen";
        return nullptr;
    }
    return std::unique_ptr<CWindowSystem>(make(error));
}

[[maybe_unused]] const bool registered = (SetDesktopScreenMaker(MakeDesktop), true);

} // namespace
