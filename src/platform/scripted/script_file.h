// SPDX-License-Identifier: MIT
// Reading a script for the scripted window system from a file, or from standard input.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

// The largest script that is read: a script is typed or written by a program, never this
// long; anything longer is refused rather than read without end (/dev/zero, a runaway
// generator).
inline constexpr std::size_t ScriptSizeLimit = std::size_t{16} * 1024 * 1024;

// A script file that could not be read; what() names the file and the reason.
class ScriptReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The whole text of the script at `path`; "-" reads standard input to its end. The file
// must be a regular file or a pipe (not a folder or a device), and neither it nor
// standard input may hold more than ScriptSizeLimit bytes.
std::string ReadScriptText(const std::string& path);
