// SPDX-License-Identifier: MIT
// The change record every commit leaves, in the object library on a real store file (and,
// where a server does it its own way, on the tests' server): what it holds for numbers,
// texts and removals; the writer's change context; commits refused (lost update, lock,
// read only) leaving none; a commit over a save made since its load recording the values
// it replaced; the hash as an independent program computes it; and a store from before
// the history, opened, upgraded in one step and said so once; the content's bytes, spelt out.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "host/store/kv_change_context.h"
#include "host/store/kv_change_record.h"
#include "host/store/kv_history.h"
#include "support/run_program.h"
#include "support/temp_store.h"
#include "support/test_server.h"
#include <tolvex/host/store/kv_object.h>
#include <tolvex/host/store/kv_store.h>

namespace {

std::vector<KvChangeEntry> HistoryOf(const std::string& name, std::string* head = nullptr) {
    std::vector<KvChangeEntry> changes;
    std::string ignored;
    std::string error;
    EXPECT_TRUE(KvStore_ReadHistory(1, name.c_str(), DefaultScope, &changes,
                                    head != nullptr ? head : &ignored, &error))
        << error;
    return changes;
}

const KvRecordedAttribute* Changed(const KvChangeEntry& change, const std::string& name) {
    for (const KvRecordedAttribute& attribute : change.attributes) {
        if (attribute.name == name) {
            return &attribute;
        }
    }
    return nullptr;
}

void ExpectSound() {
    std::string finding;
    EXPECT_EQ(KvStore_CheckHistory(&finding), KvCheckOutcome::Sound) << finding;
}

class ChangeRecords : public ::testing::Test {
protected:
    explicit ChangeRecords(StoreEngine engine = StoreEngine::File) : store(engine) {}

    void SetUp() override {
        store.AddObject("Vessel");
        store.SetNumber("Vessel", "pressure", 50.0, "PSIA");
        store.SetText("Vessel", "note", "as built");
        store.SetText("Vessel", "kept", "same");
    }
    TempStore store;
};

// The same on the tests' server.
class ServerChangeRecords : public ChangeRecords {
protected:
    ServerChangeRecords() : ChangeRecords(StoreEngine::Server) {}
};

TEST_F(ChangeRecords, HoldEveryChangedValueBeforeAndAfterAndNoUnchangedOne) {
    {
        const KvChangeContext change("reset", "pressure");
        CkvGenericObject vessel(1, "Vessel", DefaultScope, 0, nullptr, 0);
        vessel.SetValue("pressure", 75.5, "KPA", 0);
        vessel.DeleteAttribute("note");
        vessel.SetValue("kept", "same", 0);
        vessel.SetValue("added", "new", 0);
        ASSERT_TRUE(vessel.Commit());
    }
    const std::vector<KvChangeEntry> changes = HistoryOf("Vessel");
    ASSERT_FALSE(changes.empty());
    const KvChangeEntry& change = changes.back();
    EXPECT_EQ(change.what, "reset");
    EXPECT_EQ(change.kind, "pressure");
    ASSERT_EQ(change.attributes.size(), 3U); // "kept" kept its value
    const KvRecordedAttribute* pressure = Changed(change, "pressure");
    ASSERT_NE(pressure, nullptr);
    EXPECT_TRUE(pressure->before.isNumber);
    EXPECT_EQ(pressure->before.number, 50.0);
    EXPECT_EQ(pressure->before.units, "PSIA");
    EXPECT_EQ(pressure->after.number, 75.5);
    EXPECT_EQ(pressure->after.units, "KPA");
    const KvRecordedAttribute* note = Changed(change, "note");
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->before.text, "as built");
    EXPECT_FALSE(note->after.present);
    const KvRecordedAttribute* added = Changed(change, "added");
    ASSERT_NE(added, nullptr);
    EXPECT_FALSE(added->before.present);
    EXPECT_EQ(added->after.text, "new");
    ExpectSound();
}

