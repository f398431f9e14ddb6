// SPDX-License-Identifier: MIT
// Reading the whole of an input a user names (a file, a pipe, or standard input) with a
// bound on its size, so that no input (/dev/zero, a runaway generator) is read without end.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

// An input that could not be read, or is refused; what() names it and says why.
class InputReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What an input is, for the messages about it, and the most it may hold.
struct BoundedInputKind {
    const char* noun;     // "script": "the script 'x'", "the script from standard input"
    const char* fileNoun; // "script file": "name a script file"
    std::size_t limit;    // in bytes; the messages give it in MiB
};

// The whole text at `path`; "-" reads standard input to its end. A named input must be a
// regular file or a pipe (not a folder or a device), and neither it nor standard input may
// hold more than `kind.limit` bytes. Throws InputReadError.
std::string ReadBoundedInput(const std::string& path, const BoundedInputKind& kind);
