// SPDX-License-Identifier: MIT
// The object store of the process, as the host manages it: one store, opened by the
// host before any object is used; every CkvGenericObject works on it. A store is an
// SQLite file (WAL and a busy timeout let processes on one machine share it) or, where
// the location is a "postgresql://" or "postgres://" URI, a schema on a PostgreSQL
// server that a team shares; both have a schema version of their own. Every function
// below takes either kind of location where it says path or file.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include <tolvex/host/store/kv_store_location.h>

// The schema version this library writes and the newest it reads.
inline constexpr int KvStore_SchemaVersion = 3;
// How long a store waits for another process's write to end before it gives up.
inline constexpr int KvStore_DefaultBusyTimeoutMs = 5000;
// How far up the parent chain an object looks for inherited values; ancestors further
// up are not seen, and a chain that comes back on itself ends where it would repeat.
inline constexpr std::size_t KvStore_MaxAncestors = 256;

// What kind of file an open refused, so that a caller can tell whether making a new
// store would help.
enum class KvStoreOpenRefusal {
    None,      // the store was opened
    NoFile,    // nothing has that name
    EmptyFile, // an empty file: 'store init' makes the store once it is removed
    NotAStore, // a file of another kind: text, another database, a folder, a device
    Unusable,  // a store, or what may be one, that cannot be used now or here: locked past
               // the busy timeout, damaged, newer, changed by hand, unreadable, the disk
               // full or failing
};

// Opens an existing store file, closing any store that was open (also when this open
// fails). False with a reason when the file is missing, unreadable, not a store, of a
// newer version, or damaged where the open reads (its header and its schema); such a file
// is not changed. The open does not read the whole file: damage elsewhere shows as a
// refused read or save when it is met, and KvStore_CheckWhole looks for it everywhere.
// `refusal`, when not null, tells what kind of file was refused. The checks wait for
// another process's lock as long as the busy timeout, as every statement does.
bool KvStore_Open(const char* path, std::string* error, KvStoreOpenRefusal* refusal = nullptr);
// Creates a new, empty store file and opens it, closing any store that was open. False
// with a reason when the file exists already (an existing store is opened with
// KvStore_Open), a write-ahead log of an earlier file of that name is left next to it,
// or the file cannot be made.
bool KvStore_Create(const char* path, std::string* error);
// Opens the store at `location`, or makes it where there is none (a missing file, a
// database without a store); `created` tells which. Failures as for the two above.
bool KvStore_OpenOrCreate(const char* location, bool* created, std::string* error);
// Opens an existing store file for reading only: reads work, every commit is refused
// (reported as any refused commit). Checks and failures as KvStore_Open.
bool KvStore_OpenReadOnly(const char* path, std::string* error,
                          KvStoreOpenRefusal* refusal = nullptr);
// Closes the store of the process; nothing when none is open. Objects made on it still
// read and commit on it until they are destroyed.
void KvStore_Close();
// How many times this process has sent a statement to a store's server and waited for its
// answer: the round trips the benchmarks count. 0 for stores in files.
unsigned long long KvStore_ServerRoundTrips();
// True while a store is open.
bool KvStore_IsOpen();
// How many seconds the open store goes on trying to reach its servers when it lost them
// (a cluster failing over) before it refuses a load or a save; 0 when it tries once (a
// file, one server) or none is open.
int KvStore_FailoverWaitSeconds();
// The path of the open store, or its URI with any password masked; empty when none.
std::string KvStore_Path();
// Sets how long (milliseconds) the store waits for another writer, for the open store
// and every store opened later; KvStore_DefaultBusyTimeoutMs until set.
void KvStore_SetBusyTimeout(int milliseconds);
// True when the open store holds no object. False with a reason when no store is open
// or it cannot be read; `empty` is then untouched.
bool KvStore_IsEmpty(bool* empty, std::string* error);

// Adds an object, with the parent (userInstance, parentName, parentScope) when
// parentName is not null. False with a reason when the object exists already, the
// parent is not stored, or the store refused.
bool KvStore_AddObject(unsigned long userInstance, const char* name, const char* scope,
                       const char* parentName, const char* parentScope, std::string* error);

