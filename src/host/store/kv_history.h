// SPDX-License-Identifier: MIT
// The history of changes the store keeps for every object, as the host's tools read it:
// each stored change with who, when, what and each changed attribute before and after,
// chained per object by SHA-256 (kv_change_record.h); the check of every chain; an
// object's own values as they stood after a change, and reads that see them.
#pragma once

#include <string>
#include <vector>

#include <tolvex/host/store/kv_store.h>

// A value before or after a change; `present` false for no value (removed, or not yet
// stored).
struct KvRecordedValue {
    bool present = false;
    bool isNumber = false; // stored as a number with units
    double number = 0.0;
    std::string units;
    std::string text; // a text as stored; a number in its shortest exact form
};

struct KvRecordedAttribute {
    std::string name;
    KvRecordedValue before;
    KvRecordedValue after;
};

// One stored change of an object.
struct KvChangeEntry {
    long long revision = 0; // the object's revision after it
    long long timeMs = 0;   // UTC, milliseconds since 1970
    std::string kind;       // "pressure", "temperature"; empty when the writer named none
    std::string what;       // save, reset, revert, set
    std::string who;
    std::string program;
    std::string version;
    std::string previousHash;
    std::string hash;
    std::vector<KvRecordedAttribute> attributes; // by name
};

// The history of the object, oldest first, and the head of its chain (the newest
// record's hash; empty when it has none). False with a reason when no store is open, the
// object is not stored or the store refused.
bool KvStore_ReadHistory(unsigned long userInstance, const char* name, const char* scope,
                         std::vector<KvChangeEntry>* changes, std::string* head,
                         std::string* error);

// Walks the chain of every object that has a history: each record's hash must be the one
// its content and the record before give, each record must follow the one before it (its
// revision next, its previous hash that record's hash), and the object's head must be its
// newest record's hash. Damaged names the first object and record that do not match.
KvCheckOutcome KvStore_CheckHistory(std::string* finding);

// One own value of an object.
struct KvOwnValue {
    std::string name;
    bool isNumber = false;
    double number = 0.0;
    std::string units;
    std::string text;
};

// The object's own values as they stood after the change of `revision`: its values now
// with every later change undone. False with a reason when the object is not stored, its
// history has no change of that revision, or changes were made that its history does not
// hold.
bool KvStore_OwnValuesAt(unsigned long userInstance, const char* name, const char* scope,
                         long long revision, std::vector<KvOwnValue>* values, std::string* error);

// While it lives, objects of this thread made for (userInstance, name, scope) read
// `values` as the object's own, instead of the stored ones (its ancestors as stored): a
// table as it stood after an earlier change, read through the same load as today's. For
// reading only: such an object writes nothing.
class KvReadAsOf {
public:
    KvReadAsOf(unsigned long userInstance, const std::string& name, const std::string& scope,
               std::vector<KvOwnValue> values);
    ~KvReadAsOf();
    KvReadAsOf(const KvReadAsOf&) = delete;
    KvReadAsOf& operator=(const KvReadAsOf&) = delete;
};
