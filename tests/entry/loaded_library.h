// SPDX-License-Identifier: MIT
// libtolvex.so loaded with dlopen for the life of the object and unloaded with dlclose,
// as a host loads it; with a way to look its exports up.
#pragma once

#include <string>

class LoadedLibrary {
public:
    // Loads the library the build made (TOLVEX_LIBRARY); IsLoaded tells whether it did.
    LoadedLibrary();
    ~LoadedLibrary();
    LoadedLibrary(const LoadedLibrary&) = delete;
    LoadedLibrary& operator=(const LoadedLibrary&) = delete;

    bool IsLoaded() const { return handle_ != nullptr; }
    const std::string& Error() const { return error_; }
    // The address of an exported symbol, or null.
    void* Find(const char* symbol) const;
    template <typename Function> Function Get(const char* symbol) const {
        return reinterpret_cast<Function>(Find(symbol));
    }
    // Unloads it now; nothing when it is not loaded.
    void Unload();

private:
    void* handle_ = nullptr;
    std::string error_;
};

// The path of the library under test.
const char* LibraryPath();
