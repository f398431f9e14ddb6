// SPDX-License-Identifier: MIT
// The CTest fixture that starts the store tests' shared PostgreSQL server before them and
// stops it after them: test_server start|stop FOLDER; and the pooler the store tests also
// run through: test_server pooler-start FOLDER SERVER-FOLDER, test_server pooler-stop FOLDER.
#include <cstdio>
#include <string>

#include "support/pgbouncer.h"
#include "support/test_server.h"

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "pooler-start") {
        return pooler::StartKept(argv[2], argv[3]) ? 0 : 1;
    }
    if (argc == 3 && std::string(argv[1]) == "pooler-stop") {
        return pooler::StopKept(argv[2]) ? 0 : 1;
    }
    if (argc != 3) {
        std::fprintf(stderr, "usage: test_server start|stop FOLDER\n");
        return 2;
    }
    const std::string action = argv[1];
    if (action == "start") {
        return TestServer::StartKept(argv[2]) ? 0 : 1;
    }
    if (action == "stop") {
        return TestServer::StopKept(argv[2]) ? 0 : 1;
    }
    std::fprintf(stderr, "usage: test_server start|stop FOLDER\n");
    return 2;
}
