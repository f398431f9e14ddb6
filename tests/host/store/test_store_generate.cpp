// SPDX-License-Identifier: MIT
// Stores made in bulk: the chains and their roots' attributes as asked, read back through
// the object library; what the bulk fill refuses, and that a refused or failed fill leaves
// the store as it was.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "support/temp_store.h"
#include <tolvex/host/store/kv_object.h>

namespace {

// Leaves isNumber and units as the struct sets them; only Number turns an attribute into a number.
KvGeneratedAttribute Text(const std::string& name, const std::string& text) {
    KvGeneratedAttribute attribute;
    attribute.name = name;
    attribute.text = text;
    return attribute;
}

KvGeneratedAttribute Number(const std::string& name, double number, const std::string& units) {
    KvGeneratedAttribute attribute;
    attribute.name = name;
    attribute.isNumber = true;
    attribute.number = number;
    attribute.units = units;
    return attribute;
}

// A valid plan when both counts are above zero. Each root gets four attributes, and the expected
// count of attributes in GeneratedShape rests on that number.
KvGenerateChainsPlan Plan(unsigned long long objects, unsigned long long depth) {
    KvGenerateChainsPlan plan;
    plan.objectCount = objects;
    plan.depth = depth;
    plan.scope = DefaultScope;
    plan.namePrefix = "c";
    // Not in name order, so that the fill has to put them in order itself.
    plan.rootAttributes = {Text("zeta", "last"), Number("alpha", 5, ""),
                           Number("mid", 29.696, "PSIA"), Text("empty", "")};
    return plan;
}

// Chains and places both count from 1, and place 1 is the root: Name(3, 2) is "c3-2", whose parent
// is "c3-1".
std::string Name(unsigned long long chain, unsigned long long level) {
    return "c" + std::to_string(chain) + "-" + std::to_string(level);
}

// Opens a connection of its own for each query, so it sees only what was committed, never what the
// library's connection may still have pending. A query that gives no value reads as "(none)".
std::string Query(const TempStore& store, const std::string& sql) {
    RawStoreConnection raw(store.path());
    return raw.QueryText(sql).value_or("(none)");
}

// The number of chains is objects divided by depth, rounded up, and the last chain takes what is
// left: 13 objects at depth 4 make three full chains of 12 objects and a fourth of length 1.
struct ShapeCase {
    const char* label;
    unsigned long long objects;
    unsigned long long depth;
    unsigned long long chains;
    unsigned long long lastChainLength;
};

class GeneratedShape : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(GeneratedShape, ChainsRootsAndWhatEachObjectSees) {
    const ShapeCase& c = GetParam();
    TempStore store;
    std::string error;
    ASSERT_TRUE(KvStore_GenerateChains(Plan(c.objects, c.depth), nullptr, nullptr, &error))
        << error;

    EXPECT_EQ(Query(store, "SELECT count(*) FROM objects"), std::to_string(c.objects));
    EXPECT_EQ(Query(store, "SELECT count(*) FROM objects WHERE parent_id IS NULL"),
              std::to_string(c.chains));
    EXPECT_EQ(Query(store, "SELECT count(*) FROM attributes"), std::to_string(4 * c.chains));
    EXPECT_EQ(Query(store, "SELECT count(*) FROM attributes JOIN objects ON objects.id ="
                           " attributes.object_id WHERE objects.parent_id IS NOT NULL"),
              "0")
        << "only roots hold attributes";
    // Every parent is the object one place up in the same chain.
    EXPECT_EQ(Query(store, "SELECT count(*) FROM objects child JOIN objects parent"
                           " ON parent.id = child.parent_id"
                           " WHERE parent.name || '/' <> substr(child.name, 1,"
                           "  instr(child.name, '-')) || (CAST(substr(child.name,"
                           "  instr(child.name, '-') + 1) AS INTEGER) - 1) || '/'"),
              "0");
    EXPECT_EQ(Query(store, "PRAGMA foreign_key_check"), "(none)");
    EXPECT_EQ(Query(store, "PRAGMA integrity_check"), "ok");

