// SPDX-License-Identifier: MIT
// Revisions: every commit that changes an object advances its revision; a commit that
// expects revisions stores nothing when one of them moved, and says which it found, and
// a commit that expects those stores. On both engines; a store file of the version before
// revisions opens with its data and gains them.
#include <gtest/gtest.h>

#include <string>

#include "support/temp_store.h"
#include <tolvex/host/store/kv_object.h>

namespace {

// Area <- Vessel, each holding "pressure".
class Revisions : public ::testing::TestWithParam<StoreEngine> {
protected:
    Revisions() : store(GetParam()) {
        store.AddObject("Area");
        store.AddObject("Vessel", DefaultScope, "Area");
        store.SetText("Area", "pressure", "100");
        store.SetText("Vessel", "pressure", "50");
    }

    // Opens a fresh object on every call, so the revisions are those stored at that moment. The
    // object is gone before the caller goes on, and the returned copy outlives it.
    CkvRevisions Loaded(const char* name = "Vessel") {
        CkvGenericObject object(1, name, DefaultScope, 0, nullptr, 0);
        return object.Revisions();
    }

    TempStore store;
};
INSTANTIATE_TEST_SUITE_P(Engines, Revisions, ::testing::ValuesIn(BothEngines), EngineCaseName);

TEST_P(Revisions, ChainRevisionsComeNearestFirstAndAdvanceWithEveryChangingCommit) {
    const CkvRevisions before = Loaded();
    ASSERT_EQ(before.size(), 2U);
    store.SetText("Vessel", "note", "x");
    const CkvRevisions after = Loaded();
    ASSERT_EQ(after.size(), 2U);
    // Entry 0 must still be the same stored object, or comparing its two revisions would mean
    // nothing.
    EXPECT_EQ(after[0].object, before[0].object);
    EXPECT_GT(after[0].revision, before[0].revision);
    // Entry 1 is Area: a write to Vessel leaves its parent's revision where it was.
    EXPECT_EQ(after[1].revision, before[1].revision);

    // A commit with nothing written changes nothing.
    {
        // The inner scope ends this object before Loaded() reads the store again, so anything its
        // destruction might store would show as a moved revision.
        CkvGenericObject vessel(1, "Vessel", DefaultScope, 0, nullptr, 0);
        EXPECT_TRUE(vessel.Commit());
    }
    EXPECT_EQ(Loaded()[0].revision, after[0].revision);
    // A deletion is a change.
    {
        CkvGenericObject vessel(1, "Vessel", DefaultScope, 0, nullptr, 0);
        vessel.DeleteAttribute("note");
    }
    EXPECT_GT(Loaded()[0].revision, after[0].revision);
}

TEST_P(Revisions, CommitExpectingMovedRevisionsStoresNothingThenStoresWithTheFoundOnes) {
    // The first pass moves entry 0 of the chain, the object being written; the second moves entry
    // 1, its parent, which the commit itself does not write.
    for (const char* changed : {"Vessel", "Area"}) {
        SCOPED_TRACE(changed);
        CkvGenericObject vessel(1, "Vessel", DefaultScope, 0, nullptr, 0);
        // Taken before the other save below; read after it, these revisions would already be
        // current and the commit would store.
        const CkvRevisions loaded = vessel.Revisions();
        store.SetText(changed, "meanwhile", changed); // another save

        vessel.SetValue("pressure", "75", 0);
        vessel.ExpectRevisions(loaded);
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(vessel.Commit());
        // Moved revisions are an expected outcome that the caller learns from
        // CommitFoundChanges(), so nothing may be printed.
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "not a refusal to report";
        EXPECT_TRUE(vessel.CommitFoundChanges());
        EXPECT_EQ(store.Seen("Vessel", "pressure")->text, "50");
        // After the refused commit the same object returns the revisions that commit found, not
        // those it first loaded, so a caller can retry without making a new object.
        const CkvRevisions found = vessel.Revisions();
        ASSERT_EQ(found.size(), loaded.size());
        // At least one of the two must differ: entry 0 in the pass for Vessel, entry 1 in the pass
        // for Area.
        EXPECT_FALSE(found[0].revision == loaded[0].revision &&
                     found[1].revision == loaded[1].revision);

        // The value is set again because the test does not count on a refused commit keeping what
        // was written before it.
        vessel.SetValue("pressure", "75", 0);
        vessel.ExpectRevisions(found);
        EXPECT_TRUE(vessel.Commit());
        EXPECT_FALSE(vessel.CommitFoundChanges());
        EXPECT_EQ(store.Seen("Vessel", "pressure")->text, "75");
        // Puts back the 50 that the next pass looks for after its refused commit; otherwise that
        // pass would find 75.
        store.SetText("Vessel", "pressure", "50");
    }
}

TEST_P(Revisions, CommitWithoutExpectedRevisionsStoresOverOtherSaves) {
    CkvGenericObject vessel(1, "Vessel", DefaultScope, 0, nullptr, 0);
    CkvSlot slot(nullptr, 0);
    ASSERT_TRUE(vessel.GetValue("pressure", slot));
    // The object has already read 50 when this save stores 60. With no revisions expected, the
    // last commit wins and 75 replaces the 60.
    store.SetText("Vessel", "pressure", "60");
    vessel.SetValue("pressure", "75", 0);
    EXPECT_TRUE(vessel.Commit());
    EXPECT_EQ(store.Seen("Vessel", "pressure")->text, "75");
}

TEST_P(Revisions, ExpectedRevisionsHoldForOneCommitOnly) {
    CkvGenericObject vessel(1, "Vessel", DefaultScope, 0, nullptr, 0);
    vessel.ExpectRevisions(vessel.Revisions());
    store.SetText("Vessel", "other", "1");
    vessel.SetValue("pressure", "75", 0);
    EXPECT_FALSE(vessel.Commit());
    // A value other than the refused 75, so the final check can tell which of the two commits
    // stored. Vessel's revision has moved since the expectation was set, so an expectation still
    // in force would refuse this one too.
    vessel.SetValue("pressure", "76", 0);
    EXPECT_TRUE(vessel.Commit()) << "the next commit expects nothing";
    EXPECT_EQ(store.Seen("Vessel", "pressure")->text, "76");
}

TEST_P(Revisions, MissingObjectHasNone) {
    CkvGenericObject missing(1, "Nowhere", DefaultScope, 0, nullptr, 0);
    EXPECT_TRUE(missing.Revisions().empty());
}

// A chain of 70 objects, "link 1" (the bottom) up to "link 70" (the root): more revisions
// than one statement of the commit reads.
class LongChainRevisions : public ::testing::TestWithParam<int> {
protected:
    LongChainRevisions() {
        // The digits of a name start at character 6, after "link ", so link 1 gets link 2 as its
        // parent. For link 70 the subquery looks for link 71, finds no row and yields NULL, which
        // makes it the root.
        store.ExecSql(
            "WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < 70)"
            " INSERT INTO objects (user_instance, name, scope)"
            " SELECT 1, 'link ' || i, 'Design Criteria' FROM k;"
            " UPDATE objects SET parent_id = (SELECT parent.id FROM objects parent"
            "  WHERE parent.name = 'link ' || (CAST(substr(objects.name, 6) AS INTEGER) + 1));");
    }