TEST_F(ChangeRecords, AnOuterContextNamesTheChangeAndNoneGivesASave) {
    {
        const KvChangeContext outer("revert", "");
        const KvChangeContext inner("save", "temperature");
        CkvGenericObject vessel(1, "Vessel", DefaultScope, 0, nullptr, 0);
        vessel.SetValue("note", "reverted", 0);
    }
    {
        CkvGenericObject vessel(1, "Vessel", DefaultScope, 0, nullptr, 0);
        vessel.SetValue("note", "saved", 0);
    }
    const std::vector<KvChangeEntry> changes = HistoryOf("Vessel");
    ASSERT_GE(changes.size(), 2U);
    EXPECT_EQ(changes[changes.size() - 2].what, "revert");
    EXPECT_EQ(changes[changes.size() - 2].kind, "temperature");
    EXPECT_EQ(changes.back().what, "save");
    EXPECT_EQ(changes.back().kind, "");
}

// A commit that expects no revisions, over a save made since its load: its record is made
// again on what is stored now.
void ExpectCommitOverASaveSinceItsLoadRecordsTheValuesItReplaced() {
    CkvGenericObject late(1, "Vessel", DefaultScope, 0, nullptr, 0);
    CkvSlot loaded(nullptr, 0);
    ASSERT_TRUE(late.GetValue("note", loaded)); // its load, before the other save
    {
        CkvGenericObject early(1, "Vessel", DefaultScope, 0, nullptr, 0);
        early.SetValue("note", "changed meanwhile", 0);
    }
    late.SetValue("note", "last", 0);
    ASSERT_TRUE(late.Commit());
    const std::vector<KvChangeEntry> changes = HistoryOf("Vessel");
    ASSERT_GE(changes.size(), 2U);
    const KvRecordedAttribute* note = Changed(changes.back(), "note");
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->before.text, "changed meanwhile");
    EXPECT_EQ(note->after.text, "last");
    EXPECT_EQ(changes.back().revision, changes[changes.size() - 2].revision + 1);
    EXPECT_EQ(changes.back().previousHash, changes[changes.size() - 2].hash);
    ExpectSound();
}

TEST_F(ChangeRecords, CommitOverASaveSinceItsLoadRecordsTheValuesItReplaced) {
    ExpectCommitOverASaveSinceItsLoadRecordsTheValuesItReplaced();
}

TEST_F(ServerChangeRecords, CommitOverASaveSinceItsLoadRecordsTheValuesItReplaced) {
    ExpectCommitOverASaveSinceItsLoadRecordsTheValuesItReplaced();
}

// ---- a save over its load ---------------------------------------------------------------

// How a save over its load (the dialog's OK: the load's revisions expected) comes to
// commit. A server sends it with its object's read, making its record from the load.
enum class SaveOverLoad {
    Loaded,         // right after the load
    AfterMoved,     // once more over the revisions found, after another save refused it
    LoadsForgotten, // after loads of many other objects
};

struct SaveOverLoadCase {
    const char* name;
    SaveOverLoad how;
    StoreEngine engine;
};

class SaveOverLoadRecord : public ::testing::TestWithParam<SaveOverLoadCase> {};

// The record of the stored save holds what the object held just before it, and follows
// the record before it.
TEST_P(SaveOverLoadRecord, HoldsWhatTheSaveReplaced) {
    const SaveOverLoadCase& c = GetParam();
    TempStore store(c.engine);
    store.AddObject("Vessel");
    store.SetText("Vessel", "note", "as built");
    CkvRevisions loaded;
    {
        CkvGenericObject load(1, "Vessel", DefaultScope, 0, nullptr, 0);
        CkvSlot slot(nullptr, 0);
        ASSERT_TRUE(load.GetValue("note", slot));
        loaded = load.Revisions();
    }
    std::string replaced = "as built";
    if (c.how == SaveOverLoad::AfterMoved) {
        store.SetText("Vessel", "note", "theirs");
        CkvGenericObject refused(1, "Vessel", DefaultScope, 0, nullptr, 0);
        refused.ExpectRevisions(loaded);
        refused.SetValue("note", "mine", 0);
        ASSERT_FALSE(refused.Commit());
        ASSERT_TRUE(refused.CommitFoundChanges());
        loaded = refused.Revisions();
        replaced = "theirs";
    }
    if (c.how == SaveOverLoad::LoadsForgotten) {
        for (int other = 0; other < 40; ++other) {
            const std::string name = "Other" + std::to_string(other);
            store.AddObject(name);
            CkvGenericObject load(1, name.c_str(), DefaultScope, 0, nullptr, 0);
            CkvSlot slot(nullptr, 0);
            load.GetValue("note", slot);
        }
    }
    std::string headBefore;
    const std::vector<KvChangeEntry> before = HistoryOf("Vessel", &headBefore);

    CkvGenericObject save(1, "Vessel", DefaultScope, 0, nullptr, 0);
    save.ExpectRevisions(loaded);
    save.SetValue("note", "mine", 0);
    save.SetValue("added", "new", 0);
    ASSERT_TRUE(save.Commit()) << save.CommitRefusal();

    const std::vector<KvChangeEntry> after = HistoryOf("Vessel");
    ASSERT_EQ(after.size(), before.size() + 1);
    const KvChangeEntry& record = after.back();
    EXPECT_EQ(record.revision, loaded.front().revision + 1);
    EXPECT_EQ(record.previousHash, headBefore);
    const KvRecordedAttribute* note = Changed(record, "note");
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->before.text, replaced);
    EXPECT_EQ(note->after.text, "mine");
    const KvRecordedAttribute* added = Changed(record, "added");
    ASSERT_NE(added, nullptr);
    EXPECT_FALSE(added->before.present);
    EXPECT_EQ(added->after.text, "new");
    ExpectSound();
}

