// SPDX-License-Identifier: MIT
// The host's object library on the process's store: slots, the inheriting and plain reads,
// and the writes each object keeps until it commits them in one transaction.
#include <tolvex/host/store/kv_object.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <map>
#include <optional>
#include <vector>

#include "host/store/kv_change_record.h"
#include "host/store/kv_store_engine.h"
#include "host/store/kv_store_held.h"
#include "host/store/kv_store_text.h"

namespace {

// The buffer the text form of the inheriting read fills: 127 characters and the
// terminator.
constexpr std::size_t TextBufferSize = 128;
// How many times a commit makes its change record anew when other saves keep moving the
// object under it, before it gives up.
constexpr int MaxRecordAttempts = 64;

} // namespace

// ---- CkvSlot ----------------------------------------------------------------------

CkvSlot::CkvSlot(const char* /*name*/, KV_SLOT_TYPE /*type*/) {}

CkvSlot::~CkvSlot() = default;

void CkvSlot::Clear() {
    kind_ = Kind::Empty;
    number_ = 0.0;
    units_.clear();
    text_.clear();
}

int CkvSlot::IsNumber() const {
    return kind_ == Kind::Number ? 1 : 0;
}

double CkvSlot::Number() const {
    return number_;
}

int CkvSlot::HasUnits() const {
    return kind_ == Kind::Number && !units_.empty() ? 1 : 0;
}

char* CkvSlot::Units() {
    return units_.data();
}

int CkvSlot::HasValue() const {
    return kind_ != Kind::Empty ? 1 : 0;
}

const char* CkvSlot::Text() const {
    return text_.c_str();
}

void CkvSlot::SetNumber(double number, const char* units) {
    kind_ = Kind::Number;
    number_ = number;
    units_ = units != nullptr ? units : "";
    text_ = KvStore_ShortestNumberText(number);
}

void CkvSlot::SetText(const char* text) {
    text_ = text != nullptr ? text : "";
    units_.clear();
    // A text that reads as a number is reported as a number (without units), so that
    // values saved as text read back as numbers; Text() still gives the text stored.
    const std::optional<double> number = KvStore_ReadNumberText(text_);
    kind_ = number ? Kind::Number : Kind::Text;
    number_ = number.value_or(0.0);
}

// ---- CkvBase ----------------------------------------------------------------------

CkvBase::~CkvBase() = default;

int CkvBase::IsValid() const {
    ReadIfDeferred();
    return valid_ ? 1 : 0;
}

// ---- CkvValueObject ---------------------------------------------------------------

// Where the object is in the store (resolved once, when it is made) and what it has
// written but not yet committed.
struct CkvValueObject::State {
    std::shared_ptr<kvstore::Engine> store;
    kvstore::ObjectKey key;
    bool exists = false;
    // The chain is read at the object's first use (a store on a server), or with its
    // commit when the writes wait for it.
    bool readDeferred = false;
    std::int64_t id = 0;
    // The inheritance chain, nearest first, the object itself at the front, with the
    // revisions read with what it holds.
    std::vector<kvstore::ObjectLink> chain;
    // Written but not committed: a value, or nothing for a deletion.
    kvstore::PendingWrites pending;
    // What the chain held when the object was made, or at its first read since it last
    // committed; not current after a commit until that read.
    kvstore::LoadedChain held;
    bool heldIsCurrent = false;
    CkvRevisions revisions;
    // The revisions the next commit requires; none when it stores whatever others did.
    std::optional<CkvRevisions> expected;
    bool lastCommitFoundChanges = false;
    // Why the last commit stored nothing, in a user's words; empty when it stored.
    std::string commitRefusal;
    // Reads own values given by a KvReadAsOf, not the stored ones: writes nothing.
    bool readsAsOf = false;

