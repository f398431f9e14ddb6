// SPDX-License-Identifier: MIT
// Parent chains that come back on themselves or run on past the walk's bound: every read
// ends, with the nearest value found on the part of the chain the walk sees, each object
// seen once; saves and pending deletions on such objects keep to the object itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/case_name.h"
#include "support/run_program.h"
#include "support/temp_store.h"
#include <tolvex/host/store/kv_object.h>

namespace {

// Makes `child`'s parent `parent` behind the store's back (the store never makes a loop).
void SetParent(const TempStore& store, const std::string& child, const std::string& parent) {
    RawStoreConnection raw(store.path());
    raw.Exec("UPDATE objects SET parent_id = (SELECT id FROM objects WHERE name = '" + parent +
             "') WHERE name = '" + child + "'");
}

struct NearestCase {
    const char* attribute;
    const char* from; // the object that holds the nearest value; null: none is seen
};

// ---- a chain that runs into a loop it does not start on ----------------------------------

// Lasso <- C <- B <- A <- B: Lasso's chain is Lasso, C, B, A, and then would repeat B.
class LassoChain : public ::testing::TestWithParam<NearestCase> {
protected:
    void SetUp() override {
        store.AddObject("A");
        store.AddObject("B", DefaultScope, "A");
        store.AddObject("C", DefaultScope, "B");
        store.AddObject("Lasso", DefaultScope, "C");
        SetParent(store, "A", "B");
        store.SetText("A", "on a", "A");
        store.SetText("B", "on b", "B");
        store.SetText("A", "on a and c", "A");
        store.SetText("C", "on a and c", "C");
        store.SetText("B", "on b and a", "B");
        store.SetText("A", "on b and a", "A");
    }

    TempStore store;
};

TEST_P(LassoChain, ReadEndsWithTheNearestValue) {
    const NearestCase& c = GetParam();
    CkvGenericObject lasso(1, "Lasso", DefaultScope, 0, nullptr, 0);
    ASSERT_TRUE(lasso.Exists());
    CkvSlot slot(nullptr, 0);
    int inherited = 0;
    ASSERT_EQ(lasso.GetValueWithInheritance(c.attribute, slot, &inherited) != 0, c.from != nullptr);
    const std::optional<KvSeenAttribute> seen = store.Seen("Lasso", c.attribute);
    ASSERT_EQ(seen.has_value(), c.from != nullptr);
    if (c.from != nullptr) {
        EXPECT_STREQ(slot.Text(), c.from);
        EXPECT_TRUE(inherited);
        EXPECT_EQ(seen->sourceName, c.from);
    }
}

INSTANTIATE_TEST_SUITE_P(Loop, LassoChain,
                         ::testing::Values(NearestCase{"on a", "A"}, NearestCase{"on b", "B"},
                                           NearestCase{"on a and c", "C"},
                                           NearestCase{"on b and a", "B"},
                                           NearestCase{"nowhere", nullptr}),
                         [](const auto& info) {
                             const auto& c = info.param;
                             return CaseName(c.attribute);
                         });

TEST_F(LassoChain, EachAttributeIsListedOnceAndTheProgramEnds) {
    EXPECT_EQ(store.SeenAll("Lasso").size(), 4U);
    KvStore_Close();
    const ProgramResult shown =
        RunHostProgram({"--store", store.path(), "store", "show", "Lasso", "--format", "tsv"});
    ASSERT_EQ(shown.exitCode, 0) << shown.err;
    EXPECT_EQ(shown.out, "on a\tA\t\tinherited:A@Design Criteria\n"
                         "on a and c\tC\t\tinherited:C@Design Criteria\n"
                         "on b\tB\t\tinherited:B@Design Criteria\n"
                         "on b and a\tB\t\tinherited:B@Design Criteria\n");
}

// ---- an object in a loop that writes and deletes its own values -----------------------------

// Self <- Self; Left <- Right <- Left.
class LoopedObject : public ::testing::Test {
protected:
    void SetUp() override {
        store.AddObject("Self");
        store.AddObject("Left");
        store.AddObject("Right", DefaultScope, "Left");
        SetParent(store, "Self", "Self");
        SetParent(store, "Left", "Right");
        store.SetText("Self", "value", "self");
        store.SetText("Left", "value", "left");
        store.SetText("Right", "value", "right");
    }

