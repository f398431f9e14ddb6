// SPDX-License-Identifier: MIT
// The fixture of the dialog tests.
#include "dialog_test_support.h"

#include "dialogs/library_resources.h"
#include "host/text/kv_inter_util.h"

// Writes criteria straight into the store and reads back what grids and objects hold, as plain
// texts that tests can compare. A test passes a table such as StoredFiveRanges to StoreCriteria,
// which needs no dialog, and later compares RowsOf for what is shown with OwnAttributes or Own for
// what is stored. Inherited attributes are dropped in OwnAttributes, so a value that only a parent
// holds counts as absent. Resources and locale are set in the fixture's constructor, before a test
// body makes its first dialog.
std::vector<StoredRange> StoredFiveRanges() {
    return {{"0", "15", "10", "1"},
            {"15", "115", "10", "1"},
            {"115", "215", "10", "1"},
            {"215", "315", "10", "1"},
            {"315", "", "10", "1"}};
}

GridRows RowsOf(const CGXGridCore& grid) {
    GridRows rows;
    for (ROWCOL row = 1; row <= grid.GetRowCount(); ++row) {
        std::vector<std::string> texts;
        for (ROWCOL col = 1; col <= 4; ++col) {
            texts.push_back(grid.GetValueRowCol(row, col).str());
        }
        rows.push_back(texts);
    }
    return rows;
}

DialogTest::DialogTest(StoreEngine engine) : store(engine) {
    AddTolvexResources(module.GetResources());
    // EXPECT, since a gtest ASSERT returns from the function and cannot be used in a constructor.
    EXPECT_TRUE(KvInterUtil_SetLocale("en_US", nullptr));
}

DialogTest::~DialogTest() {
    KvInterUtil_SetLocale("en_US", nullptr);
}

void DialogTest::StoreCriteria(const std::string& object, CriteriaKind kind,
                               const std::vector<StoredRange>& ranges, const std::string& scope) {
    store.SetNumber(object, KindTable(kind).countAttribute, static_cast<double>(ranges.size()), "",
                    scope);
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        const int range = static_cast<int>(i) + 1;
        const StoredRange& r = ranges[i];
        const std::pair<RangeColumn, const std::string*> cells[] = {
            {RangeColumn::Lower, &r.lower},
            {RangeColumn::Upper, &r.upper},
            {RangeColumn::ParamA, &r.paramA},
            {RangeColumn::ParamB, &r.paramB}};
        for (const auto& [column, text] : cells) {
            // std::stod throws on an empty text. Skipping it leaves the attribute out altogether,
            // as for the open upper limit of range 5 in StoredFiveRanges.
            if (!text->empty()) {
                store.SetNumber(object, RangeAttributeName(kind, column, range), std::stod(*text),
                                "", scope);
            }
        }
    }
}

std::map<std::string, std::string> DialogTest::OwnAttributes(const std::string& object,
                                                             const std::string& scope) {
    std::map<std::string, std::string> own;
    for (const KvSeenAttribute& seen : store.SeenAll(object, scope)) {
        if (!seen.inherited) {
            own[seen.name] = seen.text;
        }
    }
    return own;
}

std::string DialogTest::Own(const std::string& object, const std::string& attribute,
                            const std::string& scope) {
    const std::map<std::string, std::string> own = OwnAttributes(object, scope);
    const auto found = own.find(attribute);
    return found != own.end() ? found->second : "(none)";
}