    // Takes what the read of the object's chain found: an object not valid when the
    // store refused (reported on standard error), else stored or not.
    void Take(kvstore::Lookup found, kvstore::LoadedChain read, const std::string& reason,
              bool* valid);
    // Whether writes wait for the commit's read: the object not yet read, and the
    // commit to check revisions that name the object's id (those of its load).
    bool WritesWait() const { return readDeferred && expected && !expected->empty(); }
    // Keeps a chain read: what it holds and the revisions of its links.
    void Keep(kvstore::LoadedChain read);
    // Commits the writes to the object read (its id), checking `expectedNow` if any, with
    // the change record made on what the object read (made again on what is stored when
    // someone saved it since, for a commit that expects nothing).
    bool CommitTo(const kvstore::PendingWrites& pending,
                  const std::optional<CkvRevisions>& expectedNow);
    // Reads the object and commits the writes to the one its load found, in one round
    // trip of a server, with the change record made on that load (`loaded`); what the read
    // finds is taken as the object's (`valid` set).
    bool CommitWithRead(const kvstore::PendingWrites& pending, const CkvRevisions& expectedNow,
                        const kvstore::RecentLoad& loaded, bool* valid);
    // What a commit's outcome makes of the object; false unless it stored.
    bool Answered(kvstore::CommitOutcome outcome, const std::vector<kvstore::RevisionMark>& current,
                  const std::string& reason, std::size_t expectedCount);
    // What the chain holds, read anew at the first read after a commit; false when the
    // store refused (reported on standard error), and the next read asks again.
    bool CurrentHeld();
};

namespace {

void FillSlot(const kvstore::StoredValue& value, CkvSlot& slot) {
    if (value.isNumber) {
        slot.SetNumber(value.number, value.units.c_str());
    } else {
        slot.SetText(value.text.c_str());
    }
}

void FillSlot(const kvstore::HeldValue& value, CkvSlot& slot) {
    if (value.isNumber) {
        slot.SetNumber(value.number, value.units.data());
    } else {
        slot.SetText(value.text.data());
    }
}

} // namespace

void CkvValueObject::State::Take(kvstore::Lookup found, kvstore::LoadedChain read,
                                 const std::string& reason, bool* valid) {
    readDeferred = false;
    if (found == kvstore::Lookup::Failed) {
        kvstore::ReportReadFailure(store->Label(), reason);
        *valid = false;
        return;
    }
    *valid = true;
    if (found == kvstore::Lookup::Missing) {
        return;
    }
    // The chain is the object itself, nearest first, with at most so many ancestors.
    assert(!read.links.empty() && read.links.size() <= KvStore_MaxAncestors + 1);
    exists = true;
    id = read.links.front().id;
    if (store->ReadsWithCommit()) {
        store->RecentlyLoaded().Remember(read);
    }
    Keep(std::move(read));
}

void CkvValueObject::State::Keep(kvstore::LoadedChain read) {
    held = std::move(read);
    // A chain given without its values (the store unchanged since it was last read) is
    // read at the first read.
    heldIsCurrent = held.heldRead;
    if (held.links.empty()) {
        return; // the object is no longer stored: its chain stays as it was
    }
    // A chain read anew still starts at the object itself.
    assert(held.links.front().id == id && held.links.size() <= KvStore_MaxAncestors + 1);
    chain = held.links;
    revisions.clear();
    for (const kvstore::ObjectLink& link : chain) {
        revisions.push_back(CkvRevision{link.id, link.revision});
    }
}

bool CkvValueObject::State::CurrentHeld() {
    if (heldIsCurrent) {
        return true;
    }
    kvstore::LoadedChain read;
    std::string reason;
    if (!store->ReloadChain(chain, &read, &reason)) {
        kvstore::ReportReadFailure(store->Label(), reason);
        return false;
    }
    Keep(std::move(read));
    return true;
}

CkvValueObject::CkvValueObject() : state_(std::make_unique<State>()) {}

CkvValueObject::~CkvValueObject() = default;

void CkvValueObject::ReadIfDeferred() const {
    State& state = *state_;
    if (!state.readDeferred) {
        return;
    }
    // The chain and what it holds are read from one state of the store: a store that
    // refuses the read (locked out, damaged) gives an object that is not valid, so that
    // no reader takes a value it could not read for one that is not stored. The id found
    // here is the one every commit of this object writes to.
    std::string reason;
    kvstore::LoadedChain read;
    const kvstore::Lookup found = state.store->LoadChain(state.key, &read, &reason);
    state.Take(found, std::move(read), reason, &valid_);
}

