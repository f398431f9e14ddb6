// The store on an SQLite file as an engine of the object library: chains, their values
// and revisions read in one read transaction, commits in one write transaction that
// checks the revisions the writer expects before it writes.
#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>

#include "host/store/kv_store_db.h"
#include "host/store/kv_store_engine.h"

namespace kvstore {

// Fills an empty store file with chains (kv_store_generate.cpp).
bool GenerateFileChains(Database& store, const KvGenerateChainsPlan& plan,
                        KvGenerateProgress progress, void* progressContext, std::string* error);

namespace {

// Holds the database by shared pointer, which CurrentStore also hands out, so the connection can
// outlive the engine. Its methods return early on failure without committing; only a transaction
// whose Commit succeeded counts as saved.
class SqliteEngine final : public Engine {
public:
    explicit SqliteEngine(std::shared_ptr<Database> database) : database_(std::move(database)) {}

    const std::shared_ptr<Database>& database() const { return database_; }

    std::string Label() const override { return database_->path(); }
    void SetBusyTimeout(int milliseconds) override { database_->SetBusyTimeout(milliseconds); }

    // Reads the links alone and empties `state`, so that values of an earlier read are not taken
    // for those of this chain. ReadChainState fetches them when they are needed.
    Lookup LoadChain(const ObjectKey& key, ChainRead* read, std::string* error) override {
        read->state.reset();
        return FindChain(*database_, key.userInstance, key.name, key.scope, &read->links, error);
    }

    bool ReadChainState(const std::vector<ObjectLink>& chain, ChainState* state,
                        std::string* error) override {
        // One read transaction: the values and the revisions are one state of the file.
        ReadTransaction snapshot(*database_);
        return ReadState(chain, state, error);
    }

    CommitOutcome Commit(const CommitRequest& request, std::vector<RevisionMark>* current,
                         std::string* error, std::string* userReason) override;

    bool IsEmpty(bool* empty, std::string* error) override {
        Statement count(*database_, Query::CountObjects);
        // A count comes back as a row even when it is 0, so anything other than a row is a failed
        // read, not an empty store.
        if (count.Step() != SQLITE_ROW) {
            *error = "cannot read " + database_->path() + ": " + database_->LastError();
            return false;
        }
        *empty = count.Int(0) == 0;
        return true;
    }

    bool AddObject(const ObjectKey& key, const std::optional<ObjectKey>& parent,
                   std::string* error) override;

    // Walks the chain and reads its values and revisions in one snapshot, so that no commit can
    // fall between the links and the state. `read->state` is assigned only after both reads
    // succeed; otherwise it is left as it came in.
    Lookup ReadWhole(const ObjectKey& key, ChainRead* read, std::string* error) override {
        ReadTransaction snapshot(*database_);
        const Lookup found =
            FindChain(*database_, key.userInstance, key.name, key.scope, &read->links, error);
        if (found != Lookup::Found) {
            return found;
        }
        ChainState state;
        if (!ReadState(read->links, &state, error)) {
            return Lookup::Failed;
        }
        read->state = std::move(state);
        return Lookup::Found;
    }

    bool SetMeta(const std::vector<std::pair<std::string, std::optional<std::string>>>& entries,
                 std::string* error) override;

    // Gives nothing both for a key that is not stored and for a read that fails; the two are not
    // told apart.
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
    bool ReadState(const std::vector<ObjectLink>& chain, ChainState* state, std::string* error);
    bool WritePending(std::int64_t id, const PendingWrites& pending);

