// SPDX-License-Identifier: MIT
// The store on an SQLite file as an engine of the object library: chains, their values
// and revisions read in one read transaction, commits in one write transaction that
// checks the revisions the writer expects before it writes.
#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <optional>
#include <vector>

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
    // at the last chain read, of the same object, that read's links are the chain now:
    // they are given without the values, which the object reads only when it reads at all
    // (a save or a reset only writes). Once such an object has read them after all (the
    // same object loaded again), its chain is read in full at once again.
    Lookup LoadChain(const ObjectKey& key, LoadedChain* read, std::string* error) override {
        ReadTransaction snapshot(*database_);
        ObjectLink first;
        std::int64_t parent = 0;
        const Lookup found = FindObject(*database_, key.userInstance, key.name, key.scope,
                                        &first.id, error, &parent, &first.revision);
        if (found != Lookup::Found) {
            lastChain_.reset();
            return found;
        }
        const std::optional<std::uint32_t> version = database_->DataVersion();
        if (version && lastChain_ && !lastChain_->valuesWanted &&
            lastChain_->IsOf(key, first, *version)) {
            read->links = lastChain_->links;
            read->held.Clear();
            read->heldRead = false;
            return Lookup::Found;
        }
        if (!ReadHeldChain(*database_, first, parent, read, error)) {
            lastChain_.reset();
            return Lookup::Failed;
        }
        const bool valuesWanted = lastChain_ && lastChain_->valuesWanted &&
                                  lastChain_->IsOf(key, first, lastChain_->version);
        lastChain_.reset();
        if (version) {
            lastChain_ = LastChain{key, read->links, *version, valuesWanted};
        }
        return Lookup::Found;
    }

    // The object's parent is looked up again: the chain may have changed since the load.
    bool ReloadChain(const std::vector<ObjectLink>& chain, LoadedChain* read,
                     std::string* error) override {
        if (lastChain_ && lastChain_->links.front().id == chain.front().id) {
            lastChain_->valuesWanted = true;
        }
        ReadTransaction snapshot(*database_);
        ObjectLink first{chain.front().id, {}, {}, 0};
        bool stored = false;
        std::int64_t parent = 0;
        if (!LinkOf(*database_, first.id, &stored, &parent, &first.revision)) {
            *error = database_->LastError();
            return false;
        }
        if (!stored) {
            read->links.clear();
            read->held.Clear();
            return true;
        }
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
    bool WritePending(std::int64_t id, const PendingWrites& pending);
    // Whether the object of the commit is still stored under its key.
    bool StillStored(const CommitRequest& request, bool* stored);
    // Whether `marks` are the links of the last chain read, in a file that has not
    // changed since (run inside a transaction).
    bool UnchangedSinceLastChain(const std::vector<RevisionMark>& marks) const;
    // The revisions of the objects of `marks` now, in their order; -1 for one gone.
    bool ReadRevisions(const std::vector<RevisionMark>& marks, std::vector<RevisionMark>* current);
    bool PutRows(std::int64_t id, const std::vector<PendingWrites::const_pointer>& values,
                 std::size_t first, std::size_t count);

    // The chain the last LoadChain read in full, with the data version of the file then.
    struct LastChain {
        ObjectKey key;
        std::vector<ObjectLink> links;
        std::uint32_t version = 0;
        // Set when an object given these links alone read the values after all.
        bool valuesWanted = false;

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

bool SqliteEngine::WritePending(std::int64_t id, const PendingWrites& pending) {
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
    Statement advance(*database_, Query::AdvanceRevision);
    advance.Bind(1, id);
    return advance.Step() == SQLITE_DONE;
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
    if (!WritePending(request.id, *request.writes)) {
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
