// SPDX-License-Identifier: MIT
// The dialog's OK over its load, on each engine, when the object changed between the
// two: unchanged, the save is stored (on a server in one round trip, the commit alone,
// whose answer tells what it found when it did not store); saved by someone else, nothing is stored
// and the next OK stores; removed, the object error box and nothing stored; removed and made anew,
// the save goes to the object stored now, never to the one removed.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <tuple>

#include "criteria/criteria_binding.h"
#include "criteria/criteria_kind.h"
#include "dialogs/save_refusal.h"
#include "support/recording_window_system.h"
#include "support/temp_store.h"
#include "support/test_server.h"
#include <tolvex/host/store/kv_object.h>
#include <tolvex/host/store/kv_store.h>

namespace {

const char* const CountName = KindTable(CriteriaKind::Pressure).countAttribute;

// Whether Vessel is stored, and whether it holds a range count of its own (what every
// save writes), as another look at the store finds them.
bool VesselStored() {
    CkvGenericObject vessel(1, "Vessel", DefaultScope, 0, nullptr, 0);
    return vessel.Exists() != 0;
}

bool VesselHoldsTheSave() {
    CkvGenericObject vessel(1, "Vessel", DefaultScope, 0, nullptr, 0);
    CkvSlot slot(nullptr, 0);
    return vessel.GetValue(CountName, slot) != 0;
}

// What another process does to the store between the load and OK (SQL on its tables).
struct ChangeCase {
    const char* label;
    std::string sql;              // empty for nothing
    CriteriaOutcome::Kind first;  // what the first OK ends in
    CriteriaOutcome::Kind second; // and the OK after it, when it stored nothing
    bool vesselStored;            // whether Vessel is stored afterwards
};

// Vessel's own values and then Vessel itself removed.
const std::string RemoveVessel =
    "DELETE FROM attributes WHERE object_id IN (SELECT id FROM objects WHERE name = 'Vessel');"
    " DELETE FROM objects WHERE name = 'Vessel';";

class SaveOverLoad : public ::testing::TestWithParam<std::tuple<StoreEngine, ChangeCase>> {
protected:
    SaveOverLoad() : store(std::get<0>(GetParam())) {}

    // Area <- Vessel, each with a pressure of its own, the dialog's binding loaded.
    void SetUp() override {
        store.AddObject("Area");
        store.AddObject("Vessel", DefaultScope, "Area");
        store.SetText("Area", "pressure", "100");
        store.SetText("Vessel", "pressure", "50");
        binding.objectRef.userInstance = 1;
        binding.objectRef.objectName = "Vessel";
        ASSERT_EQ(binding.LoadCriteria(), 1);
    }