int CkvValueObject::GetValueWithInheritance(const char* name, CkvSlot& slot, int* inherited) {
    if (inherited != nullptr) {
        *inherited = 0;
    }
    ReadIfDeferred();
    if (!valid_ || !state_->exists || name == nullptr) {
        return 0;
    }
    const std::string_view key(name);
    bool ownDeleted = false;
    if (!state_->pending.empty()) {
        const auto pending = state_->pending.find(key);
        if (pending != state_->pending.end()) {
            if (pending->second) {
                FillSlot(*pending->second, slot);
                return 1;
            }
            ownDeleted = true; // the own value is being deleted: only the ancestors count
        }
    }
    if (!state_->CurrentHeld()) {
        return 0;
    }
    // One search for the nearest value: the object's own, unless it is being deleted, else
    // the nearest ancestor's.
    kvstore::HeldValue value;
    std::size_t depth = 0;
    if (!state_->held.held.Nearest(key, ownDeleted ? 1 : 0, &value, &depth)) {
        return 0;
    }
    FillSlot(value, slot);
    if (inherited != nullptr && depth > 0) {
        *inherited = 1;
    }
    return 1;
}

int CkvValueObject::GetValueWithInheritance(const char* name, char* buffer, int* inherited) {
    CkvSlot slot(nullptr, 0);
    if (buffer == nullptr || !GetValueWithInheritance(name, slot, inherited)) {
        return 0;
    }
    KvStore_CopyToBuffer(slot.Text(), buffer, TextBufferSize);
    return 1;
}

int CkvValueObject::GetValue(const char* name, CkvSlot& slot) {
    ReadIfDeferred();
    if (!valid_ || !state_->exists || name == nullptr) {
        return 0;
    }
    const std::string_view key(name);
    if (!state_->pending.empty()) {
        const auto pending = state_->pending.find(key);
        if (pending != state_->pending.end()) {
            if (!pending->second) {
                return 0;
            }
            FillSlot(*pending->second, slot);
            return 1;
        }
    }
    kvstore::HeldValue value;
    if (!state_->CurrentHeld() || !state_->held.held.Own(key, &value)) {
        return 0;
    }
    FillSlot(value, slot);
    return 1;
}

bool CkvValueObject::WriteAllowed(const char* name) {
    if (name == nullptr || *name == '\0') {
        return false;
    }
    if (state_->WritesWait()) {
        return true;
    }
    ReadIfDeferred();
    return valid_ && state_->exists;
}

int CkvValueObject::SetValue(const char* name, double number, const char* units, int /*flags*/) {
    if (state_->readsAsOf) {
        return 0; // an earlier table, for reading only
    }
    // SQLite cannot keep a NaN (it would come back as no number at all); refuse
    // non-finite numbers rather than store something else.
    if (!std::isfinite(number) || !WriteAllowed(name)) {
        return 0;
    }
    kvstore::StoredValue value;
    value.isNumber = true;
    value.number = number;
    value.units = units != nullptr ? units : "";
    state_->pending[name] = std::move(value);
    return 1;
}

int CkvValueObject::SetValue(const char* name, const char* text, int /*flags*/) {
    if (state_->readsAsOf) {
        return 0; // an earlier table, for reading only
    }
    if (!WriteAllowed(name)) {
        return 0;
    }
    kvstore::StoredValue value;
    value.text = text != nullptr ? text : "";
    state_->pending[name] = std::move(value);
    return 1;
}

int CkvValueObject::DeleteAttribute(const char* name) {
    if (state_->readsAsOf) {
        return 0; // an earlier table, for reading only
    }
    if (!WriteAllowed(name)) {
        return 0;
    }
    state_->pending[name] = std::nullopt;
    return 1;
}

// ---- CkvGenericObject -------------------------------------------------------------

CkvGenericObject::CkvGenericObject(unsigned long userInstance, const char* name, const char* scope,
                                   int /*reserved1*/, const char* /*reserved2*/,
                                   int /*reserved3*/) {
    State& state = *state_;
    state.key.userInstance = userInstance;
    state.key.name = name != nullptr ? name : "";
    state.key.scope = scope != nullptr ? scope : "";
    state.store = kvstore::CurrentEngine();
    if (!state.store || state.key.name.empty()) {
        return;
    }
    // A store file reads the chain now; a server at the object's first use, or with the
    // commit of writes that wait for it.
    state.readDeferred = true;
    const std::vector<KvOwnValue>* own = kvstore::OwnValuesReadAsOf(state.key);
    if (!state.store->ReadsWithCommit() || own != nullptr) {
        ReadIfDeferred();
    }
    if (own != nullptr && valid_ && state.exists) {
        ReadOwnValuesAsOf(*own);
    }
}

