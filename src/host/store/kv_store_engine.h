// SPDX-License-Identifier: MIT
// The seam under the object library: what an object and the host's store API ask of a
// store, whatever keeps it. Two engines implement it: an SQLite file (kv_store_sqlite.cpp)
// and a PostgreSQL server (pg/kv_store_pg.cpp, a module). Nothing outside src/host
// includes this.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/store/kv_history.h"
#include "host/store/kv_recent_loads.h"
#include "host/store/kv_store_held.h"
#include <tolvex/host/store/kv_store.h>

namespace kvstore {

// One stored attribute value.
struct StoredValue {
    bool isNumber = false;
    double number = 0.0;
    std::string units;
    std::string text; // a text value as stored
};

// What names an object: (user instance, name, scope).
struct ObjectKey {
    unsigned long userInstance = 0;
    std::string name;
    std::string scope;
};

// One attribute a change changed: its value before and after; nothing for no value.
struct ChangedValue {
    std::string name;
    std::optional<StoredValue> before;
    std::optional<StoredValue> after;
};

// The record of one stored change of an object (kv_change_record.h tells how its content
// is encoded and hashed).
struct ChangeRecord {
    ObjectKey key;
    std::string kind; // what the change was of ("pressure"); empty when the writer named none
    std::string what; // save, reset, revert, set
    std::int64_t revision = 0; // the object's revision after the change
    std::int64_t timeMs = 0;   // UTC, milliseconds since 1970
    std::string who;
    std::string program;
    std::string version;
    std::vector<ChangedValue> changes; // by name
    std::string previousHash;          // the object's record before, hex; empty for the first
    std::string hash;                  // SHA-256 of previousHash and the content, hex
};

// One object of an inheritance chain, with the revision it had when it was read.
struct ObjectLink {
    std::int64_t id = 0;
    std::string name;
    std::string scope;
    std::int64_t revision = 0;
};

// One attribute held by an object of a chain; depth 0 is the object itself.
struct HeldRow {
    std::size_t depth = 0;
    std::string name;
    StoredValue value;
};

// What a chain held at one moment: its attributes and each link's revision (in the
// order of the chain).
struct ChainState {
    std::vector<HeldRow> rows;
    std::vector<std::int64_t> revisions;
};

// An object's chain, nearest first, the object itself at the front, and everything it
// holds, read in one snapshot (the whole read of a `store show`).
struct ChainRead {
    std::vector<ObjectLink> links;
    std::optional<ChainState> state;
};

// An object's chain as an object reads it when it is made: its links, nearest first, the
// object itself at the front, each with its revision (names and scopes may be left empty),
// and what the chain holds, read in one snapshot. An engine that knows the store unchanged
// since it last read the same object's chain may give the links alone (`held` not read):
// the object then reads what the chain holds at its first read (ReloadChain).
struct LoadedChain {
    std::vector<ObjectLink> links;
    HeldAttributes held;
    bool heldRead = true;
    // The hash of the object's newest change record, read with its revision; empty when
    // none has been recorded (a new object, or a store from before the history).
    std::string historyHead;
};

// Written but not committed: a value, or nothing for a deletion.
using PendingWrites = std::map<std::string, std::optional<StoredValue>, std::less<>>;

// The revision an object had when it was read.
struct RevisionMark {
    std::int64_t id = 0;
    std::int64_t revision = 0;
};

enum class Lookup { Found, Missing, Failed };

enum class CommitOutcome {
    Stored,  // written and committed
    Refused, // the store refused (reason given); nothing written
    Moved,   // an expected revision had moved; nothing written
    Stale,   // the object's revision is not the one its change record was made on (someone
             // saved it since it was read); nothing written: read anew and make it again
};

// One commit of an object's writes: the writes, and the revisions that must still hold
// for them to be stored (none: store whatever the others did).
struct CommitRequest {
    ObjectKey key;
    std::int64_t id = 0;
    const PendingWrites* writes = nullptr;
    const std::vector<RevisionMark>* expected = nullptr;
    // The record of the change, stored in the same transaction; it was made on the
    // object's revision `record->revision - 1`, which the commit checks (Stale when it has
    // moved). Null: none is kept (an engine that keeps no history yet).
    const ChangeRecord* record = nullptr;
};

// The change records of one object, oldest first, and the head its row names.
struct ObjectHistory {
    ObjectKey key;
    std::string head;
    std::vector<ChangeRecord> records;
};

// What a commit sent with the read of its object gave (Engine::LoadWithCommit).
struct LoadedCommit {
    // The object as the read found it, its chain when found, and why a read failed.
    Lookup found = Lookup::Failed;
    LoadedChain chain;
    std::string readError;
    // Whether the object found is the one the commit was sent to, so that the outcome
    // is the commit's; otherwise nothing was written.
    bool committed = false;
    CommitOutcome outcome = CommitOutcome::Refused;
    // As Commit gives them.
    std::vector<RevisionMark> current;
    std::string error;
    std::string userReason;
};

class Engine {
public:
    virtual ~Engine() = default;

    // How messages name the store: its file, or its URI with any password masked.
    virtual std::string Label() const = 0;
    // How long, in seconds, the engine goes on trying to reach a store it lost (a
    // cluster of servers failing over) before a piece of work is refused; 0 when it
    // tries once.
    virtual int FailoverWaitSeconds() const { return 0; }
    virtual void SetBusyTimeout(int milliseconds) = 0;

