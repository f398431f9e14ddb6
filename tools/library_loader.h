// SPDX-License-Identifier: MIT
// libtolvex.so as tolvex-host loads it: where it is found, and a handle that keeps it
// loaded (its start has run) for as long as the handle lives and unloads it (its end
// runs) when the handle goes.
#pragma once

#include <memory>
#include <optional>
#include <string>

// The library's SONAME: the file that a host loads, in the build folder and installed.
inline constexpr const char* LibraryFileName = "libtolvex.so.1";
// The name of the library's framework state (with its version information), which lives
// while the library is loaded.
inline constexpr const char* LibraryModuleName = "Tolvex";

// The library file to load: `configured` when not empty (the --library flag, else
// TOLVEX_LIBRARY), else libtolvex.so.1 in the folder of the running program (a build
// folder) or, when it is not there, in the library folder of the installed tree. A name
// without a folder means the file in the current folder, never one of the system's
// library search path. Empty, with `error` saying why, when the program's own folder
// cannot be found.
std::string LibraryPath(const std::string& configured, std::string* error);

class LoadedLibrary {
public:
    // Loads the library at `path` with every symbol bound now. Nothing, with `error`
    // saying why and what to do, when it cannot be loaded.
    static std::optional<LoadedLibrary> Load(const std::string& path, std::string* error);

    const std::string& GetPath() const { return path_; }

    // The exported function `name` as a pointer of type `Function`; null, with `error`
    // saying why, when the library exports no such symbol.
    template <typename Function> Function FindFunction(const char* name, std::string* error) const {
        return reinterpret_cast<Function>(FindSymbol(name, error));
    }

private:
    struct Unload {
        void operator()(void* handle) const;
    };

    LoadedLibrary(std::string path, void* handle) : path_(std::move(path)), handle_(handle) {}
    void* FindSymbol(const char* name, std::string* error) const;

    std::string path_;
    std::unique_ptr<void, Unload> handle_;
};
