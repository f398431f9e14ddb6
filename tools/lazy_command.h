// SPDX-License-Identifier: MIT
// Commands whose subcommands and options are added only when the command line reaches
// them, so that a run builds the part of the command line it uses (building every
// command's options costs more than many a command's work); the manual page and the
// completions fill the whole tree first.
#pragma once

#include <functional>

namespace CLI {
class App;
}

// Makes `fill` add what `command` takes once the parse reaches the command (before its
// own words are read), or when FillAllCommands runs.
void FillWhenReached(CLI::App& command, std::function<void(CLI::App&)> fill);

// Adds what every command not yet reached takes, down the whole tree.
void FillAllCommands();
