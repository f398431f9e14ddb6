// SPDX-License-Identifier: MIT
// The store on an SQLite file as an engine of the object library: chains, their values
// and revisions read in one read transaction, commits in one write transaction that
// checks the revisions the writer expects before it writes.
#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "host/store/kv_change_record.h"
#include "host/store/kv_store_engine.h"
#include "host/store/sqlite/kv_store_db.h"

namespace kvstore {

// Fills an empty store file with chains (kv_store_generate.cpp).
bool GenerateFileChains(Database& store, const KvGenerateChainsPlan& plan,
                        KvGenerateProgress progress, void* progressContext, std::string* error);

namespace {

class SqliteEngine final : public Engine {
public:
    explicit SqliteEngine(std::shared_ptr<Database> database) : database_(std::move(database)) {}

    const std::shared_ptr<Database>& database() const { return database_; }

    std::string Label() const override { return database_->path(); }
    void SetBusyTimeout(int milliseconds) override { database_->SetBusyTimeout(milliseconds); }

    // The object by its key, then the chain walked by key; one read transaction, so that
    // the values and the revisions are one state of the file. When the file is as it was
    // at the last chain read, of the same object, that read's links and values are the
    // chain now: they are given from what that read kept, so that a save or a reset after
    // a load reads no value again and still knows the values it changes.
    Lookup LoadChain(const ObjectKey& key, LoadedChain* read, std::string* error) override {
        ReadTransaction snapshot(*database_);
        ObjectLink first;
        std::int64_t parent = 0;
        std::string head;
        const Lookup found = FindObject(*database_, key.userInstance, key.name, key.scope,
                                        &first.id, error, &parent, &first.revision, &head);
        if (found != Lookup::Found) {
            lastChain_.reset();
            return found;
        }
        const std::optional<std::uint32_t> version = database_->DataVersion();
        if (version && lastChain_ && lastChain_->IsOf(key, first, *version)) {
            read->links = lastChain_->links;
            read->held = lastChain_->held;
            read->heldRead = true;
            read->historyHead = std::move(head);
            return Lookup::Found;
        }
        lastChain_.reset();
        if (!ReadHeldChain(*database_, first, parent, read, error)) {
            return Lookup::Failed;
        }
        read->historyHead = std::move(head);
        if (version) {
            lastChain_ = LastChain{key, read->links, read->held, *version};
        }
        return Lookup::Found;
    }

    // The object's parent is looked up again: the chain may have changed since the load.
    bool ReloadChain(const std::vector<ObjectLink>& chain, LoadedChain* read,
                     std::string* error) override {
        ReadTransaction snapshot(*database_);
        ObjectLink first{chain.front().id, {}, {}, 0};
        bool stored = false;
        std::int64_t parent = 0;
        std::string head;
        if (!LinkOf(*database_, first.id, &stored, &parent, &first.revision, &head)) {
            *error = database_->LastError();
            return false;
        }
        if (!stored) {
            read->links.clear();
            read->held.Clear();
            read->historyHead.clear();
            return true;
        }
        read->historyHead = std::move(head);
        return ReadHeldChain(*database_, first, parent, read, error);
    }

    CommitOutcome Commit(const CommitRequest& request, std::vector<RevisionMark>* current,
                         std::string* error, std::string* userReason) override;

    bool IsEmpty(bool* empty, std::string* error) override {
        Statement count(*database_, Query::CountObjects);
        if (count.Step() != SQLITE_ROW) {
            *error = "cannot read " + database_->path() + ": " + database_->LastError();
            return false;
        }
        *empty = count.Int(0) == 0;
        return true;
    }

    bool AddObject(const ObjectKey& key, const std::optional<ObjectKey>& parent,
                   std::string* error) override;