// One attribute as an object sees it, own or inherited (the nearest wins).
struct KvSeenAttribute {
    std::string name;
    bool isNumber = false; // stored as a number
    double number = 0.0;
    std::string units;
    std::string text; // the stored text; a number in its shortest exact form
    bool inherited = false;
    std::string sourceName; // the object that holds the value
    std::string sourceScope;
};
// Every attribute the object sees, sorted by name. False with a reason when the object
// is not stored.
bool KvStore_ListSeenAttributes(unsigned long userInstance, const char* name, const char* scope,
                                std::vector<KvSeenAttribute>* attributes, std::string* error);
// The name of every object in the store, each once (of any user instance and scope), in
// the order of their bytes. False with a reason when the store cannot be read.
bool KvStore_ListObjectNames(std::vector<std::string>* names, std::string* error);

// The store's current project and scenario (CkvZemLib reads them). An empty project
// clears them: the store then has none.
bool KvStore_SetCurrentProjectScenario(const char* project, const char* scenario,
                                       std::string* error);
// False when the store holds none.
bool KvStore_GetCurrentProjectScenario(std::string* project, std::string* scenario);

// ---- checking a whole store ----------------------------------------------------------

// What a check of the whole store found.
enum class KvCheckOutcome {
    Sound,   // every part of the store reads and agrees with the rest
    Damaged, // `finding` says what is wrong
    Failed,  // the check could not run (no store, locked, a read error); `finding` says why
};

// Told now and then how much of the store a check has read: `done` of about `total` parts
// (pages of a store file); `done` stays below `total` until the check ends. It may be
// called from a thread of the check's own while the check runs.
using KvCheckProgress = void (*)(unsigned long long done, unsigned long long total, void* context);

// Reads the whole open store and checks that it is sound. Opening a store checks only
// what is cheap (its header, version and tables); this reads every part, so it takes as
// long as reading the file. `finding` gets the first problems found, in one line, when the
// store is damaged, or why the check could not run.
KvCheckOutcome KvStore_CheckWhole(KvCheckProgress progress, void* progressContext,
                                  std::string* finding);

// ---- large stores, made in bulk -------------------------------------------------------

// One attribute that KvStore_GenerateChains writes on the root of every chain.
struct KvGeneratedAttribute {
    std::string name;
    bool isNumber = false; // a number with units; otherwise a text
    double number = 0.0;
    std::string units;
    std::string text;
};

// What KvStore_GenerateChains makes: `objectCount` objects of (`userInstance`, `scope`)
// in parent chains `depth` objects deep (the last chain shorter when the count is not a
// multiple of the depth). Object i of chain c (both from 1; 1 the root, which has no
// parent) is named `namePrefix` c "-" i and has object i - 1 of its chain as parent.
// Only the roots hold attributes.
struct KvGenerateChainsPlan {
    unsigned long long objectCount = 0;
    unsigned long long depth = 1;
    unsigned long userInstance = 1;
    std::string scope;
    std::string namePrefix;
    std::vector<KvGeneratedAttribute> rootAttributes;
    // The caller made the store file for this fill and no one else has it open: the fill
    // may keep its undo in a rollback journal (an empty store has next to nothing to
    // undo) and write every page once, instead of twice through the write-ahead log.
    bool storeIsNew = false;
};

// Told now and then how many of the objects have been written.
using KvGenerateProgress = void (*)(unsigned long long written, unsigned long long total,
                                    void* context);

// Fills the open store, which must hold no object, as `plan` says: one transaction, so
// that the store ends up with all of it or, when it fails, as it was. False with a reason
// when no store is open, it holds objects, the plan is empty (no object, depth 0, an
// empty or non-finite attribute), or the store refused.
bool KvStore_GenerateChains(const KvGenerateChainsPlan& plan, KvGenerateProgress progress,
                            void* progressContext, std::string* error);