    std::shared_ptr<Database> database_;
};

// The place of `id` on the chain, nearest object first: on ids 7, 3, 9 the id 3 gives 1. An id not
// on the chain gives chain.size(), which callers must not use as an index.
std::size_t DepthOf(const std::vector<ObjectLink>& chain, std::int64_t id) {
    const auto at = std::find_if(chain.begin(), chain.end(),
                                 [id](const ObjectLink& link) { return link.id == id; });
    return static_cast<std::size_t>(at - chain.begin());
}

// Opens no transaction itself; both callers hold a ReadTransaction around it, which makes the two
// queries below see the same state.
bool SqliteEngine::ReadState(const std::vector<ObjectLink>& chain, ChainState* state,
                             std::string* error) {
    state->rows.clear();
    // One revision per link, at the link's depth. The -1 stays for an object whose row is not
    // returned, the same mark Commit uses for an object that is gone.
    state->revisions.assign(chain.size(), -1);
    {
        // The statement is made for this chain length, with one parameter per link. Parameters
        // count from 1 and columns from 0, hence index + 1 when binding. The block ends the
        // statement's life before the revisions are queried.
        Statement read(database_->PreparedChainAttributes(chain.size()));
        for (std::size_t index = 0; index < chain.size(); ++index) {
            read.Bind(static_cast<int>(index + 1), chain[index].id);
        }
        int rc = SQLITE_ROW;
        while ((rc = read.Step()) == SQLITE_ROW) {
            state->rows.push_back(
                HeldRow{DepthOf(chain, read.Int(0)), read.Text(1), ReadStoredValue(read, 2)});
        }
        if (rc != SQLITE_DONE) {
            *error = database_->LastError();
            return false;
        }
    }
    Statement revisions(database_->PreparedChainRevisions(chain.size()));
    for (std::size_t index = 0; index < chain.size(); ++index) {
        revisions.Bind(static_cast<int>(index + 1), chain[index].id);
    }
    int rc = SQLITE_ROW;
    while ((rc = revisions.Step()) == SQLITE_ROW) {
        const std::size_t depth = DepthOf(chain, revisions.Int(0));
        // DepthOf gives chain.size() for an id that is not on the chain; writing there would run
        // past the end of `revisions`.
        if (depth < chain.size()) {
            state->revisions[depth] = revisions.Int(1);
        }
    }
    if (rc != SQLITE_DONE) {
        *error = database_->LastError();
        return false;
    }
    return true;
}

// Applies the writes one by one, then advances the object's revision once for the whole batch,
// also when the batch is empty. On false some writes may already have run, so it must be called
// inside a write transaction; the caller fetches the error text.
bool SqliteEngine::WritePending(std::int64_t id, const PendingWrites& pending) {
    for (const auto& [name, value] : pending) {
        // An entry without a value stands for a removal of the attribute.
        if (!value) {
            Statement remove(*database_, Query::DeleteAttribute);
            remove.Bind(1, id);
            remove.Bind(2, std::string_view(name));
            if (remove.Step() != SQLITE_DONE) {
                return false;
            }
            continue;
        }
        Statement put(*database_, Query::PutAttribute);
        put.Bind(1, id);
        put.Bind(2, std::string_view(name));
        // Parameters 3 to 6 are kind, number, units and text, the order in which ReadStoredValue
        // reads them back. The kind must be spelled "number" exactly, since any other word is read
        // as a text.
        if (value->isNumber) {
            put.Bind(3, std::string_view("number"));
            put.Bind(4, value->number);
            put.Bind(5, std::string_view(value->units));
            put.BindNull(6);
        } else {
            put.Bind(3, std::string_view("text"));
            put.BindNull(4);
            put.Bind(5, std::string_view());
            put.Bind(6, std::string_view(value->text));
        }
        if (put.Step() != SQLITE_DONE) {
            return false;
        }
    }
    Statement advance(*database_, Query::AdvanceRevision);
    advance.Bind(1, id);
    return advance.Step() == SQLITE_DONE;
}

// Stored means committed; Moved means that an expected revision no longer holds and `current` has
// the present ones; Refused comes with `error` and `userReason`.
CommitOutcome SqliteEngine::Commit(const CommitRequest& request, std::vector<RevisionMark>* current,
                                   std::string* error, std::string* userReason) {
    Database& store = *database_;
    WriteTransaction transaction(store);
    // The reason is taken from the connection's handle, so this is called right at the failing
    // step, before another statement runs on that connection.
    const auto refused = [&]() {
        *userReason = SaveRefusalReason(store.handle());
        return CommitOutcome::Refused;
    };
    if (!transaction.Begin(error)) {
        return refused();
    }
    {
        // The id is checked together with user, name and scope, so that the writes go to the
        // object the caller loaded.
        Statement stillStored(store, Query::ObjectStillStored);
        stillStored.Bind(1, request.id);
        stillStored.Bind(2, static_cast<std::int64_t>(request.key.userInstance));
        stillStored.Bind(3, std::string_view(request.key.name));
        stillStored.Bind(4, std::string_view(request.key.scope));
        const int rc = stillStored.Step();
        if (rc != SQLITE_ROW) {
            // SQLITE_DONE means the query worked and found no row. SQLite then has no error to
            // describe, so the message is made here and serves as the user's reason too.
            if (rc != SQLITE_DONE) {
                *error = store.LastError();
                return refused();
            }
            *error =
                "the object " + request.key.name + "@" + request.key.scope + " is no longer stored";
            *userReason = *error;
            return CommitOutcome::Refused;
        }
    }
    // The check runs inside the write transaction, so that no other save slips in
    // between it and the writes.
    if (request.expected != nullptr) {
        // Without expected revisions this check is skipped and the writes go ahead whatever the
        // stored revisions are.
        bool moved = false;
        current->clear();
        for (const RevisionMark& mark : *request.expected) {
            Statement revision(store, Query::ObjectRevision);
            revision.Bind(1, mark.id);
            const int rc = revision.Step();
            if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
                *error = store.LastError();
                return refused();
            }
            // A vanished object counts as revision -1, which differs from any revision it was read
            // with.
            const std::int64_t now = rc == SQLITE_ROW ? revision.Int(0) : -1;
            // The loop goes on after the first difference, so that `current` covers all the
            // expected objects. With 7 at 4 and 3 at 2 expected, and 7 now at 5, it holds 5 and 2,
            // and the result is Moved.
            moved = moved || now != mark.revision;
            current->push_back(RevisionMark{mark.id, now});
        }
        if (moved) {
            // Returns before anything has been written, so the caller can look at `current` and
            // decide anew.
            return CommitOutcome::Moved;
        }
    }
    if (!WritePending(request.id, *request.writes)) {
        *error = store.LastError();
        return refused();
    }
    if (!transaction.Commit(error)) {
        return refused();
    }
    return CommitOutcome::Stored;
}

// "NAME@SCOPE (user N)", how messages name an object.
std::string ObjectLabel(const ObjectKey& key) {
    return key.name + "@" + key.scope + " (user " + std::to_string(key.userInstance) + ")";
}

// The checks for the object and its parent share the write transaction with the insert, so neither
// answer can be changed by another writer before the commit.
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

