// SPDX-License-Identifier: MIT
// The options that name an object in the store commands: NAME, --scope, --user.
#pragma once

#include <string>

namespace CLI {
class App;
}

inline constexpr const char* DefaultObjectScope = "Design Criteria";

struct ObjectArgs {
    std::string name;
    std::string scope = DefaultObjectScope;
    unsigned long user = 1;
};

// Declares NAME (positional), --scope and --user on `command`.
void AddObjectArgs(CLI::App& command, ObjectArgs& args);

// "NAME@SCOPE (user N)", how messages name an object.
std::string ObjectLabel(const ObjectArgs& args);