    // One statement without parameters, so run once as it is rather than kept prepared.
    bool ListObjectNames(std::vector<std::string>* names, std::string* error) override {
        const auto collect = [](void* out, int /*columns*/, char** values, char** /*names*/) {
            static_cast<std::vector<std::string>*>(out)->emplace_back(values[0] ? values[0] : "");
            return 0;
        };
        if (sqlite3_exec(database_->handle(), "SELECT DISTINCT name FROM objects ORDER BY name",
                         collect, names, nullptr) != SQLITE_OK) {
            *error = "cannot read " + database_->path() + ": " + database_->LastError();
            return false;
        }
        return true;
    }

    Lookup ReadWhole(const ObjectKey& key, ChainRead* read, std::string* error) override {
        ReadTransaction snapshot(*database_);
        const Lookup found =
            FindChain(*database_, key.userInstance, key.name, key.scope, &read->links, error);
        if (found != Lookup::Found) {
            return found;
        }
        ChainState state;
        for (std::size_t depth = 0; depth < read->links.size(); ++depth) {
            state.revisions.push_back(read->links[depth].revision);
            if (!ReadRowsOf(read->links[depth].id, depth, &state.rows)) {
                *error = database_->LastError();
                return Lookup::Failed;
            }
        }
        read->state = std::move(state);
        return Lookup::Found;
    }

    bool SetMeta(const std::vector<std::pair<std::string, std::optional<std::string>>>& entries,
                 std::string* error) override;

    std::optional<std::string> GetMeta(const std::string& key) override {
        Statement get(*database_, Query::GetMeta);
        get.Bind(1, std::string_view(key));
        if (get.Step() != SQLITE_ROW) {
            return std::nullopt;
        }
        return get.Text(0);
    }

    bool GenerateChains(const KvGenerateChainsPlan& plan, KvGenerateProgress progress,
                        void* progressContext, std::string* error) override {
        return GenerateFileChains(*database_, plan, progress, progressContext, error);
    }

private:
    bool ReadRowsOf(std::int64_t id, std::size_t depth, std::vector<HeldRow>* rows);
    bool WritePending(std::int64_t id, const PendingWrites& pending, const ChangeRecord* record);
    // Whether the object of the commit is still stored under its key.
    bool StillStored(const CommitRequest& request, bool* stored);
    // Whether `marks` are the links of the last chain read, in a file that has not
    // changed since (run inside a transaction).
    bool UnchangedSinceLastChain(const std::vector<RevisionMark>& marks) const;
    // The revisions of the objects of `marks` now, in their order; -1 for one gone.
    bool ReadRevisions(const std::vector<RevisionMark>& marks, std::vector<RevisionMark>* current);
    bool PutRows(std::int64_t id, const std::vector<PendingWrites::const_pointer>& values,
                 std::size_t first, std::size_t count);
    // Stores the change record of a commit to the object `id` (its rows in changes and
    // change_attributes); the object's head is advanced with its revision.
    bool InsertRecord(std::int64_t id, const ChangeRecord& record);
    // The changed attributes of the stored change `changeId`, by name.
    bool ReadChangedValues(std::int64_t changeId, std::vector<ChangedValue>* changes);

public:
    Lookup ReadHistory(const ObjectKey* only, std::vector<ObjectHistory>* histories,
                       std::string* error) override;

private:
    // The chain the last LoadChain read in full, with the data version of the file then.
    struct LastChain {
        ObjectKey key;
        std::vector<ObjectLink> links;
        HeldAttributes held;
        std::uint32_t version = 0;

        bool IsOf(const ObjectKey& other, const ObjectLink& first, std::uint32_t now) const {
            return now == version && other.userInstance == key.userInstance &&
                   other.name == key.name && other.scope == key.scope &&
                   first.id == links.front().id && first.revision == links.front().revision;
        }
    };

