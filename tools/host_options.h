// SPDX-License-Identifier: MIT
// The global options of tolvex-host (store file, number locale, print folder), which
// stand before the command word, and the helpers every command uses to report and to
// open the store.
#pragma once

#include <string>

namespace CLI {
class App;
}

// Exit codes of tolvex-host.
inline constexpr int ExitDone = 0;
inline constexpr int ExitFailure = 1;
inline constexpr int ExitUsage = 2;

struct HostOptions {
    std::string store;    // --store FILE, else TOLVEX_STORE
    std::string locale;   // --locale NAME, else TOLVEX_LOCALE; empty: the environment's
    std::string printDir; // --print-dir DIR, else TOLVEX_PRINT_DIR; empty: current folder
};

// Declares the global options on the program's top command.
void AddHostOptions(CLI::App& app, HostOptions& options);

// Puts the options that concern the whole process into force: the print folder and the
// number locale.
// ExitDone, or ExitFailure after one line on standard error.
int ApplyHostOptions(const HostOptions& options);

// Writes "tolvex-host: MESSAGE" as one line on standard error; gives ExitFailure.
int Fail(const std::string& message);

// The store file the options name; reports and gives false when none was given.
bool RequireStorePath(const HostOptions& options);

// Opens the store the options name as the process's store; reports and gives false when
// none was given or it cannot be opened.
bool OpenStoreOrFail(const HostOptions& options);

// The store as messages show it: a server URI's password masked.
std::string ShownStore(const HostOptions& options);

// Opens the store the options name when it holds no object, or makes it where there is
// none (`created` tells); reports, naming `command`, and gives false otherwise.
bool OpenEmptyStoreOrFail(const HostOptions& options, const char* command, bool* created);
// Removes what a command made for a store and could not fill: a file with its side
// files. A store on a server is left (its schema stays, for 'store init' made it).
void RemoveMadeStore(const HostOptions& options);