    TempStore store;
    RecordingWindowSystem screen;
    CriteriaBinding binding{CriteriaKind::Pressure};
};

TEST_P(SaveOverLoad, StoresOnlyOnTheObjectStoredNow) {
    const ChangeCase& change = std::get<1>(GetParam());
    if (!change.sql.empty()) {
        store.ExecSql(change.sql);
    }

    CriteriaOutcome first;
    binding.SaveCriteria(&first);
    EXPECT_EQ(first.kind, change.first) << OutcomeMessage(first);
    if (first.kind != CriteriaOutcome::Kind::Stored) {
        EXPECT_FALSE(VesselHoldsTheSave());
    }
    if (first.kind != CriteriaOutcome::Kind::Stored) {
        // The box's OK: the dialog saves again.
        CriteriaOutcome second;
        binding.SaveCriteria(&second);
        EXPECT_EQ(second.kind, change.second) << OutcomeMessage(second);
    }
    EXPECT_EQ(VesselStored(), change.vesselStored);
    EXPECT_EQ(VesselHoldsTheSave(), change.vesselStored);
}

using Kind = CriteriaOutcome::Kind;
const ChangeCase Changes[] = {
    {"nothing", "", Kind::Stored, Kind::Stored, true},
    // Another save: Vessel's revision moves and its own pressure changes.
    {"savedElsewhere",
     "UPDATE objects SET revision = revision + 1 WHERE name = 'Vessel'; UPDATE attributes"
     " SET text = '60' WHERE name = 'pressure' AND object_id IN (SELECT id FROM objects"
     " WHERE name = 'Vessel');",
     Kind::ChangedElsewhere, Kind::Stored, true},
    {"removedElsewhere", RemoveVessel, Kind::ObjectNotObtained, Kind::ObjectNotObtained, false},
    // Removed, and a new Vessel made under Area.
    {"madeAnewElsewhere",
     RemoveVessel + " INSERT INTO objects (user_instance, name, scope, parent_id) SELECT 1,"
                    " 'Vessel', 'Design Criteria', id FROM objects WHERE name = 'Area';",
     Kind::ChangedElsewhere, Kind::Stored, true},
};

INSTANTIATE_TEST_SUITE_P(
    Changes, SaveOverLoad,
    ::testing::Combine(::testing::ValuesIn(BothEngines), ::testing::ValuesIn(Changes)),
    [](const ::testing::TestParamInfo<std::tuple<StoreEngine, ChangeCase>>& info) {
        return EngineName(std::get<0>(info.param)) + "_" + std::get<1>(info.param).label;
    });

// On a server, the dialog's open reads in one round trip and its OK stores in one: the
// commit alone, over the revisions the open read.
TEST(ServerSaveOverLoad, OpenAndOkAreOneRoundTripEach) {
    TempStore store(StoreEngine::Server);
    store.AddObject("Area");
    store.AddObject("Vessel", DefaultScope, "Area");
    RecordingWindowSystem screen;
    CriteriaBinding binding(CriteriaKind::Pressure);
    binding.objectRef.userInstance = 1;
    binding.objectRef.objectName = "Vessel";
    ASSERT_EQ(binding.LoadCriteria(), 1); // an open before, as in a session of work
    const unsigned long long beforeOpen = KvStore_ServerRoundTrips();
    ASSERT_EQ(binding.LoadCriteria(), 1);
    EXPECT_EQ(KvStore_ServerRoundTrips() - beforeOpen, 1U);
    const unsigned long long beforeOk = KvStore_ServerRoundTrips();
    CriteriaOutcome saved;
    ASSERT_EQ(binding.SaveCriteria(&saved), 1) << OutcomeMessage(saved);
    EXPECT_EQ(KvStore_ServerRoundTrips() - beforeOk, 1U);
    EXPECT_TRUE(VesselHoldsTheSave());
}

// The server ended the dialog's connection between its open and OK (a restart, an
// administrator): OK notices it, opens another one and stores at the first press.
TEST(ServerSaveOverLoad, StoresAtTheFirstOkWhenTheServerEndedTheConnectionSinceTheOpen) {
    TempStore store(StoreEngine::Server);
    store.AddObject("Vessel");
    RecordingWindowSystem screen;
    CriteriaBinding binding(CriteriaKind::Pressure);
    binding.objectRef.userInstance = 1;
    binding.objectRef.objectName = "Vessel";
    ASSERT_EQ(binding.LoadCriteria(), 1);
    const std::string others = "FROM pg_stat_activity WHERE datname = '" +
                               TestServer::DatabaseOf(store.path()) +
                               "' AND pid <> pg_backend_pid()";
    std::string error;
    ASSERT_TRUE(
        TestServer::Shared().Exec("postgres", "SELECT pg_terminate_backend(pid) " + others, &error))
        << error;
    // Ended a while before OK: the server process is gone, its close sent.
    for (int wait = 0; wait < 500 && TestServer::Shared().QueryText("postgres", "SELECT count(*) " +
                                                                                    others) != "0";
         ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }

    CriteriaOutcome saved;
    EXPECT_EQ(binding.SaveCriteria(&saved), 1) << OutcomeMessage(saved);
    EXPECT_EQ(saved.kind, CriteriaOutcome::Kind::Stored) << OutcomeMessage(saved);
    EXPECT_TRUE(VesselHoldsTheSave());
}

} // namespace