    std::shared_ptr<Database> database_;
    std::optional<LastChain> lastChain_;
};

// Adds the attributes of the object `id`, `depth` steps up its chain, to `rows`.
bool SqliteEngine::ReadRowsOf(std::int64_t id, std::size_t depth, std::vector<HeldRow>* rows) {
    Statement read(*database_, Query::ObjectAttributes);
    read.Bind(1, id);
    int rc = SQLITE_ROW;
    while ((rc = read.Step()) == SQLITE_ROW) {
        rows->push_back(HeldRow{depth, read.Text(0), ReadStoredValue(read, 1)});
    }
    return rc == SQLITE_DONE;
}

// Puts `count` values of `values`, from `first` on, in one statement. The names and
// values stay in the commit's pending writes until it ends, so they are bound uncopied; a
// parameter left unbound is NULL (every use of the statement ends by clearing them): the
// number of a text, the text of a number.
bool SqliteEngine::PutRows(std::int64_t id, const std::vector<PendingWrites::const_pointer>& values,
                           std::size_t first, std::size_t count) {
    Statement put(database_->PreparedPut(count));
    put.Bind(1, id);
    for (std::size_t row = 0; row < count; ++row) {
        const auto& [name, value] = *values[first + row];
        const int at = static_cast<int>(row) * PutRowParameters + 2;
        put.BindKept(at, name);
        if (value->isNumber) {
            put.BindKept(at + 1, "number");
            put.Bind(at + 2, value->number);
            put.BindKept(at + 3, value->units);
        } else {
            put.BindKept(at + 1, "text");
            put.BindKept(at + 3, std::string_view());
            put.BindKept(at + 4, value->text);
        }
    }
    return put.Step() == SQLITE_DONE;
}

bool SqliteEngine::WritePending(std::int64_t id, const PendingWrites& pending,
                                const ChangeRecord* record) {
    std::vector<PendingWrites::const_pointer> puts;
    puts.reserve(pending.size());
    for (const auto& entry : pending) {
        if (entry.second) {
            puts.push_back(&entry);
            continue;
        }
        Statement remove(*database_, Query::DeleteAttribute);
        remove.Bind(1, id);
        remove.Bind(2, std::string_view(entry.first));
        if (remove.Step() != SQLITE_DONE) {
            return false;
        }
    }
    for (std::size_t first = 0; first < puts.size(); first += MaxPutRows) {
        if (!PutRows(id, puts, first, std::min(MaxPutRows, puts.size() - first))) {
            return false;
        }
    }
    if (record == nullptr || !database_->HasHistory()) {
        Statement advance(*database_, Query::AdvanceRevision);
        advance.Bind(1, id);
        return advance.Step() == SQLITE_DONE;
    }
    if (!InsertRecord(id, *record)) {
        return false;
    }
    Statement advance(*database_, Query::AdvanceRevisionAndHead);
    advance.Bind(1, id);
    advance.BindKept(2, record->hash);
    return advance.Step() == SQLITE_DONE;
}

namespace {

// Binds a value before or after, from `at` on: its kind, number, units and text, as the
// attributes table keeps one ('none' with nothing else for no value).
void BindChangedValue(Statement& insert, int at, const std::optional<StoredValue>& value) {
    if (!value) {
        insert.BindKept(at, "none");
        insert.BindKept(at + 2, std::string_view());
        return;
    }
    if (value->isNumber) {
        insert.BindKept(at, "number");
        insert.Bind(at + 1, value->number);
        insert.BindKept(at + 2, value->units);
        return;
    }
    insert.BindKept(at, "text");
    insert.BindKept(at + 2, std::string_view());
    insert.BindKept(at + 3, value->text);
}

// Reads a value before or after laid out as BindChangedValue binds it, from `column` on.
std::optional<StoredValue> ReadChangedValue(const Statement& read, int column) {
    if (read.Text(column) == "none") {
        return std::nullopt;
    }
    return ReadStoredValue(read, column);
}

} // namespace

bool SqliteEngine::InsertRecord(std::int64_t id, const ChangeRecord& record) {
    Statement change(*database_, Query::InsertChange);
    change.Bind(1, id);
    change.Bind(2, record.revision);
    change.BindKept(3, record.kind);
    change.BindKept(4, record.what);
    change.Bind(5, record.timeMs);
    change.BindKept(6, record.who);
    change.BindKept(7, record.program);
    change.BindKept(8, record.version);
    change.BindKept(9, record.previousHash);
    change.BindKept(10, record.hash);
    if (change.Step() != SQLITE_DONE) {
        return false;
    }
    const std::int64_t changeId = sqlite3_last_insert_rowid(database_->handle());
    for (const ChangedValue& changed : record.changes) {
        Statement attribute(*database_, Query::InsertChangeAttribute);
        attribute.Bind(1, changeId);
        attribute.BindKept(2, changed.name);
        BindChangedValue(attribute, 3, changed.before);
        BindChangedValue(attribute, 7, changed.after);
        if (attribute.Step() != SQLITE_DONE) {
            return false;
        }
    }
    return true;
}

bool SqliteEngine::ReadChangedValues(std::int64_t changeId, std::vector<ChangedValue>* changes) {
    Statement read(*database_, Query::ChangeAttributes);
    read.Bind(1, changeId);
    int rc = SQLITE_ROW;
    while ((rc = read.Step()) == SQLITE_ROW) {
        changes->push_back(
            ChangedValue{read.Text(0), ReadChangedValue(read, 1), ReadChangedValue(read, 5)});
    }
    return rc == SQLITE_DONE;
}

Lookup SqliteEngine::ReadHistory(const ObjectKey* only, std::vector<ObjectHistory>* histories,
                                 std::string* error) {
    histories->clear();
    ReadTransaction snapshot(*database_);
    std::int64_t onlyId = 0;
    std::string onlyHead;
    if (only != nullptr) {
        const Lookup found = FindObject(*database_, only->userInstance, only->name, only->scope,
                                        &onlyId, error, nullptr, nullptr, &onlyHead);
        if (found != Lookup::Found) {
            return found;
        }
        histories->push_back(ObjectHistory{*only, onlyHead, {}});
    }
    if (!database_->HasHistory()) {
        return Lookup::Found; // a store from before the history, read as it is: none yet
    }
    Statement read(*database_, Query::ObjectChanges);
    if (only != nullptr) {
        read.Bind(1, onlyId);
    } else {
        read.BindNull(1);
    }
    std::int64_t objectId = 0;
    std::vector<std::int64_t> changeIds;
    std::vector<ChangeRecord*> records;
    int rc = SQLITE_ROW;
    while ((rc = read.Step()) == SQLITE_ROW) {
        if (only == nullptr && (histories->empty() || read.Int(1) != objectId)) {
            objectId = read.Int(1);
            histories->push_back(ObjectHistory{
                ObjectKey{static_cast<unsigned long>(read.Int(2)), read.Text(3), read.Text(4)},
                read.Text(5),
                {}});
        }
        ObjectHistory& history = histories->back();
        ChangeRecord record;
        record.key = history.key;
        record.revision = read.Int(6);
        record.kind = read.Text(7);
        record.what = read.Text(8);
        record.timeMs = read.Int(9);
        record.who = read.Text(10);
        record.program = read.Text(11);
        record.version = read.Text(12);
        record.previousHash = read.Text(13);
        record.hash = read.Text(14);
        history.records.push_back(std::move(record));
        changeIds.push_back(read.Int(0));
    }
    if (rc != SQLITE_DONE) {
        *error = database_->LastError();
        return Lookup::Failed;
    }
    std::size_t next = 0;
    for (ObjectHistory& history : *histories) {
        for (ChangeRecord& record : history.records) {
            if (!ReadChangedValues(changeIds[next++], &record.changes)) {
                *error = database_->LastError();
                return Lookup::Failed;
            }
        }
    }
    return Lookup::Found;
}

CommitOutcome SqliteEngine::Commit(const CommitRequest& request, std::vector<RevisionMark>* current,
                                   std::string* error, std::string* userReason) {
    Database& store = *database_;
    WriteTransaction transaction(store);
    const auto refused = [&]() {
        *userReason = SaveRefusalReason(store);
        return CommitOutcome::Refused;
    };
    if (!transaction.Begin(error)) {
        return refused();
    }
    // The revisions are read inside the write transaction, so that no other save slips
    // in between the check and the writes. When the object's own revision is among them,
    // finding it tells that the object is still stored (an id is never given again).
    // When they are those of the last chain read and the file has not changed since,
    // they hold without a read.
    const std::vector<RevisionMark>* const expected = request.expected;
    if (expected != nullptr && UnchangedSinceLastChain(*expected)) {
        *current = *expected;
    } else if (expected != nullptr && !ReadRevisions(*expected, current)) {
        *error = store.LastError();
        return refused();
    }
    bool stored = false;
    if (expected != nullptr && !expected->empty() && expected->front().id == request.id) {
        stored = current->front().revision >= 0;
    } else if (!StillStored(request, &stored)) {
        *error = store.LastError();
        return refused();
    }
    if (!stored) {
        *error =
            "the object " + request.key.name + "@" + request.key.scope + " is no longer stored";
        *userReason = *error;
        return CommitOutcome::Refused;
    }
    if (expected != nullptr) {
        for (std::size_t index = 0; index < expected->size(); ++index) {
            if ((*current)[index].revision != (*expected)[index].revision) {
                return CommitOutcome::Moved;
            }
        }
    }
    if (request.record != nullptr && database_->HasHistory()) {
        // The record's values before were read at the revision before its own: when the
        // object has moved since, they are not the values this commit replaces.
        std::int64_t revision = 0;
        if (expected != nullptr && !expected->empty() && expected->front().id == request.id) {
            revision = current->front().revision;
        } else {
            bool stillThere = false;
            std::int64_t parent = 0;
            if (!LinkOf(store, request.id, &stillThere, &parent, &revision)) {
                *error = store.LastError();
                return refused();
            }
        }
        if (revision != request.record->revision - 1) {
            return CommitOutcome::Stale;
        }
    }
    if (!WritePending(request.id, *request.writes, request.record)) {
        *error = store.LastError();
        return refused();
    }
    if (!transaction.Commit(error)) {
        if (transaction.FileMoved()) {
            *userReason = *error;
            return CommitOutcome::Refused;
        }
        return refused();
    }
    return CommitOutcome::Stored;
}

bool SqliteEngine::StillStored(const CommitRequest& request, bool* stored) {
    Statement stillStored(*database_, Query::ObjectStillStored);
    stillStored.Bind(1, request.id);
    stillStored.Bind(2, static_cast<std::int64_t>(request.key.userInstance));
    stillStored.Bind(3, std::string_view(request.key.name));
    stillStored.Bind(4, std::string_view(request.key.scope));
    const int rc = stillStored.Step();
    *stored = rc == SQLITE_ROW;
    return rc == SQLITE_ROW || rc == SQLITE_DONE;
}

bool SqliteEngine::UnchangedSinceLastChain(const std::vector<RevisionMark>& marks) const {
    if (!lastChain_ || lastChain_->links.size() != marks.size()) {
        return false;
    }
    const std::optional<std::uint32_t> version = database_->DataVersion();
    if (!version || *version != lastChain_->version) {
        return false;
    }
    for (std::size_t index = 0; index < marks.size(); ++index) {
        const ObjectLink& link = lastChain_->links[index];
        if (link.id != marks[index].id || link.revision != marks[index].revision) {
            return false;
        }
    }
    return true;
}

bool SqliteEngine::ReadRevisions(const std::vector<RevisionMark>& marks,
                                 std::vector<RevisionMark>* current) {
    current->clear();
    for (const RevisionMark& mark : marks) {
        current->push_back(RevisionMark{mark.id, -1}); // -1 for an object gone
    }
    for (std::size_t first = 0; first < marks.size(); first += MaxRevisionIds) {
        const std::size_t count = std::min(MaxRevisionIds, marks.size() - first);
        Statement read(database_->PreparedRevisions(count));
        for (std::size_t index = 0; index < count; ++index) {
            read.Bind(static_cast<int>(index) + 1, marks[first + index].id);
        }
        int rc = SQLITE_ROW;
        while ((rc = read.Step()) == SQLITE_ROW) {
            const std::int64_t id = read.Int(0);
            for (RevisionMark& found : *current) {
                if (found.id == id) {
                    found.revision = read.Int(1);
                }
            }
        }
        if (rc != SQLITE_DONE) {
            return false;
        }
    }
    return true;
}

// "NAME@SCOPE (user N)", how messages name an object.
std::string ObjectLabel(const ObjectKey& key) {
    return key.name + "@" + key.scope + " (user " + std::to_string(key.userInstance) + ")";
}

bool SqliteEngine::AddObject(const ObjectKey& key, const std::optional<ObjectKey>& parent,
                             std::string* error) {
    Database& store = *database_;
    std::string reason;
    WriteTransaction transaction(store);
    if (!transaction.Begin(&reason)) {
        *error = "could not save to " + store.path() + ": " + reason;
        return false;
    }
    std::int64_t existingId = 0;
    const Lookup existing =
        FindObject(store, key.userInstance, key.name, key.scope, &existingId, &reason);
    if (existing == Lookup::Failed) {
        *error = "cannot read " + store.path() + ": " + reason;
        return false;
    }
    if (existing == Lookup::Found) {
        *error = ObjectLabel(key) + " exists already";
        return false;
    }

    std::optional<std::int64_t> parentId;
    if (parent) {
        std::int64_t id = 0;
        const Lookup found =
            FindObject(store, parent->userInstance, parent->name, parent->scope, &id, &reason);
        if (found == Lookup::Failed) {
            *error = "cannot read " + store.path() + ": " + reason;
            return false;
        }
        if (found == Lookup::Missing) {
            *error = "the parent " + ObjectLabel(*parent) + " is not stored";
            return false;
        }
        parentId = id;
    }

    Statement insert(store, Query::InsertObject);
    insert.Bind(1, static_cast<std::int64_t>(key.userInstance));
    insert.Bind(2, std::string_view(key.name));
    insert.Bind(3, std::string_view(key.scope));
    if (parentId) {
        insert.Bind(4, *parentId);
    } else {
        insert.BindNull(4);
    }
    if (insert.Step() != SQLITE_DONE || !transaction.Commit(&reason)) {
        if (reason.empty()) {
            reason = store.LastError();
        }
        *error = "could not save to " + store.path() + ": " + reason;
        return false;
    }
    return true;
}

bool SqliteEngine::SetMeta(
    const std::vector<std::pair<std::string, std::optional<std::string>>>& entries,
    std::string* error) {
    Database& store = *database_;
    std::string reason;
    WriteTransaction transaction(store);
    if (!transaction.Begin(&reason)) {
        *error = "could not save to " + store.path() + ": " + reason;
        return false;
    }
    for (const auto& [key, value] : entries) {
        Statement write(store, value ? Query::PutMeta : Query::DeleteMeta);
        write.Bind(1, std::string_view(key));
        if (value) {
            write.Bind(2, std::string_view(*value));
        }
        if (write.Step() != SQLITE_DONE) {
            *error = "could not save to " + store.path() + ": " + store.LastError();
            return false;
        }
    }
    if (!transaction.Commit(&reason)) {
        *error = "could not save to " + store.path() + ": " + reason;
        return false;
    }
    return true;
}

} // namespace

std::shared_ptr<Engine> OpenFileStore(const std::string& path, OpenMode mode, bool* created,
                                      std::string* error, KvStoreOpenRefusal* refusal) {
    struct stat info {};
    const bool create = mode == OpenMode::New ||
                        (mode == OpenMode::ExistingOrNew && ::lstat(path.c_str(), &info) != 0);
    *created = create;
    std::shared_ptr<Database> database =
        create ? Database::Create(path, error)
               : Database::Open(path,
                                mode == OpenMode::ReadOnly ? Database::Mode::ReadOnly
                                                           : Database::Mode::ReadWrite,
                                error, refusal);
    if (!database) {
        return nullptr;
    }
    return std::make_shared<SqliteEngine>(std::move(database));
}

std::shared_ptr<Database> CurrentStore() {
    const auto engine = std::dynamic_pointer_cast<SqliteEngine>(CurrentEngine());
    return engine ? engine->database() : nullptr;
}

} // namespace kvstore
