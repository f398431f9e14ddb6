// SPDX-License-Identifier: MIT
// The host's object library: objects of the project's object store, named by
// (user instance, name, scope), each with at most one parent, holding named attributes
// whose values are a number (with an optional units text) or a text. Values are
// inherited from ancestors: the inheriting read walks the parent chain, nearest first.
// An object resolves its chain once, when it is made: at most KvStore_MaxAncestors
// ancestors, ending where a chain would come back on itself. It reads the values its
// chain holds then too, in the same read of the store: all its reads see that one state
// of the store (a load never mixes two saves of another process), with its own writes
// over it, until it commits; the first read after a commit reads the store anew. An
// object whose chain the store refuses to read (locked, damaged) is not valid. An object
// made while the store file is as it was when the same object's chain was last read (a
// save after its load) takes that chain, and reads the values at its first read, if any.
// On a store on a server the object reads its chain at its first use rather than when it
// is made; writes after ExpectRevisions (a save over its load) wait for the commit, which
// reads the object and commits in one round trip: a commit that finds the object gone
// stores nothing (Exists() is then false), one that finds another object of the name
// (made anew) commits to that one as if it had been read first.
//
// One CkvGenericObject is one transaction on the process's store (kv_store.h): its
// writes and deletions become visible together when it is committed, at the latest
// when it is destroyed; until then nothing of them is in the store, so a crash or kill
// leaves the store as it was. A commit the store refuses (locked past the busy
// timeout, read-only, full, the object deleted meanwhile) is rolled back and reported on
// standard error in one line with the reason; its writes are dropped.
#pragma once

#include <memory>
#include <string>
#include <vector>

using KV_SLOT_TYPE = int;

struct KvOwnValue; // kv_history.h

// The revision of one stored object: every commit that changes the object advances it.
struct CkvRevision {
    long long object = 0; // the store's id of the object
    long long revision = 0;
};
// The revisions of an object and of its chain, nearest first.
using CkvRevisions = std::vector<CkvRevision>;

// One attribute value.
class CkvSlot {
public:
    CkvSlot(const char* name = nullptr, KV_SLOT_TYPE type = 0);
    virtual ~CkvSlot();

    void Clear();
    // Nonzero when the slot holds a number: a number stored as one, or a text that reads
    // as a whole decimal number (an empty text is not a number).
    int IsNumber() const;
    double Number() const;
    // Nonzero when the number carries a units text.
    int HasUnits() const;
    // The units text; empty when there is none.
    char* Units();
    // Nonzero when the slot holds a value at all.
    int HasValue() const;
    // The value as text: a text as stored, a number stored as one in its shortest exact
    // form.
    const char* Text() const;

    // Fills the slot; used by the object library.
    void SetNumber(double number, const char* units);
    void SetText(const char* text);

private:
    enum class Kind { Empty, Number, Text };
    Kind kind_ = Kind::Empty;
    double number_ = 0.0;
    std::string units_;
    std::string text_;
};

class CkvBase {
public:
    virtual ~CkvBase();
    // Nonzero when the object was obtained: a store is open, the name is not empty, and
    // the store gave the object and what its chain holds (or said it has no such object).
    int IsValid() const;

protected:
    // Reads the object now if its read was put off to its first use.
    virtual void ReadIfDeferred() const {}

    mutable bool valid_ = false;
};

class CkvValueObject : public CkvBase {
public:
    ~CkvValueObject() override;

    // Inheriting read: nonzero when the attribute is found on the object or an
    // ancestor (nearest first), the slot then holding its value. `inherited`, when not
    // null, is set nonzero when the value came from an ancestor.
    int GetValueWithInheritance(const char* name, CkvSlot& slot, int* inherited);
    // Inheriting read of a text into a buffer of 128 characters: at most 127 bytes, cut
    // at a UTF-8 character boundary, and the terminator are written (a number as its
    // shortest text). The buffer is untouched when nothing is found.
    int GetValueWithInheritance(const char* name, char* buffer, int* inherited);
    // Plain read of the object's own value.
    int GetValue(const char* name, CkvSlot& slot);
    // Writes a number with a units text ("" for none); `flags` has no meaning here.
    // 0, and nothing kept, when the object is not valid or not stored, the name is
    // empty, or the number is not finite (the store could not keep it). A write that
    // waits for the commit's read is kept (and dropped by a commit that finds the object
    // not stored).
    int SetValue(const char* name, double number, const char* units, int flags);
    // Writes a text; `flags` has no meaning here. 0 as for the number form.
    int SetValue(const char* name, const char* text, int flags);
    // Removes the object's own value, so that an inheriting read finds an ancestor's.
    // 0 when the object is not valid or not stored.
    int DeleteAttribute(const char* name);

protected:
    CkvValueObject();

    void ReadIfDeferred() const override;
    // Whether a write of `name` may be kept: the object stored (read now if it was not),
    // or its writes waiting for the commit's read; a name not empty.
    bool WriteAllowed(const char* name);

    // Where the object is and what it has written but not committed; defined by the
    // object library.
    struct State;
    std::unique_ptr<State> state_;
};

class CkvGenericObject : public CkvValueObject {
public:
    // Stands for the object (userInstance, name, scope) of the process's store.
    // `reserved1`, `reserved2` and `reserved3` have no meaning here (0, null, 0).
    CkvGenericObject(unsigned long userInstance, const char* name, const char* scope, int reserved1,
                     const char* reserved2, int reserved3);
    // Commits what was written and not yet committed.
    ~CkvGenericObject() override;

    // Nonzero when the object is stored.
    int Exists() const;
    // Makes the writes and deletions so far visible, in one transaction. True when they
    // were stored (or there were none); false when the store refused, reported on
    // standard error, with nothing of them written.
    bool Commit();

    // The revisions of the object and its chain as the object's reads see them (read now
    // when it has not read since it was made or last committed); empty when the object
    // is not stored or the store refused.
    CkvRevisions Revisions();
    // Makes the next commit store its writes only while the object and its chain still
    // have these revisions, checked in the commit's own transaction.
    void ExpectRevisions(const CkvRevisions& revisions);
    // True when the last commit stored nothing because an expected revision had moved
    // (another process saved the object or changed a value of its chain); Revisions()
    // then gives the revisions found. Such a commit is not reported on standard error.
    bool CommitFoundChanges() const;
    // Why the last Commit stored nothing, in words for the user ("the disk that holds
    // the store is full"); empty when it stored.
    const std::string& CommitRefusal() const;

private:
    // Reads `own` as the object's own values (a KvReadAsOf), its ancestors' as stored.
    void ReadOwnValuesAsOf(const std::vector<KvOwnValue>& own);
};
