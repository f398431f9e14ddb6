// SPDX-License-Identifier: MIT
// `tolvex-host --version`: the program's version and licence, and the file description, internal
// name and version that the design criteria library's version information gives.
#pragma once

#include <string>

// TOLVEX_VERSION is the project version the build gives.
inline constexpr const char* HostProgramVersion = TOLVEX_VERSION;
// The licence Tolvex is released under, by its SPDX identifier.
inline constexpr const char* HostProgramLicence = "MIT";

// Writes the versions on standard output, the program's first. ExitDone, or ExitFailure
// with one line on standard error when the library (LibraryPath of `configuredLibrary`)
// cannot be loaded or gives no version information.
int RunVersion(const std::string& configuredLibrary);
