// The object store of the process, as the host manages it: one store file, opened by
// the host before any object is used; every CkvGenericObject works on it. The file is
// an SQLite database with a schema version of its own; WAL and a busy timeout let two
// processes share it.
#pragma once

#include <string>
#include <vector>

// Opens an existing store file, closing any store that was open. False with a reason
// when the file is missing, unreadable, not a store, corrupt or of a newer version;
// such a file is not changed.
bool KvStore_Open(const char* path, std::string* error);
// Creates a new, empty store file and opens it. False with a reason when the file
// exists already (an existing store is opened with KvStore_Open) or cannot be made.
bool KvStore_Create(const char* path, std::string* error);
// Closes the store of the process; nothing when none is open.
void KvStore_Close();
// True while a store is open.
bool KvStore_IsOpen();
// The path of the open store; empty when none.
std::string KvStore_Path();

// Adds an object, with the parent (userInstance, parentName, parentScope) when
// parentName is not null. False with a reason when the object exists already, the
// parent is not stored, or the store refused.
bool KvStore_AddObject(unsigned long userInstance, const char* name, const char* scope,
                       const char* parentName, const char* parentScope, std::string* error);

// One attribute as an object sees it, own or inherited (the nearest wins).
struct KvSeenAttribute {
    std::string name;
    bool isNumber = false;   // stored as a number
    double number = 0.0;
    std::string units;
    std::string text;        // the stored text; a number in its shortest exact form
    bool inherited = false;
    std::string sourceName;  // the object that holds the value
    std::string sourceScope;
};
// Every attribute the object sees, sorted by name. False with a reason when the object
// is not stored.
bool KvStore_ListSeenAttributes(unsigned long userInstance, const char* name, const char* scope,
                                std::vector<KvSeenAttribute>* attributes, std::string* error);

// The store's current project and scenario (CkvZemLib reads them).
bool KvStore_SetCurrentProjectScenario(const char* project, const char* scenario,
                                       std::string* error);
// False when the store holds none.
bool KvStore_GetCurrentProjectScenario(std::string* project, std::string* scenario);
