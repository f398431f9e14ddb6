// The criteria dialog over a store that refuses to be written: OK still closes the dialog
// (IDOK) after the save said why on standard error, Reset says why and shows what the store
// still holds, and the store keeps every old value; a writer holding the store does not
// stop the dialog from opening with the stored ranges.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "criteria/criteria_kind.h"
#include "dialogs/design_criteria_dlg.h"
#include "dialogs/library_resources.h"
#include "host/text/kv_inter_util.h"
#include "platform/framework/afx_module_state.h"
#include "platform/scripted/scripted_window_system.h"
#include "support/temp_store.h"

namespace {

constexpr const char* Vessel = "V-101";

// The ranges stored on the vessel: texts as the dialogs save them.
const char* const StoredRanges[5][4] = {{"0.000000", "15.000000", "10.000000", "1.000000"},
                                        {"15.000000", "115.000000", "10.000000", "1.000000"},
                                        {"115.000000", "215.000000", "10.000000", "1.000000"},
                                        {"215.000000", "315.000000", "10.000000", "1.000000"},
                                        {"315.000000", "", "10.000000", "1.000000"}};

enum class Fault {
    LockedByAnotherWriter, // another connection holds a write transaction past the timeout
    OpenedReadOnly,        // the host opened the store for reading only
};

struct DialogFaultCase {
    const char* label;
    Fault fault;
    const char* script;
    const char* reason; // what the refused write says after "could not save to PATH: "
    std::vector<std::string> transcriptHas;
};

class DialogOverRefusingStore : public ::testing::TestWithParam<DialogFaultCase> {
protected:
    void SetUp() override {
        AddTolvexResources(module.GetResources());
        ASSERT_TRUE(KvInterUtil_SetLocale("en_US", nullptr));
        store.AddObject(Vessel);
        CkvGenericObject vessel(1, Vessel, DefaultScope, 0, nullptr, 0);
        const KindTraits& kind = KindTable(CriteriaKind::Pressure);
        vessel.SetValue(kind.countAttribute, 5.0, "", 0);
        vessel.SetValue(kind.baseUnitsAttribute, "PSIA", 0);
        for (int range = 1; range <= 5; ++range) {
            for (const RangeColumn column : AllRangeColumns) {
                vessel.SetValue(RangeAttributeName(CriteriaKind::Pressure, column, range).c_str(),
                                StoredRanges[range - 1][static_cast<int>(column)], 0);
            }
        }
        ASSERT_TRUE(vessel.Commit());
        before = OwnValues();
    }

    void TearDown() override {
        AfxSetWindowSystem(nullptr);
        KvInterUtil_SetLocale("en_US", nullptr);
    }

    std::map<std::string, std::string> OwnValues() {
        std::map<std::string, std::string> own;
        for (const KvSeenAttribute& seen : store.SeenAll(Vessel)) {
            if (!seen.inherited) {
                own[seen.name] = seen.text;
            }
        }
        return own;
    }

    // Runs the pressure dialog of the vessel with the script; gives the transcript.
    std::string RunDialog(const std::string& script) {
        std::ostringstream transcript;
        CScriptedWindowSystem user(script, transcript);
        AfxSetWindowSystem(&user);
        {
            CDesignPresDlg dialog(Vessel, 1, English, DefaultScope);
            dialog.DoModal();
        }
        AfxSetWindowSystem(nullptr);
        return transcript.str();
    }

    TempStore store;
    CModuleState module{"Tolvex under test"};
    CModuleStateScope moduleScope{module};
    std::map<std::string, std::string> before;
};

TEST_P(DialogOverRefusingStore, SaysWhyEndsAsUsualAndKeepsTheOldValues) {
    const DialogFaultCase& c = GetParam();
    std::unique_ptr<RawStoreConnection> otherWriter;
    if (c.fault == Fault::LockedByAnotherWriter) {
        KvStore_SetBusyTimeout(50);
        otherWriter = std::make_unique<RawStoreConnection>(store.path());
        ASSERT_TRUE(otherWriter->Exec("BEGIN IMMEDIATE; INSERT INTO meta VALUES ('held', '1');"));
    } else {
        KvStore_Close();
        std::string error;
        ASSERT_TRUE(KvStore_OpenReadOnly(store.path().c_str(), &error)) << error;
    }

    ::testing::internal::CaptureStderr();
    const std::string transcript = RunDialog(c.script);
    const std::string said = ::testing::internal::GetCapturedStderr();

    EXPECT_EQ(said, "tolvex store: could not save to " + store.path() + ": " + c.reason + "\n");
    for (const std::string& line : c.transcriptHas) {
        EXPECT_NE(transcript.find(line + "\n"), std::string::npos) << line << "\n" << transcript;
    }
    EXPECT_EQ(transcript.find("message: "), std::string::npos) << transcript;
    if (otherWriter) {
        ASSERT_TRUE(otherWriter->Exec("ROLLBACK"));
    }
    store.Reopen();
    EXPECT_EQ(OwnValues(), before);
}

// After Reset the dialog shows what the store still holds: the own values, in black, as
// a fill shows them.
const std::vector<std::string> OwnRangesShown{
    "cell 2 1 \"15.000000\" origin=2004 color=000000 enabled=1",
    "cell 5 1 \"315.000000\" origin=2004 color=000000 enabled=1", "end: IDCANCEL"};

INSTANTIATE_TEST_SUITE_P(
    Faults, DialogOverRefusingStore,
    ::testing::Values(DialogFaultCase{"okOnLockedStore",
                                      Fault::LockedByAnotherWriter,
                                      "edit 2 1 20\nclick OK\n",
                                      "database is locked",
                                      {"end: IDOK"}},
                      DialogFaultCase{"okOnReadOnlyStore",
                                      Fault::OpenedReadOnly,
                                      "edit 2 1 20\nclick OK\n",
                                      "attempt to write a readonly database",
                                      {"end: IDOK"}},
                      DialogFaultCase{"resetOnLockedStore", Fault::LockedByAnotherWriter,
                                      "click Reset\ndump\nclick Cancel\n", "database is locked",
                                      OwnRangesShown},
                      DialogFaultCase{"resetOnReadOnlyStore", Fault::OpenedReadOnly,
                                      "click Reset\ndump\nclick Cancel\n",
                                      "attempt to write a readonly database", OwnRangesShown}),
    [](const ::testing::TestParamInfo<DialogFaultCase>& info) {
        return std::string(info.param.label);
    });

TEST_F(DialogOverRefusingStore, OpensWithTheStoredRangesWhileAnotherWriterHoldsTheStore) {
    KvStore_SetBusyTimeout(50);
    RawStoreConnection otherWriter(store.path());
    ASSERT_TRUE(otherWriter.Exec("BEGIN IMMEDIATE; INSERT INTO meta VALUES ('held', '1');"));
    ::testing::internal::CaptureStderr();
    const std::string transcript = RunDialog("dump\nclick Cancel\n");
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, "");
    EXPECT_NE(transcript.find("cell 3 2 \"215.000000\" origin=2004 color=000000 enabled=1\n"),
              std::string::npos)
        << transcript;
    ASSERT_TRUE(otherWriter.Exec("ROLLBACK"));
}

} // namespace