INSTANTIATE_TEST_SUITE_P(
    Saves, SaveOverLoadRecord,
    ::testing::Values(
        SaveOverLoadCase{"FileLoaded", SaveOverLoad::Loaded, StoreEngine::File},
        SaveOverLoadCase{"ServerLoaded", SaveOverLoad::Loaded, StoreEngine::Server},
        SaveOverLoadCase{"FileAfterMoved", SaveOverLoad::AfterMoved, StoreEngine::File},
        SaveOverLoadCase{"ServerAfterMoved", SaveOverLoad::AfterMoved, StoreEngine::Server},
        SaveOverLoadCase{"ServerLoadsForgotten", SaveOverLoad::LoadsForgotten,
                         StoreEngine::Server}),
    [](const ::testing::TestParamInfo<SaveOverLoadCase>& info) { return info.param.name; });

// ---- commits refused leave no record ---------------------------------------------------

// What keeps a commit refused until it has run (a lock held), if anything.
using Refusal = std::shared_ptr<void>;

struct RefusedCase {
    const char* name;
    // Run before the object is made, and between its write and its commit.
    Refusal (*beforeLoad)(TempStore& store);
    Refusal (*beforeCommit)(TempStore& store, CkvGenericObject& object);
    friend void PrintTo(const RefusedCase& c, std::ostream* out) { *out << c.name; }
};

Refusal Nothing(TempStore& /*store*/) {
    return nullptr;
}

Refusal NothingMore(TempStore& /*store*/, CkvGenericObject& /*object*/) {
    return nullptr;
}

// The case's refusal of a commit of one write: no record, the head as it was.
void ExpectRefusedCommitLeavesNoRecord(TempStore& store, const RefusedCase& c) {
    std::string headBefore;
    std::size_t before = 0;
    {
        const Refusal loadRefusal = c.beforeLoad(store);
        CkvGenericObject vessel(1, "Vessel", DefaultScope, 0, nullptr, 0);
        vessel.SetValue("note", "refused", 0);
        const Refusal commitRefusal = c.beforeCommit(store, vessel);
        before = HistoryOf("Vessel", &headBefore).size();
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(vessel.Commit());
        ::testing::internal::GetCapturedStderr();
    }
    KvStore_SetBusyTimeout(KvStore_DefaultBusyTimeoutMs);
    store.Reopen();
    std::string head;
    EXPECT_EQ(HistoryOf("Vessel", &head).size(), before);
    EXPECT_EQ(head, headBefore);
    EXPECT_NE(store.Seen("Vessel", "note")->text, "refused");
    ExpectSound();
}

class RefusedCommit : public ChangeRecords, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedCommit, LeavesNoRecord) {
    ExpectRefusedCommitLeavesNoRecord(store, GetParam());
}

Refusal SavedElsewhereSinceTheLoad(TempStore& store, CkvGenericObject& vessel) {
    const CkvRevisions loaded = vessel.Revisions();
    store.SetText("Vessel", "other", "saved elsewhere");
    vessel.ExpectRevisions(loaded);
    return nullptr;
}