    // Stays empty for an object without a parent, whose parent column is then bound to NULL.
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
    // Commit runs only when the insert succeeded. A failed commit can leave its text in `reason`;
    // after a failed insert `reason` is still empty, and the database's last error is taken
    // instead.
    if (insert.Step() != SQLITE_DONE || !transaction.Commit(&reason)) {
        if (reason.empty()) {
            reason = store.LastError();
        }
        *error = "could not save to " + store.path() + ": " + reason;
        return false;
    }
    return true;
}

// Saves all entries or none: a failure at any of them returns before the commit. An entry without
// a value deletes its key.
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
        // The second parameter belongs to PutMeta; a deletion binds the key alone.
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
    // lstat does not follow links, so in ExistingOrNew mode a symbolic link counts as existing
    // even when its target is gone, and is opened rather than created over. Any lstat failure
    // counts as no file.
    const bool create = mode == OpenMode::New ||
                        (mode == OpenMode::ExistingOrNew && ::lstat(path.c_str(), &info) != 0);
    *created = create;
    std::shared_ptr<Database> database =
        create ? Database::Create(path, error)
               : Database::Open(path,
                                mode == OpenMode::ReadOnly ? Database::Mode::ReadOnly
                                                           : Database::Mode::ReadWrite,
                                error, refusal);
    // `created` was set before the attempt, so it tells that creation was chosen, not that it
    // worked; a null result must be checked first. `refusal` is passed on only when opening an
    // existing file.
    if (!database) {
        return nullptr;
    }
    return std::make_shared<SqliteEngine>(std::move(database));
}

// Null when there is no current engine or when it is of another kind, such as a server store, so
// callers that need the SQLite database must check the result.
std::shared_ptr<Database> CurrentStore() {
    const auto engine = std::dynamic_pointer_cast<SqliteEngine>(CurrentEngine());
    return engine ? engine->database() : nullptr;
}

} // namespace kvstore
