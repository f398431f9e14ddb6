// SPDX-License-Identifier: MIT
// The fixture of the export tests: a fresh store, the library loaded for the test, a
// scripted user as the window system, and the exports looked up by name.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "loaded_library.h"
#include "support/temp_store.h"
#include <tolvex/entry/tolvex_exports.h>
#include <tolvex/platform/scripted/scripted_window_system.h>

// The scripted window system, noting for each modal loop the module state that was
// current, the window that owns the dialog and how often the grid library was ended.
class ObservedScriptedUser : public CScriptedWindowSystem {
public:
    ObservedScriptedUser(std::string_view script, std::ostream& transcript)
        : CScriptedWindowSystem(script, transcript) {}
    void RunModalLoop(CDialog& dialog) override;

    std::vector<std::string> moduleNames;
    std::vector<CWnd*> owners;
    std::vector<int> gridLibraryEnds; // GXTerminateCount when the loop started
};

class ExportTest : public testing::Test {
protected:
    ExportTest();
    ~ExportTest() override;

    // Sets the script the user follows from now on (the window system of the process).
    void Script(const std::string& script);
    // The transcript lines so far.
    std::vector<std::string> Transcript() const;
    // Whether the transcript holds the line.
    bool Saw(const std::string& line) const;

    // The exports of the loaded library.
    DesignCritGuiOpenFunction PresOpen() const;
    DesignCritGuiOpenFunction TempOpen() const;
    DesignCritPresGuiOpenOldFunction PresOpenOld() const;
    DesignCritGuiOpenOldFunction GuiOpenOld() const;
    DesignCritPresGuiTestFunction PresGuiTest() const;
    DesignCritTestFunction Test() const;

    // The object's own attributes, name → stored text.
    std::map<std::string, std::string> OwnAttributes(const std::string& object,
                                                     const std::string& scope = DefaultScope,
                                                     unsigned long user = 1) const;
    // Stores a count and the five ranges 0-15, 15-115, 115-215, 215-315, 315 and up with
    // parameters 10 and 1, as numbers, on the object.
    void StoreFiveRanges(const std::string& object, bool pressure = true,
                         const std::string& scope = DefaultScope, unsigned long user = 1);

    TempStore store;
    LoadedLibrary library;
    std::ostringstream transcript;
    std::unique_ptr<ObservedScriptedUser> user;
};