Refusal OpenedReadOnly(TempStore& store) {
    std::string error;
    EXPECT_TRUE(KvStore_OpenReadOnly(store.path().c_str(), &error)) << error;
    return nullptr;
}

class ServerRefusedCommit : public ServerChangeRecords,
                            public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(ServerRefusedCommit, LeavesNoRecord) {
    ExpectRefusedCommitLeavesNoRecord(store, GetParam());
}

std::string RefusedCaseName(const ::testing::TestParamInfo<RefusedCase>& info) {
    return info.param.name;
}

// A session of the server's that holds the object's row locked, as a save in progress does.
Refusal ServerRowLocked(TempStore& store, CkvGenericObject&) {
    KvStore_SetBusyTimeout(100);
    auto holder =
        std::make_shared<ServerSession>(TestServer::Shared(), TestServer::DatabaseOf(store.path()));
    EXPECT_TRUE(
        holder->Exec("BEGIN; SELECT 1 FROM tolvex.objects WHERE name = 'Vessel' FOR UPDATE"));
    return holder;
}

INSTANTIATE_TEST_SUITE_P(Refusals, ServerRefusedCommit,
                         ::testing::Values(RefusedCase{"LostUpdate", Nothing,
                                                       SavedElsewhereSinceTheLoad},
                                           RefusedCase{"Locked", Nothing, ServerRowLocked},
                                           RefusedCase{"ReadOnly", OpenedReadOnly, NothingMore}),
                         RefusedCaseName);

INSTANTIATE_TEST_SUITE_P(
    Refusals, RefusedCommit,
    ::testing::Values(RefusedCase{"LostUpdate", Nothing, SavedElsewhereSinceTheLoad},
                      RefusedCase{"Locked", Nothing,
                                  [](TempStore& store, CkvGenericObject&) -> Refusal {
                                      KvStore_SetBusyTimeout(100);
                                      auto writer =
                                          std::make_shared<RawStoreConnection>(store.path());
                                      EXPECT_TRUE(writer->Exec("BEGIN IMMEDIATE"));
                                      return writer;
                                  }},
                      RefusedCase{"ReadOnly", OpenedReadOnly, NothingMore}),
    RefusedCaseName);

// ---- the hash ----------------------------------------------------------------------------

// The record's hash is SHA-256 of the previous hash and the content, as sha256sum makes it.
TEST_F(ChangeRecords, HashIsTheSha256OfThePreviousHashAndTheContent) {
    {
        CkvGenericObject vessel(1, "Vessel", DefaultScope, 0, nullptr, 0);
        vessel.SetValue("note", "hashed", 0);
    }
    const std::vector<KvChangeEntry> changes = HistoryOf("Vessel");
    ASSERT_GE(changes.size(), 2U);
    const KvChangeEntry& entry = changes.back();
    kvstore::ChangeRecord record;
    record.key = kvstore::ObjectKey{1, "Vessel", DefaultScope};
    record.kind = entry.kind;
    record.what = entry.what;
    record.revision = entry.revision;
    record.timeMs = entry.timeMs;
    record.who = entry.who;
    record.program = entry.program;
    record.version = entry.version;
    record.previousHash = entry.previousHash;
    for (const KvRecordedAttribute& attribute : entry.attributes) {
        kvstore::ChangedValue changed{attribute.name, std::nullopt, std::nullopt};
        changed.before = kvstore::StoredValue{false, 0.0, "", attribute.before.text};
        changed.after = kvstore::StoredValue{false, 0.0, "", attribute.after.text};
        record.changes.push_back(changed);
    }
    EXPECT_EQ(entry.previousHash, changes[changes.size() - 2].hash);
    const ProgramResult digest = RunProgram(
        "sha256sum", {}, {}, entry.previousHash + kvstore::CanonicalChangeContent(record));
    ASSERT_EQ(digest.exitCode, 0);
    EXPECT_EQ(digest.out.substr(0, 64), entry.hash);
    // The content spells every field with its length, so that none can pass for another.
    EXPECT_NE(kvstore::CanonicalChangeContent(record).find("6:Vessel,15:Design Criteria,"),
              std::string::npos);
}