    // The bottom of the last chain sees the root's values, inherited, nearest first.
    const std::string bottom = Name(c.chains, c.lastChainLength);
    CkvGenericObject object(1, bottom.c_str(), DefaultScope, 0, nullptr, 0);
    ASSERT_TRUE(object.Exists()) << bottom;
    CkvSlot slot(nullptr, 0);
    int inherited = 0;
    // The bottom of a chain of length n has n - 1 ancestors, so the root is within reach while n -
    // 1 is at most KvStore_MaxAncestors. Beyond that the object still exists, but the root's
    // values are not found from it.
    const bool seesRoot = c.lastChainLength <= KvStore_MaxAncestors + 1;
    ASSERT_EQ(object.GetValueWithInheritance("mid", slot, &inherited) != 0, seesRoot);
    if (seesRoot) {
        EXPECT_EQ(slot.Number(), 29.696);
        EXPECT_STREQ(slot.Units(), "PSIA");
        // In a chain of length 1 the bottom is the root itself, so it holds the value as its own
        // and nothing is inherited.
        EXPECT_EQ(inherited != 0, c.lastChainLength > 1);
        // An attribute with an empty text is a value that was found, not a missing one.
        ASSERT_TRUE(object.GetValueWithInheritance("empty", slot, nullptr));
        EXPECT_STREQ(slot.Text(), "");
        ASSERT_TRUE(object.GetValueWithInheritance("alpha", slot, nullptr));
        EXPECT_TRUE(slot.IsNumber());
        EXPECT_EQ(slot.Number(), 5.0);
    }
    // One past the end is not there.
    CkvGenericObject past(1, Name(c.chains, c.lastChainLength + 1).c_str(), DefaultScope, 0,
                          nullptr, 0);
    // With 13 objects at depth 4 this asks for c4-2, so it shows that a short last chain is not
    // filled up to the full depth.
    EXPECT_FALSE(past.Exists());
}

// In severalBatches, 6666 chains of 3 use 19998 objects, which leaves 2 for chain 6667. In
// deeperThanCount the depth of 16 is never reached: all 5 objects stand in one chain.
INSTANTIATE_TEST_SUITE_P(
    Shapes, GeneratedShape,
    ::testing::Values(ShapeCase{"one", 1, 1, 1, 1}, ShapeCase{"flat", 10, 1, 10, 1},
                      ShapeCase{"evenChains", 12, 4, 3, 4},
                      ShapeCase{"shortLastChain", 13, 4, 4, 1},
                      ShapeCase{"deeperThanCount", 5, 16, 1, 5},
                      // More than one batch of objects, chains across the batch boundary.
                      ShapeCase{"severalBatches", 20000, 3, 6667, 2},
                      ShapeCase{"pastTheWalksBound", 300, 300, 1, 300}),
    [](const ::testing::TestParamInfo<ShapeCase>& info) { return std::string(info.param.label); });

TEST(GenerateChains, ProgressCountsUpToTheTotal) {
    TempStore store;
    std::vector<unsigned long long> seen;
    // The lambda captures nothing, since it has to turn into a plain function pointer; the list it
    // fills reaches it through the context argument.
    const auto record = [](unsigned long long written, unsigned long long total, void* context) {
        EXPECT_EQ(total, 20000U);
        static_cast<std::vector<unsigned long long>*>(context)->push_back(written);
    };
    std::string error;
    ASSERT_TRUE(KvStore_GenerateChains(Plan(20000, 7), record, &seen, &error)) << error;
    // At least two reports, so that progress is told on the way and not only at the end. Equal
    // neighbours are allowed, going back is not.
    ASSERT_GE(seen.size(), 2U);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_EQ(seen.back(), 20000U);
}

TEST(GenerateChains, LeavesTheStoreInItsUsualModeForOthers) {
    TempStore store;
    std::string error;
    ASSERT_TRUE(KvStore_GenerateChains(Plan(100, 4), nullptr, nullptr, &error)) << error;
    // A second process may share the store as before: the write-ahead log is back.
    EXPECT_EQ(Query(store, "PRAGMA journal_mode"), "wal");
    // Objects added afterwards take ids of their own.
    store.AddObject("later", DefaultScope, Name(1, 4).c_str());
    store.SetText("later", "own", "1");
    // The new object hangs below c1-4, so the value comes from the root c1-1, four steps up. It
    // shows that generated and later added objects form one chain.
    EXPECT_EQ(store.Seen("later", "zeta")->text, "last");
}

// The objects were removed by another connection after this one had read the store:
// the fill goes by the store as it is now.
TEST(GenerateChains, FillsAStoreWhoseObjectsWereAllRemoved) {
    // The two objects take ids 1 and 2. After their removal the table is empty but those ids stay
    // used, so the fill has to start at 3.
    TempStore store;
    store.AddObject("gone");
    store.AddObject("gone too");
    {
        RawStoreConnection raw(store.path());
        raw.Exec("DELETE FROM objects");
    }
    std::string error;
    ASSERT_TRUE(KvStore_GenerateChains(Plan(6, 2), nullptr, nullptr, &error)) << error;
    EXPECT_EQ(Query(store, "SELECT min(id) FROM objects"), "3") << "ids are never reused";
    // Six objects at depth 2 end in c3-2. Finding its root by name shows that the parent links
    // were moved along with the ids, which no longer start at 1.
    EXPECT_EQ(store.Seen(Name(3, 2), "zeta")->sourceName, Name(3, 1));
}

struct RefusalCase {
    const char* label;
    KvGenerateChainsPlan plan;
    const char* reason;
};

// Starts from a plan that would be accepted, 10 objects at depth 2, so that the attributes are the
// only ground for a refusal.
KvGenerateChainsPlan WithAttributes(std::vector<KvGeneratedAttribute> attributes) {
    KvGenerateChainsPlan plan = Plan(10, 2);
    plan.rootAttributes = std::move(attributes);
    return plan;
}

class GenerateRefuses : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(GenerateRefuses, SaysWhyAndWritesNothing) {
    const RefusalCase& c = GetParam();
    TempStore store;
    std::string error;
    EXPECT_FALSE(KvStore_GenerateChains(c.plan, nullptr, nullptr, &error));
    EXPECT_EQ(error, c.reason);
    EXPECT_EQ(Query(store, "SELECT count(*) FROM objects"), "0");
}

// The case attributeTwice gives the name a once as text and once as a number: names alone decide
// what counts as twice.
INSTANTIATE_TEST_SUITE_P(
    Plans, GenerateRefuses,
    ::testing::Values(
        RefusalCase{"noObjects", Plan(0, 1), "no objects to make"},
        RefusalCase{"depthZero", Plan(10, 0), "a chain needs a depth of at least 1"},
        RefusalCase{"unnamedAttribute", WithAttributes({Text("", "x")}),
                    "an attribute needs a name"},
        RefusalCase{"attributeTwice", WithAttributes({Text("a", "1"), Number("a", 2, "")}),
                    "the attribute a is given twice"},
        RefusalCase{"notFinite",
                    WithAttributes({Number("n", std::numeric_limits<double>::infinity(), "")}),
                    "the number of n is not finite"}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) {
        return std::string(info.param.label);
    });

TEST(GenerateChains, RefusesAStoreThatHoldsObjects) {
    TempStore store;
    store.AddObject("Plant");
    std::string error;
    EXPECT_FALSE(KvStore_GenerateChains(Plan(10, 2), nullptr, nullptr, &error));
    EXPECT_EQ(error, store.path() + " holds objects already");
    // Still the one object added above: the refused fill neither added to it nor cleared it away.
    EXPECT_EQ(Query(store, "SELECT count(*) FROM objects"), "1");
}

TEST(GenerateChains, WithoutAStoreSaysSo) {
    KvStore_Close();
    std::string error;
    EXPECT_FALSE(KvStore_GenerateChains(Plan(10, 2), nullptr, nullptr, &error));
    EXPECT_EQ(error, "no store is open");
}

TEST(GenerateChains, FailingPartWayLeavesTheStoreEmpty) {
    TempStore store;
    {
        // The store refuses the attributes of a root in the second batch of objects.
        RawStoreConnection raw(store.path());
        // A trigger is part of the database file, so it also acts on the inserts of the library's
        // connection. Attributes of objects with ids up to 9000 pass, so the fill can fail with
        // rows already written that have to be taken back.
        raw.Exec("CREATE TRIGGER refuse BEFORE INSERT ON attributes WHEN NEW.object_id > 9000"
                 " BEGIN SELECT RAISE(ABORT, 'refused for the test'); END;");
    }
    std::string error;
    EXPECT_FALSE(KvStore_GenerateChains(Plan(20000, 5), nullptr, nullptr, &error));
    EXPECT_EQ(error, "could not save to " + store.path() + ": refused for the test");
    EXPECT_EQ(Query(store, "SELECT count(*) FROM objects"), "0");
    EXPECT_EQ(Query(store, "SELECT count(*) FROM attributes"), "0");
    EXPECT_EQ(Query(store, "PRAGMA journal_mode"), "wal");
    // The store is usable as before.
    store.AddObject("after");
    // The trigger is still in place, so this save works only because the new object's id is not
    // above 9000: the failed fill has not used up its ids.
    store.SetText("after", "a", "1");
    EXPECT_EQ(store.Seen("after", "a")->text, "1");
}

TEST(GenerateChains, StoreLockedByAnotherWriterIsRefused) {
    TempStore store;
    // Keeps the wait for the lock short; the other connection does not give it up until the fill
    // has been refused.
    KvStore_SetBusyTimeout(50);
    RawStoreConnection other(store.path());
    // BEGIN IMMEDIATE takes the write lock at once, and the transaction left open keeps it. In
    // write-ahead log mode others can still read, so it is the writing of the fill that meets the
    // lock.
    ASSERT_TRUE(other.Exec("BEGIN IMMEDIATE; INSERT INTO meta VALUES ('held', 'yes');"));
    std::string error;
    EXPECT_FALSE(KvStore_GenerateChains(Plan(10, 2), nullptr, nullptr, &error));
    EXPECT_EQ(error, "could not save to " + store.path() + ": database is locked");
    ASSERT_TRUE(other.Exec("ROLLBACK"));
    EXPECT_EQ(Query(store, "SELECT count(*) FROM objects"), "0");
}

} // namespace
