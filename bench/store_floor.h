// SPDX-License-Identifier: MIT
// The floor under the criteria dialogs: the same values read and written straight through
// SQLite with the least work it can do for them, on a connection of its own to the same
// store, set up as the store sets up its own (write-ahead log, full sync).
#pragma once

#include <cstddef>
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

    // The ways of reading, for a load, the nearest value of every name up the object's
    // chain that the floor tries; the fastest is the floor.
    enum class Read {
        // In one read transaction: the object by its key, then per object of the chain
        // its attributes and its parent.
        WalkByKey,
        // One query: a recursive walk of the chain joined with the names, grouped by name.
        RecursiveQuery,
        // One query: the attributes with the names asked, of the ids of a chain resolved
        // once beforehand.
        InResolvedChain,
    };
    static constexpr Read AllReads[] = {Read::WalkByKey, Read::RecursiveQuery,
                                        Read::InResolvedChain};
    static const char* ReadName(Read read);

    // The nearest value of every name up the object's chain, read as `read` says. Gives
    // how many names were found.
    int ReadNearest(Read read, const std::string& object);
    // The shorter name for the load's read that the dialogs' Reset also makes.
    int ReadNearest(const std::string& object) { return ReadNearest(Read::WalkByKey, object); }
    // The value of the name `names[index]` that the last read took, as the dialog's grid
    // shows it: a number with six decimals, a text that is no number as stored, empty when
    // no object of the chain holds it.
    std::string ShownText(std::size_t index) const;
    // The ways of writing a save's values that the floor tries; the fastest is the floor.
    enum class Write {
        // One statement per value.
        EachValue,
        // One statement for all the values.
        OneStatement,
    };
    static constexpr Write AllWrites[] = {Write::EachValue, Write::OneStatement};
    static const char* WriteName(Write write);

    // One transaction: the object looked up, every value put as `write` says, and the
    // change record the store writes with every save: its row and one per changed value
    // (the two an edit of a limit changes).
    bool Save(Write write, const std::string& object, const Values& values);
    // Folds the store's write-ahead log into the file and empties it (not timed).
    void Checkpoint();
    // One transaction: the object looked up, every deleted name removed, and the rows of
    // its change record: one, and one per name removed.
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
    // Prepares without counting a failure as the floor's (a store from before the
    // history has no tables for the records; its floor writes none).
    Prepared PrepareIfPossible(const std::string& sql);
    // The change record's rows of a save (`values` the first of those changed) or of a
    // reset (none): true when written, or when the store keeps no records.
    bool Record(long long id, const Values& values, std::size_t changed);
    bool Run(sqlite3_stmt* statement);
    bool FindObject(const std::string& object, long long* id);
    // Puts every value of the object `id` with the statement for that many values.
    bool PutAll(long long id, const Values& values);
    // The object by its key, with its parent (0 for none); both untouched when missing.
    void FindWithParent(const std::string& object, long long* id, long long* parent);
    // The parent of the object `id`; 0 for none.
    long long ParentOf(long long id);
    int WalkByKey(const std::string& object);
    int RecursiveQuery(const std::string& object);
    int InResolvedChain(const std::string& object);
    // Takes a row's value (name, kind, number, text from `column`) of the object `depth`
    // steps up the chain when its name is asked and no nearer value was taken; gives 1
    // when the name had no value before.
    int Take(sqlite3_stmt* row, int column, std::size_t depth);
    void ForgetTaken();

    std::string error_;
    std::vector<std::string> names_;
    std::vector<std::string> deleted_;
    // The deleted names as the values a reset's record names.
    Values deletedValues_;
    // The values a read has taken so far, per name asked: found, number, text.
    std::vector<std::size_t> depths_; // NotTaken when none
    static constexpr std::size_t NotTaken = ~std::size_t{0};
    std::vector<double> numbers_;
    std::vector<std::string> texts_;
    std::vector<bool> isNumber_; // the value taken is a number (else a text)
    // The chain resolved once for InResolvedChain: its object's name and ids.
    std::string resolvedObject_;
    std::vector<long long> resolvedChain_;
    // Declared after the connection, so that they are finalized before it closes.
    Connection db_;
    Prepared nearest_;
    Prepared findWithParent_;
    Prepared parentOf_;
    Prepared attributesOf_;
    Prepared beginRead_;
    std::vector<Prepared> inChain_; // by chain length, from 1
    Prepared find_;
    Prepared put_;
    std::vector<Prepared> putAll_; // by the number of values, from 1
    Prepared remove_;
    Prepared begin_;
    Prepared commit_;
    Prepared rollback_;
    Prepared record_;
    Prepared recordValue_;
};