// The content is a stored format: every record already in a store was hashed over these
// bytes, written out here by hand from its description (lengths of one to three digits, a
// number, a text and a removal, a long time and revision).
TEST(ChangeRecordContent, IsSpeltByteForByteAsDescribed) {
    const std::string longName(120, 'x');
    kvstore::ChangeRecord record;
    record.key = kvstore::ObjectKey{7, "Vessel", "Design Criteria"};
    record.kind = "pressure";
    record.what = "save";
    record.revision = 4294967301;
    record.timeMs = 1767225600123;
    record.who = "ann@plant1";
    record.program = "tolvex-host";
    record.version = "1.2.3";
    record.changes.push_back(kvstore::ChangedValue{
        "DESIGN PRESSURE LOWER LIMIT RANGE 1", kvstore::StoredValue{false, 0.0, "", "20.000000"},
        kvstore::StoredValue{true, 15.5, "PSIG", ""}});
    record.changes.push_back(
        kvstore::ChangedValue{longName, std::nullopt, kvstore::StoredValue{false, 0.0, "", ""}});
    record.changes.push_back(
        kvstore::ChangedValue{"note", kvstore::StoredValue{true, -459.67, "", ""}, std::nullopt});
    const std::string expected =
        "15:tolvex-change-1,1:7,6:Vessel,15:Design Criteria,8:pressure,4:save,10:4294967301,"
        "13:1767225600123,10:ann@plant1,11:tolvex-host,5:1.2.3,1:3,"
        "35:DESIGN PRESSURE LOWER LIMIT RANGE 1,4:text,9:20.000000,0:,6:number,4:15.5,4:PSIG,"
        "120:" +
        longName +
        ",4:none,0:,0:,4:text,0:,0:,"
        "4:note,6:number,7:-459.67,0:,4:none,0:,0:,";
    EXPECT_EQ(kvstore::CanonicalChangeContent(record), expected);
}

// ---- a store from before the history -----------------------------------------------------

class ChangeRecordsOfAnOlderStore : public ::testing::TestWithParam<StoreEngine> {};

TEST_P(ChangeRecordsOfAnOlderStore, StartAtItsFirstChangeAfterAnUpgradeSaidOnce) {
    TempStore store(GetParam());
    store.AddObject("Vessel");
    store.SetText("Vessel", "note", "before the history");
    KvStore_Close();
    // The store as the version before the history made it.
    store.ExecSql(std::string("DROP TABLE change_attributes; DROP TABLE changes;"
                              " ALTER TABLE objects DROP COLUMN history_head;") +
                  (GetParam() == StoreEngine::File
                       ? " PRAGMA user_version = 2;"
                       : " UPDATE meta SET value = '2' WHERE key = 'schema version';"));
    std::string error;
    // Read only, it is read as it is, with no history.
    ASSERT_TRUE(KvStore_OpenReadOnly(store.path().c_str(), &error)) << error;
    EXPECT_TRUE(HistoryOf("Vessel").empty());
    ExpectSound();
    KvStore_Close();

    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(KvStore_Open(store.path().c_str(), &error)) << error;
    KvStore_Close();
    ASSERT_TRUE(KvStore_Open(store.path().c_str(), &error)) << error;
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(Lines(said).size(), 1U) << said;
    EXPECT_NE(said.find("brought from version 2 to 3"), std::string::npos) << said;

    EXPECT_EQ(store.Seen("Vessel", "note")->text, "before the history");
    std::string head;
    EXPECT_TRUE(HistoryOf("Vessel", &head).empty());
    EXPECT_EQ(head, "");
    long long revision = 0;
    {
        CkvGenericObject vessel(1, "Vessel", DefaultScope, 0, nullptr, 0);
        revision = vessel.Revisions().at(0).revision;
        vessel.SetValue("note", "after", 0);
    }
    const std::vector<KvChangeEntry> changes = HistoryOf("Vessel", &head);
    ASSERT_EQ(changes.size(), 1U);
    EXPECT_EQ(changes[0].revision, revision + 1);
    EXPECT_EQ(changes[0].previousHash, "");
    EXPECT_EQ(changes[0].attributes.at(0).before.text, "before the history");
    EXPECT_EQ(head, changes[0].hash);
    ExpectSound();
}

INSTANTIATE_TEST_SUITE_P(Engines, ChangeRecordsOfAnOlderStore, ::testing::ValuesIn(BothEngines),
                         EngineCaseName);

} // namespace
