// SPDX-License-Identifier: MIT
// The change records every stored change leaves: how a record is made from what a commit
// writes and what its load read, how its content is encoded canonically, and how it is
// chained to the object's record before it by SHA-256. Engine-neutral: an engine only
// stores the record in the commit's transaction and reads it back. Nothing outside
// src/host includes this.
#pragma once

#include <string>

#include "host/store/kv_store_engine.h"

namespace kvstore {

// The version word that opens every record's content; a new encoding takes a new word.
inline constexpr const char* ChangeEncoding = "tolvex-change-1";

// The content of a record, the bytes its hash covers. Each field is written as its length
// in decimal, a colon, its bytes and a comma, so that no field's bytes can pass for
// another's. The fields, in order: ChangeEncoding, the user instance, the name, the scope,
// the kind, what happened, the revision, the time (milliseconds), who, the program, its
// version, the number of changed attributes; then for each changed attribute, by name in
// byte order, its name, its value before and its value after. A value is three fields:
// "none", "number" or "text"; the number in its shortest exact text (empty for none and
// for a text) or the text; the units (empty but for a number). Numbers are decimal, in
// the C locale, with a minus sign where negative.
std::string CanonicalChangeContent(const ChangeRecord& record);

// hash = SHA-256(previousHash ‖ content), in lower-case hex; previousHash is the hex of
// the record before (empty for an object's first record). Never empty.
std::string ChainedChangeHash(const std::string& previousHash, const std::string& content);

// Gives `record` its hash from its previous hash and its content.
void SealChangeRecord(ChangeRecord* record);

// Whether a record read back still has the hash its content and previous hash give.
bool ChangeRecordMatches(const ChangeRecord& record);

// Whether two stored values are the same value (a number with its units, or a text).
bool SameStoredValue(const StoredValue& left, const StoredValue& right);

// The record of a commit of `writes` by the object `key`, whose own values and history
// head were read at revision `revisionRead`: the attributes whose value the writes change,
// before and after; who (the engine's identity), what and of which kind (the change
// context of the thread), the program, the time now. Sealed.
ChangeRecord MakeChangeRecord(const ObjectKey& key, const HeldAttributes& held,
                              const PendingWrites& writes, std::int64_t revisionRead,
                              const std::string& head, const std::string& who);

// The operating-system account of the process (its effective user) and the host name,
// "account@host"; the user id when the system names no account.
std::string OperatingSystemIdentity();

} // namespace kvstore
