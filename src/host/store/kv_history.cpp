// SPDX-License-Identifier: MIT
// The history for the host's tools: reading an object's records, checking every chain,
// an object's own values after an earlier change, and reads that see them.
#include "host/store/kv_history.h"

#include <algorithm>
#include <map>
#include <optional>

#include "host/store/kv_change_record.h"
#include "host/store/kv_store_engine.h"

namespace {

using kvstore::ObjectKey;

// Null C strings from the caller become empty ones, since building a std::string from a null
// pointer is undefined.
std::string Text(const char* text) {
    return text != nullptr ? text : "";
}

std::string Label(const ObjectKey& key) {
    return key.name + "@" + key.scope + " (user " + std::to_string(key.userInstance) + ")";
}

KvRecordedValue Recorded(const std::optional<kvstore::StoredValue>& value) {
    KvRecordedValue recorded;
    // With no value the defaults stand, so `present` stays false and the text empty; a stored
    // empty text differs only by `present` being true.
    if (!value) {
        return recorded;
    }
    recorded.present = true;
    recorded.isNumber = value->isNumber;
    recorded.number = value->number;
    recorded.units = value->units;
    // ValueText gives numbers a text too, so a reader can show `text` without looking at
    // `isNumber`.
    recorded.text = kvstore::ValueText(*value);
    return recorded;
}

KvChangeEntry EntryOf(const kvstore::ChangeRecord& record) {
    KvChangeEntry entry;
    entry.revision = record.revision;
    entry.timeMs = record.timeMs;
    entry.kind = record.kind;
    entry.what = record.what;
    entry.who = record.who;
    entry.program = record.program;
    entry.version = record.version;
    entry.previousHash = record.previousHash;
    entry.hash = record.hash;
    for (const kvstore::ChangedValue& changed : record.changes) {
        entry.attributes.push_back(
            KvRecordedAttribute{changed.name, Recorded(changed.before), Recorded(changed.after)});
    }
    return entry;
}

// The history of one object, or the reason it could not be read.
std::optional<kvstore::ObjectHistory> HistoryOf(kvstore::Engine& store, const ObjectKey& key,
                                                std::string* error) {
    std::vector<kvstore::ObjectHistory> histories;
    std::string reason;
    // Passing a key limits the read to that object; KvStore_CheckHistory passes null to get the
    // histories of all objects.
    const kvstore::Lookup found = store.ReadHistory(&key, &histories, &reason);
    if (found == kvstore::Lookup::Missing) {
        *error = Label(key) + " is not stored";
        return std::nullopt;
    }
    // An answer without a history counts as a failure too, so front() below is never called on an
    // empty vector.
    if (found == kvstore::Lookup::Failed || histories.empty()) {
        *error = "cannot read the history in " + store.Label() + ": " + reason;
        return std::nullopt;
    }
    // front() is a reference into the local vector, so without the move every record would be
    // copied.
    return std::move(histories.front());
}

// The first record of `history` that does not match, in words; nothing when all do.
std::optional<std::string> ChainFinding(const kvstore::ObjectHistory& history) {
    // Starts empty because an object's first record must have an empty previous hash; a history
    // whose oldest records were cut off therefore fails at its first remaining record.
    std::string previous;
    // Unset for the first record, which may thus have any revision; only the steps between records
    // are checked.
    std::optional<std::int64_t> revision;
    for (const kvstore::ChangeRecord& record : history.records) {
        const std::string named = Label(history.key) + ": the change record of revision " +
                                  std::to_string(record.revision);
        // After revision 7 only 8 passes; 7 again or 9 is reported. This test comes before the
        // hash tests so that a gap is named as one, not as a differing previous hash.
        if (revision && record.revision != *revision + 1) {
            return named + " does not follow revision " + std::to_string(*revision) +
                   " (a record is missing or was renumbered)";
        }
        if (record.previousHash != previous) {
            return named + " does not name the record before it (its previous hash differs)";
        }
        // Recomputes the hash from the record's content and its previous hash, which the test
        // above has just tied to the record before.
        if (!kvstore::ChangeRecordMatches(record)) {
            return named + " does not match its hash (it was changed after it was written)";
        }
        previous = record.hash;
        revision = record.revision;
    }
    // Removing the newest records leaves a chain that still links up, so only the head can show
    // it. With no records `previous` is empty, and the head must be empty as well.
    if (history.head != previous) {
        return Label(history.key) + ": the head of its history is not its newest record's hash" +
               " (a record was removed, or the head changed)";
    }
    return std::nullopt;
}

// The own values a KvReadAsOf of this thread gives one object.
struct ReadAsOf {
    ObjectKey key;
    std::vector<KvOwnValue> values;
};
// One slot per thread: objects made on other threads keep reading the stored values.
thread_local std::optional<ReadAsOf> t_readAsOf;

} // namespace

namespace kvstore {

// The pointer leads into this thread's slot and holds only until a KvReadAsOf is made or destroyed
// on the thread; callers copy what they keep.
const std::vector<KvOwnValue>* OwnValuesReadAsOf(const ObjectKey& key) {
    if (!t_readAsOf || t_readAsOf->key.userInstance != key.userInstance ||
        t_readAsOf->key.name != key.name || t_readAsOf->key.scope != key.scope) {
        return nullptr;
    }
    return &t_readAsOf->values;
}

} // namespace kvstore

