// SPDX-License-Identifier: MIT
// Loading and unloading libtolvex.so.
#include "loaded_library.h"

#include <dlfcn.h>

const char* LibraryPath() {
    return TOLVEX_LIBRARY;
}

LoadedLibrary::LoadedLibrary() {
    // RTLD_NOW makes an unresolved symbol fail here instead of at a later call; RTLD_LOCAL keeps
    // the library's symbols from resolving references of libraries loaded afterwards.
    handle_ = ::dlopen(LibraryPath(), RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) {
        const char* reason = ::dlerror();
        error_ = reason != nullptr ? reason : "dlopen failed";
    }
}

LoadedLibrary::~LoadedLibrary() {
    Unload();
}

void* LoadedLibrary::Find(const char* symbol) const {
    return handle_ != nullptr ? ::dlsym(handle_, symbol) : nullptr;
}

void LoadedLibrary::Unload() {
    if (handle_ != nullptr) {
        ::dlclose(handle_);
        // Lets the destructor follow an explicit Unload without closing twice.
        handle_ = nullptr;
    }
}
