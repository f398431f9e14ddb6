// The floor under the criteria dialogs: the same values read and written straight through
// SQLite with the least work it can do for them, on a connection of its own to the same
// store, set up as the store sets up its own (write-ahead log, full sync).
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

class StoreFloor {
public:
    using Values = std::vector<std::pair<std::string, std::string>>; // name, text

    // Opens `path`; `names` are the attributes a load reads, `deleted` the names a reset
    // removes.
    StoreFloor(const std::string& path, std::vector<std::string> names,
               std::vector<std::string> deleted);
    ~StoreFloor();
    StoreFloor(const StoreFloor&) = delete;
    StoreFloor& operator=(const StoreFloor&) = delete;

    // Empty when the connection and its statements are ready; else why not.
    const std::string& Error() const { return error_; }

    // One prepared query: the nearest value of every name up the object's chain. Gives
    // how many names were found.
    int ReadNearest(const std::string& object);
    // One transaction: the object looked up, every value put.
    bool Save(const std::string& object, const Values& values);
    // One transaction: the object looked up, every deleted name removed.
    bool Reset(const std::string& object);

private:
    struct CloseConnection {
        void operator()(sqlite3* db) const;
    };
    struct Finalize {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Connection = std::unique_ptr<sqlite3, CloseConnection>;
    using Prepared = std::unique_ptr<sqlite3_stmt, Finalize>;

    Prepared Prepare(const std::string& sql);
    bool Run(sqlite3_stmt* statement);
    bool FindObject(const std::string& object, long long* id);

    std::string error_;
    std::vector<std::string> names_;
    std::vector<std::string> deleted_;
    // Declared after the connection, so that they are finalized before it closes.
    Connection db_;
    Prepared nearest_;
    Prepared find_;
    Prepared put_;
    Prepared remove_;
    Prepared begin_;
    Prepared commit_;
    Prepared rollback_;
};
