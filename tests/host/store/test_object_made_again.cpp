// SPDX-License-Identifier: MIT
// An object made again for the same name (a save after its load) sees the store as it is
// then: unchanged, it finds what the last object found; changed since, by this process or
// another, it finds the change, and its writes land on the object stored now.
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "support/temp_store.h"
#include <tolvex/host/store/kv_object.h>

namespace {

// What happens to the store between the first object and the one made again.
struct ChangeCase {
    const char* label;
    void (*change)(TempStore& store);
    bool stored;          // whether Vessel is stored afterwards
    const char* pressure; // the pressure it then sees
    bool inherited;       // whether that pressure is Area's
};

void NoChange(TempStore& /*store*/) {}

// Through an object of this process: Vessel's own pressure changes.
void ValueSetHere(TempStore& store) {
    store.SetText("Vessel", "pressure", "60");
}

// Another process removes Vessel's own pressure.
void ValueRemovedElsewhere(TempStore& store) {
    store.ExecSql("DELETE FROM attributes WHERE name = 'pressure' AND object_id ="
                  " (SELECT id FROM objects WHERE name = 'Vessel');");
}

void RemoveVessel(TempStore& store) {
    store.ExecSql("DELETE FROM attributes WHERE object_id = (SELECT id FROM objects"
                  " WHERE name = 'Vessel');"
                  " DELETE FROM objects WHERE name = 'Vessel';");
}

// Another process removes Vessel.
void ObjectRemovedElsewhere(TempStore& store) {
    RemoveVessel(store);
}

// Another process removes Vessel and makes a new one of the same name, under no parent.
void ObjectMadeAnewElsewhere(TempStore& store) {
    RemoveVessel(store);
    store.ExecSql("INSERT INTO objects (user_instance, name, scope) VALUES"
                  " (1, 'Vessel', 'Design Criteria');"
                  " INSERT INTO attributes (object_id, name, kind, number, units, text)"
                  " SELECT id, 'pressure', 'text', NULL, '', '7' FROM objects"
                  " WHERE name = 'Vessel';");
}

class ObjectMadeAgain : public ::testing::TestWithParam<std::tuple<StoreEngine, ChangeCase>> {
protected:
    ObjectMadeAgain() : store(std::get<0>(GetParam())) {}

    // Area <- Vessel, each with a pressure of its own.
    void SetUp() override {
        store.AddObject("Area");
        store.AddObject("Vessel", DefaultScope, "Area");
        store.SetText("Area", "pressure", "100");
        store.SetText("Vessel", "pressure", "50");
    }

    // What another look at the store finds: Vessel's own `text` under `attribute`.
    void ExpectOwnText(const std::string& attribute, const std::string& text) {
        const std::optional<KvSeenAttribute> seen = store.Seen("Vessel", attribute);
        ASSERT_TRUE(seen) << attribute;
        EXPECT_EQ(seen->text, text);
        EXPECT_FALSE(seen->inherited) << attribute;
    }

    TempStore store;
};

TEST_P(ObjectMadeAgain, SeesTheStoreAsItIsNowAndWritesToTheObjectStoredNow) {
    const ChangeCase& change = std::get<1>(GetParam());
    {
        // The load: made, read.
        CkvGenericObject loaded(1, "Vessel", DefaultScope, 0, nullptr, 0);
        CkvSlot slot(nullptr, 0);
        ASSERT_TRUE(loaded.GetValueWithInheritance("pressure", slot, nullptr));
        EXPECT_STREQ(slot.Text(), "50");
    }
    change.change(store);

    CkvGenericObject again(1, "Vessel", DefaultScope, 0, nullptr, 0);
    ASSERT_TRUE(again.IsValid());
    ASSERT_EQ(again.Exists() != 0, change.stored);
    if (!change.stored) {
        EXPECT_FALSE(again.SetValue("note", "lost", 0));
        return;
    }
    CkvSlot slot(nullptr, 0);
    int inherited = 0;
    ASSERT_TRUE(again.GetValueWithInheritance("pressure", slot, &inherited));
    EXPECT_STREQ(slot.Text(), change.pressure);
    EXPECT_EQ(inherited != 0, change.inherited);
    // Its revisions are those of the store now: a save that expects them stores.
    again.ExpectRevisions(again.Revisions());
    again.SetValue("note", "saved", 0);
    ASSERT_TRUE(again.Commit());
    ExpectOwnText("note", "saved");
}

// Made again and only written to, as a save is: the write lands on the object stored now.
TEST_P(ObjectMadeAgain, WrittenWithoutAReadLandsOnTheObjectStoredNow) {
    const ChangeCase& change = std::get<1>(GetParam());
    { CkvGenericObject loaded(1, "Vessel", DefaultScope, 0, nullptr, 0); }
    change.change(store);

    CkvGenericObject again(1, "Vessel", DefaultScope, 0, nullptr, 0);
    ASSERT_EQ(again.Exists() != 0, change.stored);
    if (!change.stored) {
        return;
    }
    again.SetValue("pressure", "75", 0);
    ASSERT_TRUE(again.Commit());
    ExpectOwnText("pressure", "75");
}

const ChangeCase Changes[] = {
    {"nothing", NoChange, true, "50", false},
    {"valueSetHere", ValueSetHere, true, "60", false},
    {"valueRemovedElsewhere", ValueRemovedElsewhere, true, "100", true},
    {"objectRemovedElsewhere", ObjectRemovedElsewhere, false, "", false},
    {"objectMadeAnewElsewhere", ObjectMadeAnewElsewhere, true, "7", false},
};

INSTANTIATE_TEST_SUITE_P(
    Changes, ObjectMadeAgain,
    ::testing::Combine(::testing::ValuesIn(BothEngines), ::testing::ValuesIn(Changes)),
    [](const ::testing::TestParamInfo<std::tuple<StoreEngine, ChangeCase>>& info) {
        return EngineName(std::get<0>(info.param)) + "_" + std::get<1>(info.param).label;
    });

} // namespace
