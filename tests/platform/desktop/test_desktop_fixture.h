// SPDX-License-Identifier: MIT
// The store and the library's resources that the desktop tests open the library's
// dialogs over: "V-1" inherits five ranges of each kind from "Plant"; "V-1" of the scope
// "Global" holds the same ranges as its own.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "criteria/criteria_kind.h"
#include "platform/framework/afx_module_state.h"
#include "support/run_program.h"
#include "support/temp_store.h"

class DesktopLibraryTest : public ::testing::Test {
protected:
    DesktopLibraryTest();
    ~DesktopLibraryTest() override;

    void StoreRanges(const std::string& object, const std::string& scope, CriteriaKind kind);
    // What `tolvex-host store show NAME --format tsv` writes for the attribute: its
    // value, or nothing when the line is absent.
    std::optional<std::string> ShownValue(const std::string& name, const std::string& attribute,
                                          const std::string& scope = DefaultScope) const;

    TempStore store;
    CModuleState module{"Tolvex on the desktop"};
    CModuleStateScope moduleScope{module};
};
