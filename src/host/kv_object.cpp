// The host's object library on the store file: slots, the inheriting and plain reads,
// and the writes each object keeps until it commits them in one transaction.
#include "host/kv_object.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <vector>

#include "host/kv_store_db.h"
#include "host/kv_store_text.h"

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
    // The ids of the inheritance chain, nearest first, the object itself at the front.
    std::vector<std::int64_t> chain;
    // Written but not committed: a value, or nothing for a deletion.
    std::map<std::string, std::optional<kvstore::StoredValue>> pending;
};

namespace {

using PendingWrites = std::map<std::string, std::optional<kvstore::StoredValue>>;

void FillSlot(const kvstore::StoredValue& value, CkvSlot& slot) {
    if (value.isNumber) {
        slot.SetNumber(value.number, value.units.c_str());
    } else {
        slot.SetText(value.text.c_str());
    }
}

struct FoundValue {
    kvstore::StoredValue value;
    bool inherited = false;
};

// The nearest stored value of `name` over the chain from `chain[first]` on, in one
// statement: every link that holds the name answers, the nearest is kept.
std::optional<FoundValue> ReadNearest(kvstore::Database& store,
                                      const std::vector<std::int64_t>& chain, std::size_t first,
                                      const char* name) {
    if (first >= chain.size()) {
        return std::nullopt;
    }
    kvstore::Statement read(store.PreparedChainRead(chain.size() - first));
    read.Bind(1, std::string_view(name));
    for (std::size_t index = first; index < chain.size(); ++index) {
        read.Bind(static_cast<int>(index - first + 2), chain[index]);
    }
    std::optional<FoundValue> nearest;
    std::size_t nearestDepth = chain.size();
    int rc = SQLITE_ROW;
    while ((rc = read.Step()) == SQLITE_ROW) {
        const std::int64_t holder = read.Int(0);
        const auto at =
            std::find(chain.begin() + static_cast<std::ptrdiff_t>(first), chain.end(), holder);
        const auto depth = static_cast<std::size_t>(at - chain.begin());
        if (depth < nearestDepth) {
            nearestDepth = depth;
            nearest = FoundValue{kvstore::ReadStoredValue(read, 1), depth > 0};
        }
    }
    if (rc != SQLITE_DONE) {
        kvstore::ReportReadFailure(store.path(), store.LastError());
        return std::nullopt;
    }
    return nearest;
}

std::optional<kvstore::StoredValue> ReadOwn(kvstore::Database& store, std::int64_t id,
                                            const char* name) {
    kvstore::Statement read(store, kvstore::Query::OwnValue);
    read.Bind(1, id);
    read.Bind(2, std::string_view(name));
    const int rc = read.Step();
    if (rc == SQLITE_ROW) {
        return kvstore::ReadStoredValue(read, 0);
    }
    if (rc != SQLITE_DONE) {
        kvstore::ReportReadFailure(store.path(), store.LastError());
    }
    return std::nullopt;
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
    std::size_t first = 0;
    const auto pending = state_->pending.find(name);
    if (pending != state_->pending.end()) {
        if (pending->second) {
            FillSlot(*pending->second, slot);
            return 1;
        }
        first = 1; // the own value is being deleted: only the ancestors count
    }
    const std::optional<FoundValue> found = ReadNearest(*state_->store, state_->chain, first, name);
    if (!found) {
        return 0;
    }
    FillSlot(found->value, slot);
    if (inherited != nullptr) {
        *inherited = found->inherited ? 1 : 0;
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
    const std::optional<kvstore::StoredValue> own = ReadOwn(*state_->store, state_->id, name);
    if (!own) {
        return 0;
    }
    FillSlot(*own, slot);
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

    std::string reason;
    std::vector<kvstore::ObjectLink> chain;
    const kvstore::Lookup found =
        kvstore::FindChain(*state.store, userInstance, state.name, state.scope, &chain, &reason);
    if (found == kvstore::Lookup::Failed) {
        kvstore::ReportReadFailure(state.store->path(), reason);
        return;
    }
    valid_ = true;
    if (found == kvstore::Lookup::Missing) {
        return;
    }
    state.exists = true;
    state.id = chain.front().id;
    state.chain.reserve(chain.size());
    for (const kvstore::ObjectLink& link : chain) {
        state.chain.push_back(link.id);
    }
}

CkvGenericObject::~CkvGenericObject() {
    if (!state_->pending.empty()) {
        Commit();
    }
}

int CkvGenericObject::Exists() const {
    return valid_ && state_->exists ? 1 : 0;
}

bool CkvGenericObject::Commit() {
    State& state = *state_;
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
            kvstore::ReportSaveFailure(store.path(), reason);
            return false;
        }
    }
    if (!WritePending(store, state.id, pending)) {
        kvstore::ReportSaveFailure(store.path(), store.LastError());
        return false;
    }
    if (!transaction.Commit(&reason)) {
        kvstore::ReportSaveFailure(store.path(), reason);
        return false;
    }
    return true;
}
