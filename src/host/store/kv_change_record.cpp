// SPDX-License-Identifier: MIT
// Change records: made from a commit's writes and its load, encoded canonically, chained
// by SHA-256 (Nettle's, small enough that loading it costs a process start next to
// nothing).
#include "host/store/kv_change_record.h"

#include <nettle/sha2.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <climits>
#include <cstdint>

#include "host/store/kv_change_context.h"
#include "host/store/kv_store_text.h"

namespace kvstore {
namespace {

// What a field adds beside its bytes at most: its length in decimal, ':' and ','.
constexpr std::size_t FieldFraming = 22;
// What a number adds at most: its shortest exact text (a double's takes at most 24).
constexpr std::size_t NumberTextRoom = 24;

// Appends the length, ':', the bytes and ',': "bar" becomes "3:bar," and an empty field "0:,". The
// length in front keeps field borders clear whatever the bytes are: "ab" and "c" give "2:ab,1:c,",
// while "a" and "bc" give "1:a,2:bc,".
void AddField(std::string* content, std::string_view field) {
    // Holds the 20 digits of the largest 64-bit size, so the result of to_chars needs no error
    // check.
    char length[20];
    char* const lengthEnd = std::to_chars(length, length + sizeof length, field.size()).ptr;
    content->append(length, lengthEnd);
    *content += ':';
    *content += field;
    *content += ',';
}

void AddNumberField(std::string* content, std::int64_t number) {
    // The longest case, the lowest 64-bit number, takes 19 digits and a minus sign.
    char digits[20];
    char* const digitsEnd = std::to_chars(digits, digits + sizeof digits, number).ptr;
    AddField(content, std::string_view(digits, static_cast<std::size_t>(digitsEnd - digits)));
}

// An upper bound for the three fields AddValue writes, with "number" as the longest of its kind
// words. No value gives 3 * 22 + 6 = 72; a number with units "bar" gives 72 + 3 + 24 = 99.
std::size_t ValueRoom(const std::optional<StoredValue>& value) {
    const std::size_t words = 3 * FieldFraming + std::string_view("number").size();
    if (!value) {
        return words;
    }
    return words + value->units.size() + (value->isNumber ? NumberTextRoom : value->text.size());
}

// Room for the whole content, so that it is written without growing.
std::size_t ContentRoom(const ChangeRecord& record) {
    // The fields CanonicalChangeContent writes before the changes, their count included; keep the
    // two in step. Too low a figure would cost a reallocation, not change the content.
    constexpr std::size_t HeaderFields = 12;
    std::size_t room = HeaderFields * (FieldFraming + NumberTextRoom) + record.key.name.size() +
                       record.key.scope.size() + record.kind.size() + record.what.size() +
                       record.who.size() + record.program.size() + record.version.size();
    for (const ChangedValue& change : record.changes) {
        room +=
            FieldFraming + change.name.size() + ValueRoom(change.before) + ValueRoom(change.after);
    }
    return room;
}

// Writes three fields in every case (kind, value, units), so that each change takes the same
// number of fields. The kind word tells a missing value, "4:none,0:,0:,", from an empty text,
// "4:text,0:,0:,".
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

// Wall clock time, which can be set back: a later revision may carry an earlier time.
std::int64_t NowMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Whether a value given by its parts is `value`: a number with the same bits and units,
// or the same text.
bool SameValue(bool isNumber, double number, std::string_view units, std::string_view text,
               const StoredValue& value) {
    // The number 5 and the text "5" are different values.
    if (isNumber != value.isNumber) {
        return false;
    }
    if (isNumber) {
        // The same bits: 0 and -0 are two values to a reader of the text.
        return KvStore_ShortestNumberText(number) == KvStore_ShortestNumberText(value.number) &&
               units == value.units;
    }
    // Units are not compared for texts, just as AddValue writes none for them.
    return text == value.text;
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

// These bytes are what gets hashed, so a change to the order, number or form of the fields makes
// existing records fail ChangeRecordMatches. The record's hash and previousHash are not part of
// it; ChainedChangeHash takes the previous hash separately.
std::string CanonicalChangeContent(const ChangeRecord& record) {
    std::string content;
    content.reserve(ContentRoom(record));
    AddField(&content, ChangeEncoding);
    AddField(&content, std::to_string(record.key.userInstance));
    AddField(&content, record.key.name);
    AddField(&content, record.key.scope);
    AddField(&content, record.kind);
    AddField(&content, record.what);
    AddNumberField(&content, record.revision);
    AddNumberField(&content, record.timeMs);
    AddField(&content, record.who);
    AddField(&content, record.program);
    AddField(&content, record.version);
    // Tells how many groups of seven fields follow: a name, three for the value before and three
    // for the value after.
    AddField(&content, std::to_string(record.changes.size()));
    for (const ChangedValue& change : record.changes) {
        AddField(&content, change.name);
        AddValue(&content, change.before);
        AddValue(&content, change.after);
    }
    return content;
}

// Hashes the previous hash, as the text it is given, followed by the content, so each hash depends
// on the whole chain before it. An empty previous hash adds no bytes. The result is 64 lower-case
// hex digits.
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
        // High half first: the byte 0xA7 becomes "a7".
        hex += Digits[digest[index] >> 4U];
        hex += Digits[digest[index] & 0x0FU];
    }
    return hex;
}

// Call it once all other fields are set: a later change to a hashed field or to previousHash makes
// ChangeRecordMatches return false.
void SealChangeRecord(ChangeRecord* record) {
    record->hash = ChainedChangeHash(record->previousHash, CanonicalChangeContent(*record));
}

// Recomputes the hash from the record's own fields. A record without a hash does not match.
// Whether previousHash is really the hash of the record before it is for the caller to compare.
bool ChangeRecordMatches(const ChangeRecord& record) {
    return !record.hash.empty() &&
           record.hash == ChainedChangeHash(record.previousHash, CanonicalChangeContent(record));
}

bool SameStoredValue(const StoredValue& left, const StoredValue& right) {
    return SameValue(left.isNumber, left.number, left.units, left.text, right);
}

// Compares each write with the value held under its name and records those that differ, with the
// value before and after. Writes that change nothing are left out, so the changes may be empty;
// the record is sealed all the same.
ChangeRecord MakeChangeRecord(const ObjectKey& key, const HeldAttributes& held,
                              const PendingWrites& writes, std::int64_t revisionRead,
                              const std::string& head, const std::string& who) {
    ChangeRecord record;
    record.key = key;
    // Kind and what come from the calling thread's KvChangeContext, so this has to run on the
    // writing thread while that context lives.
    record.kind = KvChangeContext_Kind();
    record.what = KvChangeContext_What();
    // A commit made on revision 4 becomes revision 5.
    record.revision = revisionRead + 1;
    record.timeMs = NowMilliseconds();
    record.who = who;
    record.program = ProgramName();
    record.version = TOLVEX_VERSION;
    record.previousHash = head;
    for (const auto& [name, after] : writes) {
        HeldValue own;
        const bool hadValue = held.Own(name, &own);
        // Compared where it is held: only a changed value is copied into the record.
        const bool same =
            hadValue == after.has_value() &&
            (!hadValue || SameValue(own.isNumber, own.number, own.units, own.text, *after));
        if (same) {
            continue;
        }
        // Stays empty when the name held no value, which the content shows as "none".
        std::optional<StoredValue> before;
        if (hadValue) {
            before = StoredOf(own);
        }
        record.changes.push_back(ChangedValue{name, std::move(before), after});
    }
    SealChangeRecord(&record);
    return record;
}

// Gives "account@host" for the effective user. When the account has no readable entry, its number
// stands in, as in "1000@host".
std::string OperatingSystemIdentity() {
    const uid_t uid = ::geteuid();
    std::string account = std::to_string(uid);
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when it knows no limit; 16384 bytes are used then.
    std::string buffer(size > 0 ? static_cast<std::size_t>(size) : 16384U, '\0');
    passwd entry{};
    passwd* found = nullptr;
    // getpwuid_r also returns 0 when there is no such user, and then leaves found null, so both
    // are checked.
    if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_name != nullptr) {
        // Copied while the buffer lives, since pw_name points into it.
        account = found->pw_name;
    }
    char host[HOST_NAME_MAX + 1] = {};
    // One byte less than the array leaves the last zero in place, so a name cut short still ends
    // in NUL.
    if (::gethostname(host, sizeof host - 1) != 0) {
        host[0] = '\0';
    }
    return account + "@" + host;
}

} // namespace kvstore
