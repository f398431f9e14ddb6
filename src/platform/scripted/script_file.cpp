// SPDX-License-Identifier: MIT
// Reading a script from a file or from standard input, at most ScriptSizeLimit bytes.
#include "platform/scripted/script_file.h"

#include "base/bounded_input.h"

std::string ReadScriptText(const std::string& path) {
    try {
        return ReadBoundedInput(path, BoundedInputKind{"script", "script file", ScriptSizeLimit});
    } catch (const InputReadError& failure) {
        throw ScriptReadError(failure.what());
    }
}
