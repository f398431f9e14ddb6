// SPDX-License-Identifier: MIT
// The criteria dialog over a store that refuses to be written: OK says in a message box
// that the criteria were not stored and why, and the dialog stays open with the table as
// the user left it (OK again stores it once the store lets it); Reset says why on standard
// error and shows what the store still holds; the store keeps every old value; a writer
// holding the store does not stop the dialog from opening with the stored ranges.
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
#include "support/run_program.h"
#include "support/temp_store.h"
#include <tolvex/platform/scripted/scripted_window_system.h>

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
    const char* message; // the message box shown; null for none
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
        user.SetOriginAttribute(OriginAttribute);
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
    if (c.message == nullptr) {
        EXPECT_EQ(transcript.find("message: "), std::string::npos) << transcript;
    } else {
        EXPECT_NE(transcript.find(std::string("message: ") + c.message + "\n"), std::string::npos)
            << transcript;
    }
    EXPECT_EQ(transcript.find("end: IDOK"), std::string::npos) << "a refused save ended with IDOK";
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

// After a refused OK the dialog is still open and shows the edit, which stays Edited; the
// script's end then presses Escape.
const std::vector<std::string> TableAsLeft{"cell 1 2 \"20\" origin=2002 color=000000 enabled=1",
                                           "cell 2 1 \"20\" origin=2002 color=000000 enabled=1",
                                           "end: IDCANCEL"};

INSTANTIATE_TEST_SUITE_P(
    Faults, DialogOverRefusingStore,
    ::testing::Values(
        DialogFaultCase{"okOnLockedStore", Fault::LockedByAnotherWriter,
                        "edit 2 1 20\nclick OK\ndump\n", "database is locked", TableAsLeft,
                        "The design criteria were not stored: another program "
                        "kept the store busy for longer than 50 ms. Press OK to "
                        "try again, or Cancel to close without storing them."},
        DialogFaultCase{"okOnReadOnlyStore", Fault::OpenedReadOnly, "edit 2 1 20\nclick OK\ndump\n",
                        "attempt to write a readonly database", TableAsLeft,
                        "The design criteria were not stored: the store may only "
                        "be read here. Press OK to try again, or Cancel to close "
                        "without storing them."},
        DialogFaultCase{"resetOnLockedStore", Fault::LockedByAnotherWriter,
                        "click Reset\ndump\nclick Cancel\n", "database is locked", OwnRangesShown,
                        nullptr},
        DialogFaultCase{"resetOnReadOnlyStore", Fault::OpenedReadOnly,
                        "click Reset\ndump\nclick Cancel\n", "attempt to write a readonly database",
                        OwnRangesShown, nullptr}),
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

// The user who reads the box of a refused save while the other program finishes: the
// lock is let go when the box is shown, so that the next OK finds the store free.
class UserWhoWaits : public CScriptedWindowSystem {
public:
    UserWhoWaits(const std::string& script, std::ostream& transcript, RawStoreConnection& holder)
        : CScriptedWindowSystem(script, transcript), holder_(holder) {}
    int ShowMessageBox(const char* text, UINT type) override {
        const int answer = CScriptedWindowSystem::ShowMessageBox(text, type);
        holder_.Exec("ROLLBACK");
        return answer;
    }

private:
    RawStoreConnection& holder_;
};

TEST_F(DialogOverRefusingStore, OkAgainStoresOnceTheLockIsLetGo) {
    KvStore_SetBusyTimeout(50);
    RawStoreConnection otherWriter(store.path());
    ASSERT_TRUE(otherWriter.Exec("BEGIN IMMEDIATE; INSERT INTO meta VALUES ('held', '1');"));
    std::ostringstream transcript;
    ::testing::internal::CaptureStderr();
    {
        UserWhoWaits user("edit 2 1 20\nclick OK\nclick OK\n", transcript, otherWriter);
        AfxSetWindowSystem(&user);
        CDesignPresDlg dialog(Vessel, 1, English, DefaultScope);
        EXPECT_EQ(dialog.DoModal(), IDOK);
        AfxSetWindowSystem(nullptr);
    }
    ::testing::internal::GetCapturedStderr();
    const std::vector<std::string> lines = Lines(transcript.str());
    ASSERT_EQ(lines.size(), 3U) << transcript.str();
    EXPECT_EQ(lines[0], "dialog: Design Pressure Specifications");
    EXPECT_EQ(lines[1].rfind("message: The design criteria were not stored: ", 0), 0U);
    EXPECT_EQ(lines[2], "end: IDOK");
    store.Reopen();
    std::map<std::string, std::string> after = OwnValues();
    EXPECT_EQ(after["DESIGN PRESSURE LOWER LIMIT RANGE 2"], "20");
    EXPECT_EQ(after["DESIGN PRESSURE UPPER LIMIT RANGE 1"], "20");
}

} // namespace
