// SPDX-License-Identifier: MIT
// The fixture of the export tests.
#include "entry_test_support.h"

#include "host/text/kv_inter_util.h"
#include "platform/framework/afx_dialog.h"
#include "platform/framework/afx_module_state.h"
#include "platform/gridkit/gx_library.h"

// Notes the surroundings before handing over to the base class, so the three vectors describe the
// moment a dialog starts. They grow together: index i in each belongs to the same loop, in the
// order the loops started, including a dialog opened from within another.
void ObservedScriptedUser::RunModalLoop(CDialog& dialog) {
    moduleNames.push_back(AfxGetModuleState().GetName());
    owners.push_back(dialog.GetOwnerWindow());
    gridLibraryEnds.push_back(GXTerminateCount());
    CScriptedWindowSystem::RunModalLoop(dialog);
}

// The store, the library and the transcript are members and therefore exist before this body runs.
// The empty script at the end installs a user, so a window system is set even if a test never
// calls Script.
ExportTest::ExportTest() {
    EXPECT_TRUE(library.IsLoaded()) << library.Error();
    EXPECT_TRUE(KvInterUtil_SetLocale("en_US", nullptr));
    Script("");
}

// Runs before the members are destroyed, so the process no longer points to the user when it goes.
ExportTest::~ExportTest() {
    AfxSetWindowSystem(nullptr);
}

void ExportTest::Script(const std::string& script) {
    // Assigning the new user below destroys the previous one, so that one is detached first.
    AfxSetWindowSystem(nullptr);
    // The transcript is not cleared: a second script in the same test appends to the lines of the
    // first.
    user = std::make_unique<ObservedScriptedUser>(script, transcript);
    AfxSetWindowSystem(user.get());
}

std::vector<std::string> ExportTest::Transcript() const {
    std::vector<std::string> lines;
    std::istringstream in(transcript.str());
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

bool ExportTest::Saw(const std::string& line) const {
    for (const std::string& seen : Transcript()) {
        if (seen == line) {
            return true;
        }
    }
    return false;
}

// Looked up anew on each call; the result is null when the library is not loaded or lacks the
// symbol.
DesignCritGuiOpenFunction ExportTest::PresOpen() const {
    return library.Get<DesignCritGuiOpenFunction>("design_crit_pres_gui_open");
}
DesignCritGuiOpenFunction ExportTest::TempOpen() const {
    return library.Get<DesignCritGuiOpenFunction>("design_crit_temp_gui_open");
}
DesignCritPresGuiOpenOldFunction ExportTest::PresOpenOld() const {
    return library.Get<DesignCritPresGuiOpenOldFunction>("design_crit_pres_gui_open_old");
}
DesignCritGuiOpenOldFunction ExportTest::GuiOpenOld() const {
    return library.Get<DesignCritGuiOpenOldFunction>(DesignCritGuiOpenOldSymbol);
}
DesignCritPresGuiTestFunction ExportTest::PresGuiTest() const {
    return library.Get<DesignCritPresGuiTestFunction>("design_crit_pres_gui_test");
}
DesignCritTestFunction ExportTest::Test() const {
    return library.Get<DesignCritTestFunction>("design_crit_test");
}

std::map<std::string, std::string> ExportTest::OwnAttributes(const std::string& object,
                                                             const std::string& scope,
                                                             unsigned long user) const {
    std::map<std::string, std::string> own;
    for (const KvSeenAttribute& seen : store.SeenAll(object, scope, user)) {
        // A value the object merely inherits is left out, so the map shows what is stored on the
        // object itself.
        if (!seen.inherited) {
            own[seen.name] = seen.text;
        }
    }
    return own;
}

void ExportTest::StoreFiveRanges(const std::string& object, bool pressure, const std::string& scope,
                                 unsigned long user) {
    const std::string kind = pressure ? "PRESSURE" : "TEMPERATURE";
    store.SetNumber(object,
                    pressure ? "Number of Design Pressure Ranges"
                             : "Number of Design Temperature Ranges",
                    5, "", scope, user);
    // Ranges adjoin, so one table serves both limits: range 2 takes lower[1] = 15 as its lower
    // limit and lower[2] = 115 as its upper.
    const double lower[] = {0, 15, 115, 215, 315};
    for (int range = 1; range <= 5; ++range) {
        const std::string n = std::to_string(range);
        store.SetNumber(object, "DESIGN " + kind + " LOWER LIMIT RANGE " + n, lower[range - 1], "",
                        scope, user);
        // The last range is open at the top and gets no upper limit; lower[5] would also be past
        // the end of the array.
        if (range < 5) {
            store.SetNumber(object, "DESIGN " + kind + " UPPER LIMIT RANGE " + n, lower[range], "",
                            scope, user);
        }
        store.SetNumber(object, "DESIGN " + kind + " PARAMETER A RANGE " + n, 10, "", scope, user);
        store.SetNumber(object, "DESIGN " + kind + " PARAMETER B RANGE " + n, 1, "", scope, user);
    }
}
