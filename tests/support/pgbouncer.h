// SPDX-License-Identifier: MIT
// A PgBouncer in transaction pooling mode in front of a test server, for the store tests
// run through a pooler: started into a folder of its own (its configuration, the user
// list it authenticates with, its log and pid), on a free loopback port, every database
// of the server behind it; stopped by its pid.
#pragma once

#include <string>

class TestServer;

namespace pooler {

// The environment variable that names the folder of the pooler a test run goes through.
inline constexpr const char* FolderVariable = "TOLVEX_TEST_POOLER_DIR";

// Starts a pooler in `folder` in front of the kept server of `serverFolder`, its port in
// `folder`/port. False when it did not start (its log says why).
bool StartKept(const std::string& folder, const std::string& serverFolder);
// Stops the pooler of `folder` and removes the folder.
bool StopKept(const std::string& folder);

// The port of the pooler the run goes through (the folder of FolderVariable); 0 for none.
int PortOfRun();

} // namespace pooler
