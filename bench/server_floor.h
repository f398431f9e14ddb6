// SPDX-License-Identifier: MIT
// The floor under the criteria dialog on a server: the same values read and written
// straight through libpq with the least work the server can do for them, one statement
// (one round trip) each, on a connection of its own to the same database.
#pragma once

#include <libpq-fe.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

class ServerFloor {
public:
    using Values = std::vector<std::pair<std::string, std::string>>; // name, text

    // Connects to `uri`; `names` are the attributes a load reads.
    ServerFloor(const std::string& uri, const std::vector<std::string>& names);

    // Empty when the connection is ready; else why not.
    const std::string& Error() const { return error_; }

    // One statement: the nearest value of every name up the object's chain. Gives how
    // many names were found.
    int ReadNearest(const std::string& object, const std::string& scope);
    // One statement: every value put on the object, its revision advanced.
    bool Save(const std::string& object, const std::string& scope, const Values& values);

private:
    struct Finish {
        void operator()(PGconn* connection) const { PQfinish(connection); }
    };

    std::string error_;
    std::string names_; // an array literal
    std::unique_ptr<PGconn, Finish> connection_;
};
