// SPDX-License-Identifier: MIT
// Loading a module that ships in Tolvex's module folder (the PDF writer, the PostgreSQL
// store engine) at its first use, so that a process that never needs it never loads it.
#pragma once

#include <string>

// The folder of Tolvex's modules, below the folder of its libraries, in the build folder
// and installed (/usr/lib/<triplet>/tolvex/): private to Tolvex, out of the loader's path.
inline constexpr const char* ModuleFolder = "tolvex";

// The module that holds an export: its file, in the module folder below the folder of the
// host library, the function it exports, and how messages name it.
struct ModuleExport {
    const char* file;
    const char* function;
    const char* what; // "the PDF writer"
};

// The address of the module's function, loading the module on the first call and keeping
// it for the rest of the process. Null, with `problem` saying which file could not be
// loaded and why, when the module is missing or does not export the function; a later
// call tries again.
void* LoadModuleFunction(const ModuleExport& module, std::string& problem);

// The same, as the function's type.
template <typename Function>
Function LoadModuleFunction(const ModuleExport& module, std::string& problem) {
    return reinterpret_cast<Function>(LoadModuleFunction(module, problem));
}
