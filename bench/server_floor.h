// SPDX-License-Identifier: MIT
// The floor under the criteria dialog on a server: the same work straight through libpq,
// the best way: each of its two statements prepared once, one round trip each (the load
// walks the chain and looks each object's attributes up by key; the save checks the
// chain's revisions that the last load read, advances the object's, puts the values and
// writes the change record the store writes), on a connection of its own to the same database.
#pragma once

#include <libpq-fe.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

class ServerFloor {
public:
    // A value as the dialog stores it: a number (the count of ranges) or a text.
    struct Value {
        std::string name;
        std::string text;
        bool isNumber = false;
    };
    using Values = std::vector<Value>;

    // Connects to `uri`; `names` are the attributes a load reads.
    ServerFloor(const std::string& uri, const std::vector<std::string>& names);

    // Empty when the connection is ready; else why not.
    const std::string& Error() const { return error_; }

    // One statement: the object's chain, its revisions and everything it holds. Gives how
    // many rows it read.
    int ReadNearest(const std::string& object, const std::string& scope);
    // One statement: the revisions of the last load checked, every value put on the
    // object, its revision advanced.
    bool Save(const std::string& object, const std::string& scope, const Values& values);

private:
    struct Finish {
        void operator()(PGconn* connection) const { PQfinish(connection); }
    };

    std::string error_;
    std::string names_;                  // an array literal
    std::vector<std::string> ids_;       // the chain of the last load
    std::vector<std::string> revisions_; // and its revisions
    std::unique_ptr<PGconn, Finish> connection_;
};
