// SPDX-License-Identifier: MIT
// What the tests' PostgreSQL servers, alone or in a cluster, are made with: the server's
// programs run as the server's user (not root, which initdb refuses), its folders, free
// loopback ports and random passwords.
#pragma once

#include <string>
#include <vector>

#include <sys/types.h>

namespace pgtest {

// The user and group a server runs as when the tests run as root ("nobody").
inline constexpr uid_t ServerUser = 65534;
inline constexpr gid_t ServerGroup = 65534;
// The superuser every test server is made with.
inline constexpr const char* SuperUser = "tolvex";

// 32 hex digits from the kernel's random source.
std::string RandomPassword();
// The folder of the server's programs: TOLVEX_PG_BIN, else the newest installed.
std::string ServerPrograms();
// Runs a program of the server with `args`, as the server's user; its output goes to
// `log`. The exit code, or -1.
int RunServerProgram(const std::string& program, const std::vector<std::string>& args,
                     const std::string& log);
// A loopback port no one listens on now; 0 when none could be found.
int FreePort();
// A new folder under /tmp that the server's user owns; empty when it could not be made.
std::string MakeServerFolder(const std::string& prefix = "tolvex-pg");
// `path` made a folder the server's user owns, inside a folder of MakeServerFolder.
bool MakeServerSubfolder(const std::string& path);
// Writes `password` to the file `path` that only its owner may read (the server's user
// when `forServer`); false when it could not be written.
bool WriteSecretFile(const std::string& path, const std::string& text, bool forServer);

} // namespace pgtest
