// The host's object library on the store file: slots, the inheriting and plain reads,
// and the writes each object keeps until it commits them in one transaction.
#include "host/store/kv_object.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <vector>

#include "host/store/kv_store_db.h"
#include "host/store/kv_store_held.h"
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

// Where the object is in the store (resolved once, when it is made) and what it has
// written but not yet committed.
struct CkvValueObject::State {
    std::shared_ptr<kvstore::Database> store;
    unsigned long userInstance = 0;
    std::string name;
    std::string scope;
    bool exists = false;
    std::int64_t id = 0;
    // Written but not committed: a value, or nothing for a deletion.
    std::map<std::string, std::optional<kvstore::StoredValue>, std::less<>> pending;
    // What the chain held when the object was made, or at its first read since it last
    // committed; not current after a commit until that read.
    kvstore::HeldAttributes held;
    bool heldIsCurrent = false;
    // Why the last commit stored nothing, in a user's words; empty when it stored.
    std::string commitRefusal;
};

namespace {

using PendingWrites = std::map<std::string, std::optional<kvstore::StoredValue>, std::less<>>;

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

// Reads what the chain up from the object `id` holds, in one read transaction; false,
// reported on standard error, when the store refuses.
bool ReadHeld(kvstore::Database& store, std::int64_t id, std::int64_t parent,
              kvstore::HeldAttributes& held) {
    std::string reason;
    if (!kvstore::ReadHeldChain(store, id, parent, &held, &reason)) {
        kvstore::ReportReadFailure(store.path(), reason);
        return false;
    }
    return true;
}

// What the chain holds, read anew at the first read after a commit (its parent looked up
// again: the chain may have changed); false when the store refused, and the next read
// asks again.
bool CurrentHeld(kvstore::Database& store, std::int64_t id, kvstore::HeldAttributes& held,
                 bool& current) {
    if (current) {
        return true;
    }
    kvstore::ReadTransaction snapshot(store);
    std::int64_t parent = 0;
    if (!kvstore::ParentOf(store, id, &parent)) {
        kvstore::ReportReadFailure(store.path(), store.LastError());
        return false;
    }
    current = ReadHeld(store, id, parent, held);
    return current;
}

bool WritePending(kvstore::Database& store, std::int64_t id, const PendingWrites& pending) {
    for (const auto& [name, value] : pending) {
        if (!value) {
            kvstore::Statement remove(store, kvstore::Query::DeleteAttribute);
            remove.Bind(1, id);
            remove.Bind(2, std::string_view(name));
            if (remove.Step() != SQLITE_DONE) {
                return false;
            }
            continue;
        }
        kvstore::Statement put(store, kvstore::Query::PutAttribute);
        put.Bind(1, id);
        put.Bind(2, std::string_view(name));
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
    return true;
}

} // namespace

CkvValueObject::CkvValueObject() : state_(std::make_unique<State>()) {}

CkvValueObject::~CkvValueObject() = default;

int CkvValueObject::GetValueWithInheritance(const char* name, CkvSlot& slot, int* inherited) {
    if (inherited != nullptr) {
        *inherited = 0;
    }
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
    if (!CurrentHeld(*state_->store, state_->id, state_->held, state_->heldIsCurrent)) {
        return 0;
    }
    kvstore::HeldValue value;
    if (!ownDeleted && state_->held.Own(key, &value)) {
        FillSlot(value, slot);
        return 1;
    }
    if (!state_->held.Inherited(key, &value)) {
        return 0;
    }
    FillSlot(value, slot);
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
    if (!CurrentHeld(*state_->store, state_->id, state_->held, state_->heldIsCurrent) ||
        !state_->held.Own(key, &value)) {
        return 0;
    }
    FillSlot(value, slot);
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
    state.userInstance = userInstance;
    state.name = name != nullptr ? name : "";
    state.scope = scope != nullptr ? scope : "";
    state.store = kvstore::CurrentStore();
    if (!state.store || state.name.empty()) {
        return;
    }

    // The chain and what it holds are read now, from one state of the store: a store
    // that refuses the read (locked out, damaged) gives an object that is not valid, so
    // that no reader takes a value it could not read for one that is not stored.
    kvstore::ReadTransaction snapshot(*state.store);
    std::string reason;
    std::int64_t parent = 0;
    const kvstore::Lookup found = kvstore::FindObject(*state.store, userInstance, state.name,
                                                      state.scope, &state.id, &reason, &parent);
    if (found == kvstore::Lookup::Failed) {
        kvstore::ReportReadFailure(state.store->path(), reason);
        return;
    }
    if (found == kvstore::Lookup::Missing) {
        valid_ = true;
        return;
    }
    if (!ReadHeld(*state.store, state.id, parent, state.held)) {
        return; // refused and reported
    }
    state.heldIsCurrent = true;
    valid_ = true;
    state.exists = true;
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
    state.commitRefusal.clear();
    // Whatever the outcome, the next read sees the store as it is after this commit.
    state.heldIsCurrent = false;
    if (state.pending.empty()) {
        return true;
    }
    // Whatever the outcome, these writes have had their one chance: a refused commit
    // leaves nothing of them, in the store or in this object.
    const PendingWrites pending = std::move(state.pending);
    state.pending.clear();

    kvstore::Database& store = *state.store;
    std::string reason;
    kvstore::WriteTransaction transaction(store);
    if (!transaction.Begin(&reason)) {
        state.commitRefusal = kvstore::SaveRefusalReason(store.handle());
        kvstore::ReportSaveFailure(store.path(), reason);
        return false;
    }
    {
        kvstore::Statement stillStored(store, kvstore::Query::ObjectStillStored);
        stillStored.Bind(1, state.id);
        stillStored.Bind(2, static_cast<std::int64_t>(state.userInstance));
        stillStored.Bind(3, std::string_view(state.name));
        stillStored.Bind(4, std::string_view(state.scope));
        const int rc = stillStored.Step();
        if (rc != SQLITE_ROW) {
            reason = rc == SQLITE_DONE
                         ? "the object " + state.name + "@" + state.scope + " is no longer stored"
                         : store.LastError();
            state.commitRefusal =
                rc == SQLITE_DONE ? reason : kvstore::SaveRefusalReason(store.handle());
            kvstore::ReportSaveFailure(store.path(), reason);
            return false;
        }
    }
    if (!WritePending(store, state.id, pending)) {
        state.commitRefusal = kvstore::SaveRefusalReason(store.handle());
        kvstore::ReportSaveFailure(store.path(), store.LastError());
        return false;
    }
    if (!transaction.Commit(&reason)) {
        state.commitRefusal = kvstore::SaveRefusalReason(store.handle());
        kvstore::ReportSaveFailure(store.path(), reason);
        return false;
    }
    return true;
}
