// The host's object library on the process's store: slots, the inheriting and plain reads,
// and the writes each object keeps until it commits them in one transaction.
#include "host/store/kv_object.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <vector>

#include "host/store/kv_store_engine.h"
#include "host/store/kv_store_text.h"

namespace {

// The buffer the text form of the inheriting read fills: 127 characters and the
// terminator.
constexpr std::size_t TextBufferSize = 128;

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
    return valid_ ? 1 : 0;
}

// ---- CkvValueObject ---------------------------------------------------------------

namespace {

// One attribute over an object's chain: the object's own value and the nearest
// ancestor's.
struct ChainValues {
    std::optional<kvstore::StoredValue> own;
    std::optional<kvstore::StoredValue> ancestor;
    std::size_t ancestorDepth = 0;
};
using HeldValues = std::map<std::string, ChainValues>;

} // namespace

// Where the object is in the store (resolved once, when it is made) and what it has
// written but not yet committed.
struct CkvValueObject::State {
    std::shared_ptr<kvstore::Engine> store;
    kvstore::ObjectKey key;
    bool exists = false;
    std::int64_t id = 0;
    // The inheritance chain, nearest first, the object itself at the front.
    std::vector<kvstore::ObjectLink> chain;
    // What the engine read with the chain, kept for the first read.
    std::optional<kvstore::ChainState> prefetched;
    // Written but not committed: a value, or nothing for a deletion.
    kvstore::PendingWrites pending;
    // What the chain held at the object's first read since it was made or last committed,
    // per attribute name, and the chain's revisions then; empty until then.
    std::optional<HeldValues> held;
    CkvRevisions revisions;
    // The revisions the next commit requires; none when it stores whatever others did.
    std::optional<CkvRevisions> expected;
    bool lastCommitFoundChanges = false;

    // The values of `name` over the chain, read at the object's first read since it was
    // made or last committed (one statement for every name, or what the engine read with
    // the chain); null when the chain holds no such name, or the store refused (reported
    // on standard error; the next read asks the store again). A null name only reads.
    const ChainValues* HeldOf(const char* name);
    // Why the last commit stored nothing, in a user's words; empty when it stored.
    std::string commitRefusal;
};

namespace {

void FillSlot(const kvstore::StoredValue& value, CkvSlot& slot) {
    if (value.isNumber) {
        slot.SetNumber(value.number, value.units.c_str());
    } else {
        slot.SetText(value.text.c_str());
    }
}

// Sorts what the chain holds by name: the object's own value and, per name, the
// nearest ancestor's.
HeldValues SortHeld(const kvstore::ChainState& read) {
    HeldValues held;
    for (const kvstore::HeldRow& row : read.rows) {
        ChainValues& values = held[row.name];
        if (row.depth == 0) {
            values.own = row.value;
        } else if (!values.ancestor || row.depth < values.ancestorDepth) {
            values.ancestor = row.value;
            values.ancestorDepth = row.depth;
        }
    }
    return held;
}

CkvRevisions RevisionsOf(const std::vector<kvstore::ObjectLink>& chain,
                         const kvstore::ChainState& read) {
    CkvRevisions revisions;
    for (std::size_t depth = 0; depth < chain.size() && depth < read.revisions.size(); ++depth) {
        revisions.push_back(CkvRevision{chain[depth].id, read.revisions[depth]});
    }
    return revisions;
}

} // namespace

const ChainValues* CkvValueObject::State::HeldOf(const char* name) {
    if (!held) {
        kvstore::ChainState read;
        if (prefetched) {
            read = std::move(*prefetched);
            prefetched.reset();
        } else {
            std::string reason;
            if (!store->ReadChainState(chain, &read, &reason)) {
                kvstore::ReportReadFailure(store->Label(), reason);
                return nullptr;
            }
        }
        held = SortHeld(read);
        revisions = RevisionsOf(chain, read);
    }
    if (name == nullptr) {
        return nullptr;
    }
    const auto found = held->find(name);
    return found != held->end() ? &found->second : nullptr;
}

CkvValueObject::CkvValueObject() : state_(std::make_unique<State>()) {}

CkvValueObject::~CkvValueObject() = default;