void CkvGenericObject::ReadOwnValuesAsOf(const std::vector<KvOwnValue>& own) {
    State& state = *state_;
    if (!state.CurrentHeld()) {
        valid_ = false;
        return;
    }
    kvstore::HeldAttributes held;
    for (const KvOwnValue& value : own) {
        held.Add(0, value.name, value.isNumber, value.number,
                 value.isNumber ? value.units : std::string(),
                 value.isNumber ? std::string() : value.text);
    }
    state.held.held.ForEach(
        [&](std::size_t depth, std::string_view name, const kvstore::HeldValue& value) {
            if (depth > 0) {
                held.Add(depth, name, value.isNumber, value.number, value.units, value.text);
            }
        });
    state.held.held = std::move(held);
    state.readsAsOf = true;
}

CkvGenericObject::~CkvGenericObject() {
    if (!state_->pending.empty()) {
        Commit();
    }
}

int CkvGenericObject::Exists() const {
    ReadIfDeferred();
    return valid_ && state_->exists ? 1 : 0;
}

const std::string& CkvGenericObject::CommitRefusal() const {
    return state_->commitRefusal;
}

namespace {

std::vector<kvstore::RevisionMark> Marks(const std::optional<CkvRevisions>& expected) {
    std::vector<kvstore::RevisionMark> marks;
    if (expected) {
        for (const CkvRevision& revision : *expected) {
            marks.push_back(kvstore::RevisionMark{revision.object, revision.revision});
        }
    }
    return marks;
}

} // namespace

bool CkvValueObject::State::Answered(kvstore::CommitOutcome outcome,
                                     const std::vector<kvstore::RevisionMark>& current,
                                     const std::string& reason, std::size_t expectedCount) {
    // Only an expected revision can have moved, and each is answered with the one found.
    assert(outcome != kvstore::CommitOutcome::Moved || current.size() == expectedCount);
    (void)expectedCount;
    // A refused commit says why, in the user's words; a stored one has no refusal.
    assert(outcome != kvstore::CommitOutcome::Refused || !commitRefusal.empty());
    assert(outcome != kvstore::CommitOutcome::Stored || commitRefusal.empty());
    if (outcome == kvstore::CommitOutcome::Moved) {
        lastCommitFoundChanges = true;
        revisions.clear();
        for (const kvstore::RevisionMark& mark : current) {
            revisions.push_back(CkvRevision{mark.id, mark.revision});
        }
        return false;
    }
    if (outcome == kvstore::CommitOutcome::Refused) {
        kvstore::ReportSaveFailure(store->Label(), reason);
        return false;
    }
    return true;
}

bool CkvValueObject::State::CommitTo(const kvstore::PendingWrites& pending,
                                     const std::optional<CkvRevisions>& expectedNow) {
    // Writes are only kept by a valid object that is stored: a commit always has its id.
    assert(exists && id != 0);
    const std::vector<kvstore::RevisionMark> marks = Marks(expectedNow);
    kvstore::CommitRequest request;
    request.key = key;
    request.id = id;
    request.writes = &pending;
    request.expected = expectedNow ? &marks : nullptr;
    std::vector<kvstore::RevisionMark> current;
    std::string reason;
    kvstore::CommitOutcome outcome = kvstore::CommitOutcome::Stale;
    // The change record says what the writes replace: the object's own values as it read
    // them, at the revision it read. When someone saved the object since (a commit that
    // expects no revisions), the values are read again and the record made anew.
    for (int attempt = 0; attempt < MaxRecordAttempts && outcome == kvstore::CommitOutcome::Stale;
         ++attempt) {
        if (!CurrentHeld()) {
            heldIsCurrent = false;
            commitRefusal = "the store cannot be read now";
            return false;
        }
        const kvstore::ChangeRecord record =
            kvstore::MakeChangeRecord(key, held.held, pending, revisions.front().revision,
                                      held.historyHead, store->Identity());
        request.record = &record;
        current.clear();
        outcome = store->Commit(request, &current, &reason, &commitRefusal);
        // Whatever the outcome, the next read sees the store as it is after this commit.
        heldIsCurrent = false;
    }
    if (outcome == kvstore::CommitOutcome::Stale) {
        commitRefusal = "other saves kept changing the object; nothing was stored";
        kvstore::ReportSaveFailure(store->Label(), commitRefusal);
        return false;
    }
    return Answered(outcome, current, reason, marks.size());
}

