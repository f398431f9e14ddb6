// SPDX-License-Identifier: MIT
// Finding and loading libtolvex.so with dlopen, looking up its exports with dlsym.
#include "library_loader.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace {

// Appended to failure messages after "; " or "or ", so it stays a clause without a capital or a
// full stop.
constexpr const char* NameIt = "name the library file with --library FILE or TOLVEX_LIBRARY";

// The last reason the dynamic loader gave; "unknown reason" when it gave none.
std::string LoaderReason() {
    // dlerror clears its message as it returns it, so it is called once and the pointer kept; a
    // second call would give null.
    const char* reason = ::dlerror();
    return reason != nullptr ? reason : "unknown reason";
}

// The folder of the running program, from /proc/self/exe; empty when unknown.
std::string ProgramFolder(std::string* error) {
    std::vector<char> buffer(4096);
    for (;;) {
        const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0) {
            *error = std::string("cannot find the folder of tolvex-host: ") + std::strerror(errno) +
                     "; " + NameIt;
            return std::string();
        }
        // readlink adds no terminating zero and cuts a long path silently, so a length equal to
        // the buffer's may be a cut path: 4096 bytes filled means another try with 8192.
        if (static_cast<std::size_t>(length) < buffer.size()) {
            const std::string program(buffer.data(), static_cast<std::size_t>(length));
            // The slash is kept, so callers append a name directly: "/opt/bin/tolvex-host" gives
            // "/opt/bin/".
            return program.substr(0, program.find_last_of('/') + 1);
        }
        buffer.resize(buffer.size() * 2);
    }
}

} // namespace

std::string LibraryPath(const std::string& configured, std::string* error) {
    if (!configured.empty()) {
        // dlopen searches the system's folders for a name without a slash; "./" stops that.
        return configured.find('/') == std::string::npos ? "./" + configured : configured;
    }
    const std::string folder = ProgramFolder(error);
    if (folder.empty()) {
        return std::string();
    }
    std::string beside = folder + LibraryFileName;
    if (::access(beside.c_str(), F_OK) == 0) {
        return beside;
    }
    // Not tested for existence: when this file is missing too, Load reports it with the loader's
    // reason.
    return folder + TOLVEX_BIN_TO_LIB + "/" + LibraryFileName;
}

void LoadedLibrary::Unload::operator()(void* handle) const {
    ::dlclose(handle);
}

std::optional<LoadedLibrary> LoadedLibrary::Load(const std::string& path, std::string* error) {
    ::dlerror();
    // RTLD_NOW makes an unresolved function fail here, where it can be reported, and not at its
    // first call; RTLD_LOCAL keeps the library's symbols out of the lookups of libraries loaded
    // later.
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        *error = "cannot load the design criteria library: " + LoaderReason() + "; build it, or " +
                 NameIt;
        return std::nullopt;
    }
    return LoadedLibrary(path, handle);
}

void* LoadedLibrary::FindSymbol(const char* name, std::string* error) const {
    ::dlerror();
    // The dlerror call before this drops any older message, so the reason given below belongs to
    // this lookup.
    void* symbol = ::dlsym(handle_.get(), name);
    if (symbol == nullptr) {
        *error = path_ + " is not the design criteria library: it has no function " + name + " (" +
                 LoaderReason() + ")";
    }
    return symbol;
}
