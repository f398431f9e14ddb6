// SPDX-License-Identifier: MIT
// The fixture of the dialog tests: a fresh store, the library's resources in a module
// state of their own (entered for the test), the number locale en_US and a driver as
// the window system; with short ways to store criteria and read what an object holds.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "criteria/criteria_kind.h"
#include "dialog_driver.h"
#include "platform/framework/afx_module_state.h"
#include "support/temp_store.h"

// One stored range: four texts; an empty text stores nothing.
struct StoredRange {
    std::string lower, upper, paramA, paramB;
};

// The stored ranges 0-15, 15-115, 115-215, 215-315, 315 and up, parameters 10 and 1.
std::vector<StoredRange> StoredFiveRanges();

// Each row: range n's lower limit, upper limit, parameter A and parameter B.
using GridRows = std::vector<std::vector<std::string>>;
// The texts of the data cells of rows 1 to the grid's row count.
GridRows RowsOf(const CGXGridCore& grid);

class DialogTest : public testing::Test {
protected:
    explicit DialogTest(StoreEngine engine = StoreEngine::File);
    ~DialogTest() override;

    // Stores the count and the ranges of a kind on an object.
    void StoreCriteria(const std::string& object, CriteriaKind kind,
                       const std::vector<StoredRange>& ranges,
                       const std::string& scope = DefaultScope);
    // The object's own attributes, name → stored text.
    std::map<std::string, std::string> OwnAttributes(const std::string& object,
                                                     const std::string& scope = DefaultScope);
    // The object's own attribute, or "(none)".
    std::string Own(const std::string& object, const std::string& attribute,
                    const std::string& scope = DefaultScope);

    TempStore store;
    CModuleState module{"Tolvex under test"};
    CModuleStateScope moduleScope{module};
    DialogDriver user;
};
