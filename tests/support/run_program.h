// SPDX-License-Identifier: MIT
// Running a program from a test (tolvex-host, or a tool such as pdftotext, nm or tmux)
// and reading what it gave.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

// What a run of the host program gave.
struct ProgramResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs tolvex-host with `args`, in an environment without the TOLVEX_ settings of the
// test's own, plus `environment`; its standard input is `input`, or empty when none.
ProgramResult
RunHostProgram(const std::vector<std::string>& args,
               const std::vector<std::pair<std::string, std::string>>& environment = {},
               const std::optional<std::string>& input = std::nullopt);
// The same for any program: `program` is looked up on PATH when it names no folder; the
// exit code is 127 when it could not be started.
ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                         const std::vector<std::pair<std::string, std::string>>& environment = {},
                         const std::optional<std::string>& input = std::nullopt);

// A program's argument vector as exec and posix_spawn take it: the program, then `args`,
// then a null pointer; it owns its texts, so that nothing needs to be made after a fork.
class ArgumentVector {
public:
    ArgumentVector(const std::string& program, const std::vector<std::string>& args);
    ArgumentVector(const ArgumentVector&) = delete;
    ArgumentVector& operator=(const ArgumentVector&) = delete;

    const char* program() const { return pointers_.front(); }
    char* const* data() const { return pointers_.data(); }

private:
    std::vector<std::string> texts_;
    std::vector<char*> pointers_;
};