    TempStore store;
};

TEST_F(LoopedObject, PendingDeletionDoesNotFindTheOwnValueAroundTheLoop) {
    CkvGenericObject self(1, "Self", DefaultScope, 0, nullptr, 0);
    self.DeleteAttribute("value");
    CkvSlot slot(nullptr, 0);
    EXPECT_FALSE(self.GetValueWithInheritance("value", slot, nullptr));

    CkvGenericObject right(1, "Right", DefaultScope, 0, nullptr, 0);
    right.DeleteAttribute("value");
    int inherited = 0;
    ASSERT_TRUE(right.GetValueWithInheritance("value", slot, &inherited));
    EXPECT_STREQ(slot.Text(), "left");
    EXPECT_TRUE(inherited);
}

TEST_F(LoopedObject, SaveAndDeletionCommitOnTheObjectOnly) {
    {
        CkvGenericObject right(1, "Right", DefaultScope, 0, nullptr, 0);
        for (int range = 1; range <= 5; ++range) {
            right.SetValue(("LIMIT " + std::to_string(range)).c_str(), "10.000000", 0);
        }
        right.DeleteAttribute("value");
        ASSERT_TRUE(right.Commit());
    }
    EXPECT_EQ(store.Seen("Right", "value")->sourceName, "Left");
    EXPECT_EQ(store.Seen("Right", "LIMIT 3")->sourceName, "Right");
    // Left sees Right's new values through the loop, as inherited ones.
    const std::optional<KvSeenAttribute> fromLeft = store.Seen("Left", "LIMIT 3");
    ASSERT_TRUE(fromLeft);
    EXPECT_TRUE(fromLeft->inherited);
    EXPECT_EQ(store.Seen("Left", "value")->text, "left");
}

// ---- a loop longer than the walk's bound --------------------------------------------------

// A ring of 300 objects, each the parent of the one after it and r299 the parent of r0:
// from r0 the walk sees r299, r298, ... up to KvStore_MaxAncestors steps, and never comes
// round to r0 again.
class LongLoop : public ::testing::TestWithParam<NearestCase> {
protected:
    static constexpr int RingSize = 300;
    static std::string Ring(int index) { return "r" + std::to_string(index); }
    // The object `steps` parents above r0.
    static std::string Above(int steps) { return Ring((RingSize - steps) % RingSize); }

    void SetUp() override {
        RawStoreConnection raw(store.path());
        raw.Exec("WITH RECURSIVE k(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM k WHERE i < 299)"
                 " INSERT INTO objects (id, user_instance, name, scope, parent_id)"
                 " SELECT i + 1, 1, 'r' || i, 'Design Criteria', CASE WHEN i = 0 THEN 300"
                 " ELSE i END FROM k;");
        const auto bound = static_cast<int>(KvStore_MaxAncestors);
        store.SetText(Above(1), "next", Above(1));
        store.SetText(Above(bound), "at the bound", Above(bound));
        store.SetText(Above(bound + 1), "past the bound", Above(bound + 1));
        store.SetText(Above(5), "shadowed", Above(5));
        store.SetText(Above(bound), "shadowed", Above(bound));
    }

    TempStore store;
};

TEST_P(LongLoop, ReadEndsAtTheBound) {
    const NearestCase& c = GetParam();
    CkvGenericObject start(1, Ring(0).c_str(), DefaultScope, 0, nullptr, 0);
    ASSERT_TRUE(start.Exists());
    CkvSlot slot(nullptr, 0);
    ASSERT_EQ(start.GetValueWithInheritance(c.attribute, slot, nullptr) != 0, c.from != nullptr);
    if (c.from != nullptr) {
        EXPECT_EQ(std::string(slot.Text()), c.from);
    }
    EXPECT_EQ(store.Seen(Ring(0), c.attribute).has_value(), c.from != nullptr);
}

INSTANTIATE_TEST_SUITE_P(Ring, LongLoop,
                         ::testing::Values(NearestCase{"next", "r299"},
                                           NearestCase{"shadowed", "r295"},
                                           NearestCase{"at the bound", "r44"},
                                           NearestCase{"past the bound", nullptr}),
                         [](const auto& info) {
                             const auto& c = info.param;
                             return CaseName(c.attribute);
                         });

TEST_F(LongLoop, TheProgramShowsWhatTheWalkSees) {
    KvStore_Close();
    const ProgramResult shown =
        RunHostProgram({"--store", store.path(), "store", "show", "r0", "--format", "tsv"});
    ASSERT_EQ(shown.exitCode, 0) << shown.err;
    EXPECT_EQ(shown.out, "at the bound\tr44\t\tinherited:r44@Design Criteria\n"
                         "next\tr299\t\tinherited:r299@Design Criteria\n"
                         "shadowed\tr295\t\tinherited:r295@Design Criteria\n");
}

} // namespace
