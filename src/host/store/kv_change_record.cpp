// SPDX-License-Identifier: MIT
// Change records: made from a commit's writes and its load, encoded canonically, chained
// by SHA-256 (Nettle's, small enough that loading it costs a process start next to
// nothing).
#include "host/store/kv_change_record.h"

#include <nettle/sha2.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>

#include "host/store/kv_change_context.h"
#include "host/store/kv_store_text.h"

namespace kvstore {
namespace {

void AddField(std::string* content, std::string_view field) {
    *content += std::to_string(field.size());
    *content += ':';
    *content += field;
    *content += ',';
}

void AddValue(std::string* content, const std::optional<StoredValue>& value) {
    if (!value) {
        AddField(content, "none");
        AddField(content, "");
        AddField(content, "");
        return;
    }
    if (value->isNumber) {
        AddField(content, "number");
        AddField(content, KvStore_ShortestNumberText(value->number));
        AddField(content, value->units);
        return;
    }
    AddField(content, "text");
    AddField(content, value->text);
    AddField(content, "");
}

// The program's name as the system started it, without its folder.
std::string ProgramName() {
    return program_invocation_short_name != nullptr ? program_invocation_short_name : "";
}

std::int64_t NowMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

StoredValue StoredOf(const HeldValue& held) {
    StoredValue value;
    value.isNumber = held.isNumber;
    value.number = held.number;
    value.units = std::string(held.units);
    value.text = std::string(held.text);
    return value;
}

} // namespace

std::string CanonicalChangeContent(const ChangeRecord& record) {
    std::string content;
    AddField(&content, ChangeEncoding);
    AddField(&content, std::to_string(record.key.userInstance));
    AddField(&content, record.key.name);
    AddField(&content, record.key.scope);
    AddField(&content, record.kind);
    AddField(&content, record.what);
    AddField(&content, std::to_string(record.revision));
    AddField(&content, std::to_string(record.timeMs));
    AddField(&content, record.who);
    AddField(&content, record.program);
    AddField(&content, record.version);
    AddField(&content, std::to_string(record.changes.size()));
    for (const ChangedValue& change : record.changes) {
        AddField(&content, change.name);
        AddValue(&content, change.before);
        AddValue(&content, change.after);
    }
    return content;
}

std::string ChainedChangeHash(const std::string& previousHash, const std::string& content) {
    sha256_ctx context{};
    sha256_init(&context);
    sha256_update(&context, previousHash.size(),
                  reinterpret_cast<const std::uint8_t*>(previousHash.data()));
    sha256_update(&context, content.size(), reinterpret_cast<const std::uint8_t*>(content.data()));
    std::uint8_t digest[SHA256_DIGEST_SIZE];
    sha256_digest(&context, SHA256_DIGEST_SIZE, digest);
    static constexpr char Digits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(SHA256_DIGEST_SIZE * 2);
    for (std::size_t index = 0; index < SHA256_DIGEST_SIZE; ++index) {
        hex += Digits[digest[index] >> 4U];
        hex += Digits[digest[index] & 0x0FU];
    }
    return hex;
}

void SealChangeRecord(ChangeRecord* record) {
    record->hash = ChainedChangeHash(record->previousHash, CanonicalChangeContent(*record));
}

bool ChangeRecordMatches(const ChangeRecord& record) {
    return !record.hash.empty() &&
           record.hash == ChainedChangeHash(record.previousHash, CanonicalChangeContent(record));
}

bool SameStoredValue(const StoredValue& left, const StoredValue& right) {
    if (left.isNumber != right.isNumber) {
        return false;
    }
    if (left.isNumber) {
        // The same bits: 0 and -0 are two values to a reader of the text.
        return KvStore_ShortestNumberText(left.number) ==
                   KvStore_ShortestNumberText(right.number) &&
               left.units == right.units;
    }
    return left.text == right.text;
}

ChangeRecord MakeChangeRecord(const ObjectKey& key, const HeldAttributes& held,
                              const PendingWrites& writes, std::int64_t revisionRead,
                              const std::string& head, const std::string& who) {
    ChangeRecord record;
    record.key = key;
    record.kind = KvChangeContext_Kind();
    record.what = KvChangeContext_What();
    record.revision = revisionRead + 1;
    record.timeMs = NowMilliseconds();
    record.who = who;
    record.program = ProgramName();
    record.version = TOLVEX_VERSION;
    record.previousHash = head;
    for (const auto& [name, after] : writes) {
        std::optional<StoredValue> before;
        HeldValue own;
        if (held.Own(name, &own)) {
            before = StoredOf(own);
        }
        const bool same = before.has_value() == after.has_value() &&
                          (!before || SameStoredValue(*before, *after));
        if (!same) {
            record.changes.push_back(ChangedValue{name, std::move(before), after});
        }
    }
    SealChangeRecord(&record);
    return record;
}

std::string OperatingSystemIdentity() {
    const uid_t uid = ::geteuid();
    std::string account = std::to_string(uid);
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::string buffer(size > 0 ? static_cast<std::size_t>(size) : 16384U, '\0');
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_name != nullptr) {
        account = found->pw_name;
    }
    char host[HOST_NAME_MAX + 1] = {};
    if (::gethostname(host, sizeof host - 1) != 0) {
        host[0] = '\0';
    }
    return account + "@" + host;
}

} // namespace kvstore