bool KvStore_ReadHistory(unsigned long userInstance, const char* name, const char* scope,
                         std::vector<KvChangeEntry>* changes, std::string* head,
                         std::string* error) {
    const std::shared_ptr<kvstore::Engine> store = kvstore::CurrentEngine();
    if (!store) {
        *error = "no store is open";
        return false;
    }
    const std::optional<kvstore::ObjectHistory> history =
        HistoryOf(*store, ObjectKey{userInstance, Text(name), Text(scope)}, error);
    if (!history) {
        return false;
    }
    // The outputs are touched only once the read has succeeded; on failure the caller's `changes`
    // and `head` stay as they were.
    changes->clear();
    for (const kvstore::ChangeRecord& record : history->records) {
        changes->push_back(EntryOf(record));
    }
    *head = history->head;
    return true;
}

KvCheckOutcome KvStore_CheckHistory(std::string* finding) {
    const std::shared_ptr<kvstore::Engine> store = kvstore::CurrentEngine();
    if (!store) {
        *finding = "no store is open";
        return KvCheckOutcome::Failed;
    }
    std::vector<kvstore::ObjectHistory> histories;
    std::string reason;
    // Any answer but Found is Failed, not Damaged: a store that cannot be read says nothing about
    // its chains.
    if (store->ReadHistory(nullptr, &histories, &reason) != kvstore::Lookup::Found) {
        *finding = "cannot read the history in " + store->Label() + ": " + reason;
        return KvCheckOutcome::Failed;
    }
    for (const kvstore::ObjectHistory& history : histories) {
        if (std::optional<std::string> found = ChainFinding(history)) {
            *finding = std::move(*found);
            return KvCheckOutcome::Damaged;
        }
    }
    // Also the result when there are no histories at all; `finding` is left untouched.
    return KvCheckOutcome::Sound;
}

bool KvStore_OwnValuesAt(unsigned long userInstance, const char* name, const char* scope,
                         long long revision, std::vector<KvOwnValue>* values, std::string* error) {
    const std::shared_ptr<kvstore::Engine> store = kvstore::CurrentEngine();
    if (!store) {
        *error = "no store is open";
        return false;
    }
    const ObjectKey key{userInstance, Text(name), Text(scope)};
    kvstore::ChainRead now;
    std::string reason;
    const kvstore::Lookup found = store->ReadWhole(key, &now, &reason);
    if (found == kvstore::Lookup::Missing) {
        *error = Label(key) + " is not stored";
        return false;
    }
    if (found == kvstore::Lookup::Failed || !now.state) {
        *error = "cannot read " + store->Label() + ": " + reason;
        return false;
    }
    // A second read, separate from ReadWhole, so a save can fall between the two; the revision
    // comparison below detects it.
    const std::optional<kvstore::ObjectHistory> history = HistoryOf(*store, key, error);
    if (!history) {
        return false;
    }
    const std::int64_t current = now.links.front().revision;
    const auto& records = history->records;
    // Undoing is valid only if the newest record made the values just read. With the object at
    // revision 9, records ending at 8 mean a change without a record, and records ending at 10
    // mean a save between the two reads.
    if (records.empty() || records.back().revision != current) {
        *error = records.empty() || records.back().revision < current
                     ? Label(key) + " was changed at revision " + std::to_string(current) +
                           " without a record of it; its history cannot give earlier tables"
                     : Label(key) + " changed while it was read; try again";
        return false;
    }
    // The revision must match a record exactly; otherwise one older than the first record would
    // undo the whole history and pass the result off as a table.
    const bool recorded = std::any_of(records.begin(), records.end(), [&](const auto& record) {
        return record.revision == revision;
    });
    if (!recorded) {
        *error = "the history of " + Label(key) + " has no change of revision " +
                 std::to_string(revision) + " (it has revisions " +
                 std::to_string(records.front().revision) + " to " + std::to_string(current) + ")";
        return false;
    }
    std::map<std::string, kvstore::StoredValue> own;
    for (const kvstore::HeldRow& row : now.state->rows) {
        // Depth 0 is the object itself; rows from ancestors are left out, as these records do not
        // cover their changes.
        if (row.depth == 0) {
            own[row.name] = row.value;
        }
    }
    // Newest first, each later change undone: its values before put back.
    for (auto record = records.rbegin(); record != records.rend() && record->revision > revision;
         ++record) {
        // Say revision 8 changed a value from 10 to 20 and 9 from 20 to 30: for revision 7 the
        // value goes 30, 20, 10. Oldest first would wrongly end at 20. The record of the requested
        // revision itself is not undone.
        for (const kvstore::ChangedValue& changed : record->changes) {
            if (changed.before) {
                own[changed.name] = *changed.before;
            } else {
                // No value before means this change added the attribute, so undoing it removes the
                // name.
                own.erase(changed.name);
            }
        }
    }
    values->clear();
    // The map yields the attributes sorted by name, whatever order the rows came in.
    for (const auto& [attribute, value] : own) {
        values->push_back(
            KvOwnValue{attribute, value.isNumber, value.number, value.units, value.text});
    }
    return true;
}

KvReadAsOf::KvReadAsOf(unsigned long userInstance, const std::string& name,
                       const std::string& scope, std::vector<KvOwnValue> values) {
    // Replaces whatever the slot held: instances on one thread do not stack, and the end of any of
    // them empties the slot.
    t_readAsOf = ReadAsOf{ObjectKey{userInstance, name, scope}, std::move(values)};
}

KvReadAsOf::~KvReadAsOf() {
    // Objects made in the meantime keep their values, having copied them when they were
    // constructed.
    t_readAsOf.reset();
}