int CkvValueObject::GetValueWithInheritance(const char* name, CkvSlot& slot, int* inherited) {
    if (inherited != nullptr) {
        *inherited = 0;
    }
    if (!valid_ || !state_->exists || name == nullptr) {
        return 0;
    }
    bool ownDeleted = false;
    const auto pending = state_->pending.find(name);
    if (pending != state_->pending.end()) {
        if (pending->second) {
            FillSlot(*pending->second, slot);
            return 1;
        }
        ownDeleted = true; // the own value is being deleted: only the ancestors count
    }
    const ChainValues* held = state_->HeldOf(name);
    if (held == nullptr) {
        return 0;
    }
    if (held->own && !ownDeleted) {
        FillSlot(*held->own, slot);
        return 1;
    }
    if (!held->ancestor) {
        return 0;
    }
    FillSlot(*held->ancestor, slot);
    if (inherited != nullptr) {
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
    if (!valid_ || !state_->exists || name == nullptr) {
        return 0;
    }
    const auto pending = state_->pending.find(name);
    if (pending != state_->pending.end()) {
        if (!pending->second) {
            return 0;
        }
        FillSlot(*pending->second, slot);
        return 1;
    }
    const ChainValues* held = state_->HeldOf(name);
    if (held == nullptr || !held->own) {
        return 0;
    }
    FillSlot(*held->own, slot);
    return 1;
}

int CkvValueObject::SetValue(const char* name, double number, const char* units, int /*flags*/) {
    // SQLite cannot keep a NaN (it would come back as no number at all); refuse
    // non-finite numbers rather than store something else.
    if (!valid_ || !state_->exists || name == nullptr || *name == '\0' || !std::isfinite(number)) {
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
    if (!valid_ || !state_->exists || name == nullptr || *name == '\0') {
        return 0;
    }
    kvstore::StoredValue value;
    value.text = text != nullptr ? text : "";
    state_->pending[name] = std::move(value);
    return 1;
}

int CkvValueObject::DeleteAttribute(const char* name) {
    if (!valid_ || !state_->exists || name == nullptr || *name == '\0') {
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

    std::string reason;
    kvstore::ChainRead read;
    const kvstore::Lookup found = state.store->LoadChain(state.key, &read, &reason);
    if (found == kvstore::Lookup::Failed) {
        kvstore::ReportReadFailure(state.store->Label(), reason);
        return;
    }
    valid_ = true;
    if (found == kvstore::Lookup::Missing) {
        return;
    }
    state.exists = true;
    state.id = read.links.front().id;
    state.chain = std::move(read.links);
    state.prefetched = std::move(read.state);
}

CkvGenericObject::~CkvGenericObject() {
    if (!state_->pending.empty()) {
        Commit();
    }
}

int CkvGenericObject::Exists() const {
    return valid_ && state_->exists ? 1 : 0;
}

const std::string& CkvGenericObject::CommitRefusal() const {
    return state_->commitRefusal;
}

bool CkvGenericObject::Commit() {
    State& state = *state_;
    state.lastCommitFoundChanges = false;
    state.commitRefusal.clear();
    // Whatever the outcome, the next read sees the store as it is after this commit.
    state.held.reset();
    state.prefetched.reset();
    const std::optional<CkvRevisions> expected = std::move(state.expected);
    state.expected.reset();
    if (state.pending.empty()) {
        return true;
    }
    // Whatever the outcome, these writes have had their one chance: a refused commit
    // leaves nothing of them, in the store or in this object.
    const kvstore::PendingWrites pending = std::move(state.pending);
    state.pending.clear();

    std::vector<kvstore::RevisionMark> marks;
    if (expected) {
        for (const CkvRevision& revision : *expected) {
            marks.push_back(kvstore::RevisionMark{revision.object, revision.revision});
        }
    }
    kvstore::CommitRequest request;
    request.key = state.key;
    request.id = state.id;
    request.writes = &pending;
    request.expected = expected ? &marks : nullptr;
    std::vector<kvstore::RevisionMark> current;
    std::string reason;
    const kvstore::CommitOutcome outcome =
        state.store->Commit(request, &current, &reason, &state.commitRefusal);
    if (outcome == kvstore::CommitOutcome::Moved) {
        state.lastCommitFoundChanges = true;
        state.revisions.clear();
        for (const kvstore::RevisionMark& mark : current) {
            state.revisions.push_back(CkvRevision{mark.id, mark.revision});
        }
        return false;
    }
    if (outcome == kvstore::CommitOutcome::Refused) {
        kvstore::ReportSaveFailure(state.store->Label(), reason);
        return false;
    }
    return true;
}

CkvRevisions CkvGenericObject::Revisions() {
    State& state = *state_;
    if (!valid_ || !state.exists) {
        return {};
    }
    // After a commit that found changes, the revisions found stand until the next read.
    if (!state.held && !state.lastCommitFoundChanges) {
        state.HeldOf(nullptr);
    }
    return state.revisions;
}

void CkvGenericObject::ExpectRevisions(const CkvRevisions& revisions) {
    state_->expected = revisions;
}

bool CkvGenericObject::CommitFoundChanges() const {
    return state_->lastCommitFoundChanges;
}