    TempStore store;
};

// Another save changes the link GetParam() steps up the chain after the load.
TEST_P(LongChainRevisions, AChangeAnywhereUpTheChainStopsTheCommit) {
    CkvGenericObject bottom(1, "link 1", DefaultScope, 0, nullptr, 0);
    const CkvRevisions loaded = bottom.Revisions();
    ASSERT_EQ(loaded.size(), 70U);
    const int changed = GetParam();
    // Entries count from 0 and names from 1: parameter 63 changes "link 64", which is entry 63 of
    // the loaded revisions.
    store.SetText("link " + std::to_string(changed + 1), "meanwhile", "x");

    bottom.SetValue("pressure", "75", 0);
    bottom.ExpectRevisions(loaded);
    EXPECT_FALSE(bottom.Commit());
    EXPECT_TRUE(bottom.CommitFoundChanges());
    const CkvRevisions found = bottom.Revisions();
    ASSERT_EQ(found.size(), loaded.size());
    // Exactly one entry may differ, and the objects must come in the same order, so the found list
    // can stand in for the loaded one in the retry below.
    for (std::size_t link = 0; link < found.size(); ++link) {
        EXPECT_EQ(found[link].object, loaded[link].object) << link;
        EXPECT_EQ(found[link].revision != loaded[link].revision,
                  link == static_cast<std::size_t>(changed))
            << link;
    }
    // No link holds a pressure yet, so finding any, own or inherited, would mean the refused
    // commit had stored something.
    EXPECT_FALSE(store.Seen("link 1", "pressure"));
    bottom.SetValue("pressure", "75", 0);
    bottom.ExpectRevisions(found);
    EXPECT_TRUE(bottom.Commit());
    EXPECT_EQ(store.Seen("link 1", "pressure")->text, "75");
}

// 0 and 69 are the two ends of the chain, the written object and the root; 63 and 64 are
// neighbours inside it.
INSTANTIATE_TEST_SUITE_P(Links, LongChainRevisions, ::testing::Values(0, 1, 63, 64, 69),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "link" + std::to_string(info.param);
                         });