bool CkvValueObject::State::CommitWithRead(const kvstore::PendingWrites& pending,
                                           const CkvRevisions& expectedNow,
                                           const kvstore::RecentLoad& loaded, bool* valid) {
    // The writes go to the object the load found: the first of its revisions.
    const std::vector<kvstore::RevisionMark> marks = Marks(expectedNow);
    assert(!marks.empty() && marks.front().id == loaded.id &&
           marks.front().revision == loaded.revision);
    // The commit stores only while the object is at the load's revision, where it holds
    // what the load read: what the writes replace.
    const kvstore::ChangeRecord record = kvstore::MakeChangeRecord(
        key, loaded.own, pending, loaded.revision, loaded.historyHead, store->Identity());
    kvstore::CommitRequest request;
    request.key = key;
    request.id = loaded.id;
    request.writes = &pending;
    request.expected = &marks;
    request.record = &record;
    kvstore::LoadedCommit answer;
    store->LoadWithCommit(request, &answer);
    Take(answer.found, std::move(answer.chain), answer.readError, valid);
    if (answer.committed && answer.outcome != kvstore::CommitOutcome::Stale) {
        commitRefusal = std::move(answer.userReason);
        return Answered(answer.outcome, answer.current, answer.error, marks.size());
    }
    if (!*valid) {
        commitRefusal = "the store cannot be read now: " + answer.readError;
        return false;
    }
    if (!exists) {
        // As writes to an object not stored are: dropped, and not reported.
        commitRefusal = "the object " + key.name + "@" + key.scope + " is not stored";
        return false;
    }
    // Another object of the name, made anew since the load (or a record the commit found
    // stale): the commit goes to the object as read now, as it would have had the object
    // been read when it was made.
    return CommitTo(pending, expectedNow);
}

bool CkvGenericObject::Commit() {
    State& state = *state_;
    state.lastCommitFoundChanges = false;
    state.commitRefusal.clear();
    if (state.pending.empty()) {
        state.expected.reset();
        state.heldIsCurrent = false;
        return true;
    }
    // Writes kept before the object was read go with its read when they wait for it and
    // the load they were made over is known (for their change record); others need the
    // object read first.
    kvstore::RecentLoad loaded;
    const bool withRead = state.WritesWait() && state.store->RecentlyLoaded().Find(
                                                    state.expected->front().object,
                                                    state.expected->front().revision, &loaded);
    if (!withRead) {
        ReadIfDeferred();
    }
    const std::optional<CkvRevisions> expected = std::move(state.expected);
    state.expected.reset();
    // Whatever the outcome, these writes have had their one chance: a refused commit
    // leaves nothing of them, in the store or in this object.
    const kvstore::PendingWrites pending = std::move(state.pending);
    state.pending.clear();
    if (!withRead && (!valid_ || !state.exists)) {
        // Writes that waited for a read which found no object to take them.
        state.commitRefusal = "the object " + state.key.name + "@" + state.key.scope +
                              (valid_ ? " is not stored" : " could not be read");
        return false;
    }
    const bool stored = withRead ? state.CommitWithRead(pending, *expected, loaded, &valid_)
                                 : state.CommitTo(pending, expected);
    // Whatever the outcome, the next read sees the store as it is after this commit.
    state.heldIsCurrent = false;
    return stored;
}

CkvRevisions CkvGenericObject::Revisions() {
    ReadIfDeferred();
    State& state = *state_;
    if (!valid_ || !state.exists) {
        return {};
    }
    // After a commit that found changes, the revisions found stand until the next read.
    if (!state.heldIsCurrent && !state.lastCommitFoundChanges) {
        state.CurrentHeld();
    }
    return state.revisions;
}

void CkvGenericObject::ExpectRevisions(const CkvRevisions& revisions) {
    state_->expected = revisions;
}

bool CkvGenericObject::CommitFoundChanges() const {
    return state_->lastCommitFoundChanges;
}