    // Looks the object and its chain up (at most KvStore_MaxAncestors ancestors, ending
    // where the chain would come back on itself) and reads what the chain holds and the
    // revisions of its links, in one snapshot.
    virtual Lookup LoadChain(const ObjectKey& key, LoadedChain* read, std::string* error) = 0;
    // Reads anew, in one snapshot, what the chain `chain` of a loaded object holds and its
    // revisions (after a commit); an engine may look the chain's parents up again. False
    // with the store's reason when it refused; a gone object holds nothing.
    virtual bool ReloadChain(const std::vector<ObjectLink>& chain, LoadedChain* read,
                             std::string* error) = 0;
    // Checks the expected revisions and writes, in one transaction, advancing the
    // object's revision. On Moved, `current` holds the revisions found instead (-1 for
    // an object gone), in the order of `expected`. On Refused, `error` is the store's
    // reason and `userReason` the same in a user's words ("the disk that holds the store
    // is full").
    virtual CommitOutcome Commit(const CommitRequest& request, std::vector<RevisionMark>* current,
                                 std::string* error, std::string* userReason) = 0;
    // Whether an object made on this store reads its chain at its first use rather than
    // when it is made, so that a save that writes over a load's revisions reads the object
    // with its commit (LoadWithCommit): a server's round trip saved.
    virtual bool ReadsWithCommit() const { return false; }
    // Reads the chain of the object `request.key` as LoadChain does and commits the
    // request as Commit does, to the object `request.id` (the one the caller loaded) and
    // only while it is the object of that name; the engine of a server sends the commit
    // alone, and reads only when its answer says it found another object of the name.
    // This one reads, then commits when the object found is that one.
    virtual void LoadWithCommit(const CommitRequest& request, LoadedCommit* answer) {
        answer->found = LoadChain(request.key, &answer->chain, &answer->readError);
        answer->committed =
            answer->found == Lookup::Found && answer->chain.links.front().id == request.id;
        if (answer->committed) {
            answer->outcome =
                Commit(request, &answer->current, &answer->error, &answer->userReason);
        }
    }

    // The host's store API on this engine (kv_store.h tells what each does).
    virtual bool IsEmpty(bool* empty, std::string* error) = 0;
    virtual bool AddObject(const ObjectKey& key, const std::optional<ObjectKey>& parent,
                           std::string* error) = 0;
    // The object's chain and everything it holds, in one snapshot.
    virtual Lookup ReadWhole(const ObjectKey& key, ChainRead* read, std::string* error) = 0;
    virtual bool
    SetMeta(const std::vector<std::pair<std::string, std::optional<std::string>>>& entries,
            std::string* error) = 0;
    virtual std::optional<std::string> GetMeta(const std::string& key) = 0;
    virtual bool GenerateChains(const KvGenerateChainsPlan& plan, KvGenerateProgress progress,
                                void* progressContext, std::string* error) = 0;
    virtual bool ListObjectNames(std::vector<std::string>* names, std::string* error) = 0;

    // Who makes the changes of this process, as the change records name them: on a file
    // the operating-system account and the host name ("ann@plant-ws3"); an engine on a
    // server gives the role the server authenticated.
    virtual std::string Identity();
    // The history of the object `only`, or of every object that has one when null (in the
    // order of their ids), each oldest first. Missing when `only` is not stored; an
    // engine that keeps no history yet refuses (Failed, with the reason).
    virtual Lookup ReadHistory(const ObjectKey* only, std::vector<ObjectHistory>* histories,
                               std::string* error);

    // What this store's objects held when they were last loaded (for the change records of
    // saves sent with their object's read).
    RecentLoads& RecentlyLoaded() { return recentLoads_; }

private:
    RecentLoads recentLoads_;
};

// The store the process has open; null when none. Objects keep the store they were
// made on alive, so that closing it under them loses nothing they have written.
std::shared_ptr<Engine> CurrentEngine();
void SetCurrentEngine(std::shared_ptr<Engine> engine);

// The busy timeout given to every store opened from now on (and to the open one).
int BusyTimeout();
void SetBusyTimeout(int milliseconds);

// The text a stored value reads as: a text as stored, a number in its shortest form.
std::string ValueText(const StoredValue& value);

// Reports on standard error, in one line, a save the store refused.
void ReportSaveFailure(const std::string& store, const std::string& reason);
// Reports on standard error, in one line, a read the store refused.
void ReportReadFailure(const std::string& store, const std::string& reason);

// False with a reason when a generation plan makes nothing or something a store cannot
// keep (kv_store_generate.cpp).
bool CheckGeneratePlan(const KvGenerateChainsPlan& plan, std::string* reason);

// How a store is opened: an existing one (for reading and writing, or reading only), a
// new one (a file made, or the schema made in a database that holds none), or whichever
// of the two the location allows.
enum class OpenMode { Existing, ReadOnly, New, ExistingOrNew };

// Opens a store on a PostgreSQL server through the store engine's module, loaded at the
// first call (kv_store_server.cpp). `created` tells whether it was made; `refusal` what
// kind of place a failed open found; a module that cannot be loaded refuses the open.
std::shared_ptr<Engine> OpenServerStore(const std::string& uri, OpenMode mode, bool* created,
                                        std::string* error, KvStoreOpenRefusal* refusal);
// Counts one statement sent to a store server and answered, and how many so far.
void CountServerRoundTrip();
unsigned long long ServerRoundTrips();

// The own values a KvReadAsOf of this thread gives the object `key` instead of the stored
// ones; null when none does (kv_history.cpp).
const std::vector<KvOwnValue>* OwnValuesReadAsOf(const ObjectKey& key);

// Opens an SQLite store file (kv_store_sqlite.cpp).
std::shared_ptr<Engine> OpenFileStore(const std::string& path, OpenMode mode, bool* created,
                                      std::string* error, KvStoreOpenRefusal* refusal);

} // namespace kvstore