// Another program changes the parent between the read and the commit, nothing of this
// process touching the store meanwhile.
TEST_P(Revisions, ParentChangedByAnotherProgramStopsTheCommit) {
    CkvGenericObject vessel(1, "Vessel", DefaultScope, 0, nullptr, 0);
    const CkvRevisions loaded = vessel.Revisions();
    // Moves only the counter and no attribute, so the refusal has to come from comparing revisions
    // with the stored ones at commit time.
    store.ExecSql("UPDATE objects SET revision = revision + 1 WHERE name = 'Area';");
    vessel.SetValue("pressure", "75", 0);
    vessel.ExpectRevisions(loaded);
    EXPECT_FALSE(vessel.Commit());
    EXPECT_TRUE(vessel.CommitFoundChanges());
    EXPECT_EQ(store.Seen("Vessel", "pressure")->text, "50");
}

TEST_P(Revisions, ObjectRemovedElsewhereRefusesACommitThatExpectsItsRevisions) {
    CkvGenericObject vessel(1, "Vessel", DefaultScope, 0, nullptr, 0);
    const CkvRevisions loaded = vessel.Revisions();
    store.ExecSql("DELETE FROM attributes WHERE object_id = (SELECT id FROM objects"
                  " WHERE name = 'Vessel');"
                  " DELETE FROM objects WHERE name = 'Vessel';");
    vessel.SetValue("pressure", "75", 0);
    vessel.ExpectRevisions(loaded);
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(vessel.Commit());
    const std::string said = ::testing::internal::GetCapturedStderr();
    // Unlike moved revisions, a missing object is not reported as found changes. It is a refusal
    // with a reason, printed to stderr and kept in CommitRefusal().
    EXPECT_FALSE(vessel.CommitFoundChanges());
    EXPECT_NE(said.find("the object Vessel@Design Criteria is no longer stored"), std::string::npos)
        << said;
    EXPECT_EQ(vessel.CommitRefusal(), "the object Vessel@Design Criteria is no longer stored");
}

// A store file as the version before revisions made it: no revision column, version 1.
TEST(RevisionsOfAnOlderFile, OpenKeepsItsDataAndGivesEveryObjectRevisionZeroThenAdvances) {
    TempStore store;
    store.AddObject("Area");
    store.AddObject("Vessel", DefaultScope, "Area");
    store.SetText("Vessel", "pressure", "50");
    // The store is closed before the raw connection below alters the tables of the same file.
    KvStore_Close();
    {
        RawStoreConnection raw(store.path());
        raw.Exec("DROP TABLE change_attributes; DROP TABLE changes;"
                 " ALTER TABLE objects DROP COLUMN history_head;"
                 " ALTER TABLE objects DROP COLUMN revision; PRAGMA user_version = 1;");
    }
    std::string error;
    // Read only, it is read as it is.
    ASSERT_TRUE(KvStore_OpenReadOnly(store.path().c_str(), &error)) << error;
    {
        CkvGenericObject vessel(1, "Vessel", DefaultScope, 0, nullptr, 0);
        CkvSlot slot(nullptr, 0);
        ASSERT_TRUE(vessel.GetValueWithInheritance("pressure", slot, nullptr));
        EXPECT_STREQ(slot.Text(), "50");
        const CkvRevisions revisions = vessel.Revisions();
        ASSERT_EQ(revisions.size(), 2U);
        // With no revision column to read, the revision counts as 0, and the chain still has both
        // its entries.
        EXPECT_EQ(revisions[0].revision, 0);
    }
    // Opened for writing, it gains the revisions.
    store.Reopen();
    EXPECT_EQ(store.Seen("Vessel", "pressure")->text, "50");
    {
        CkvGenericObject vessel(1, "Vessel", DefaultScope, 0, nullptr, 0);
        EXPECT_EQ(vessel.Revisions().at(0).revision, 0);
        // Commit() is not called: the write is stored by the end of this scope, which the next
        // object sees as revision 1.
        vessel.SetValue("pressure", "75", 0);
    }
    CkvGenericObject vessel(1, "Vessel", DefaultScope, 0, nullptr, 0);
    EXPECT_EQ(vessel.Revisions().at(0).revision, 1);
    // A separate connection reads the version from the file itself, showing that opening for
    // writing raised it from 1 to the current schema version.
    RawStoreConnection check(store.path());
    EXPECT_EQ(check.QueryText("PRAGMA user_version"), std::to_string(KvStore_SchemaVersion));
}

} // namespace
