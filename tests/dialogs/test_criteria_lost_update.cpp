// SPDX-License-Identifier: MIT
// No silent lost update: OK after someone else saved the object, or changed a value it
// inherits, since the dialog loaded it stores nothing, says so and keeps the dialog open;
// the next OK stores the table shown. On both engines, for both kinds.
#include <gtest/gtest.h>

#include <tuple>

#include "criteria/criteria_binding.h"
#include "dialog_test_support.h"
#include "dialogs/design_criteria_dlg.h"
#include "dialogs/dialog_ids.h"
#include <tolvex/host/store/kv_object.h>

namespace {

using LostUpdateCase = std::tuple<StoreEngine, CriteriaKind>;

// V-1 below Plant, V-1 holding five ranges of its own.
class LostUpdate : public DialogTest, public ::testing::WithParamInterface<LostUpdateCase> {
protected:
    LostUpdate() : DialogTest(std::get<0>(GetParam())) {
        store.AddObject("Plant");
        store.AddObject("V-1", DefaultScope, "Plant");
        StoreCriteria("V-1", Kind(), StoredFiveRanges());
    }

    CriteriaKind Kind() const { return std::get<1>(GetParam()); }
    std::string Upper(int range) const {
        return RangeAttributeName(Kind(), RangeColumn::Upper, range);
    }

    // A step: another engineer saves `text` into `attribute` of `object` meanwhile.
    void OtherSave(const std::string& object, const std::string& attribute,
                   const std::string& text) {
        user.Do(
            [this, object, attribute, text](CDialog&) { store.SetText(object, attribute, text); });
    }
    void ReadOpen(bool* open) {
        user.Do([open](CDialog& dialog) { *open = !dialog.HasEnded(); });
    }

    int Run() {
        if (Kind() == CriteriaKind::Pressure) {
            CDesignCriteriaDlg<CriteriaKind::Pressure> dialog(CkvString("V-1"), 1, English,
                                                              CkvString(), nullptr);
            return dialog.DoModal();
        }
        CDesignCriteriaDlg<CriteriaKind::Temperature> dialog(CkvString("V-1"), 1, English,
                                                             CkvString(), nullptr);
        return dialog.DoModal();
    }
};

TEST_P(LostUpdate, FirstOkAfterAnotherSaveStoresNothingSaysSoTheSecondStores) {
    bool openAfterFirstOk = false;
    std::string storedBetween;
    user.Edit(1, 2, "20");
    OtherSave("V-1", Upper(3), "999");
    user.Click(IDOK);
    ReadOpen(&openAfterFirstOk);
    user.Do([&](CDialog&) { storedBetween = Own("V-1", Upper(1)); });
    user.Click(IDOK);
    EXPECT_EQ(Run(), IDOK);

    EXPECT_EQ(user.Messages(), std::vector<std::string>{ChangedElsewhereMessage});
    EXPECT_TRUE(openAfterFirstOk);
    EXPECT_EQ(storedBetween, "15") << "the first OK stored nothing";
    // The second OK stored the table shown, over the other save.
    EXPECT_EQ(Own("V-1", Upper(1)), "20");
    EXPECT_NE(Own("V-1", Upper(3)), "999");
}

TEST_P(LostUpdate, AChangedInheritedValueCountsToo) {
    bool openAfterFirstOk = false;
    user.Edit(1, 2, "20");
    OtherSave("Plant", "anything the dialog may show", "changed");
    user.Click(IDOK);
    ReadOpen(&openAfterFirstOk);
    user.Click(IDOK);
    EXPECT_EQ(Run(), IDOK);
    EXPECT_EQ(user.Messages(), std::vector<std::string>{ChangedElsewhereMessage});
    EXPECT_TRUE(openAfterFirstOk);
    EXPECT_EQ(Own("V-1", Upper(1)), "20");
}

TEST_P(LostUpdate, CancelAfterTheMessageKeepsTheOtherSave) {
    user.Edit(1, 2, "20");
    OtherSave("V-1", Upper(3), "999");
    user.Click(IDOK);
    user.Click(IDCANCEL);
    EXPECT_EQ(Run(), IDCANCEL);
    EXPECT_EQ(Own("V-1", Upper(1)), "15");
    EXPECT_EQ(Own("V-1", Upper(3)), "999");
}

TEST_P(LostUpdate, WithoutAnotherSaveTheFirstOkStores) {
    user.Edit(1, 2, "20");
    user.Click(IDOK);
    EXPECT_EQ(Run(), IDOK);
    EXPECT_TRUE(user.Messages().empty());
    EXPECT_EQ(Own("V-1", Upper(1)), "20");
}

TEST_P(LostUpdate, ResetReloadsSoALaterOkStoresWithoutTheMessage) {
    StoreCriteria("Plant", Kind(), StoredFiveRanges()); // shown after the Reset
    OtherSave("V-1", Upper(3), "999");
    user.Click(ResetButtonId);
    user.Edit(1, 2, "20");
    user.Click(IDOK);
    EXPECT_EQ(Run(), IDOK);
    EXPECT_TRUE(user.Messages().empty());
    EXPECT_EQ(Own("V-1", Upper(1)), "20");
}

INSTANTIATE_TEST_SUITE_P(
    EnginesAndKinds, LostUpdate,
    ::testing::Combine(::testing::ValuesIn(BothEngines),
                       ::testing::Values(CriteriaKind::Pressure, CriteriaKind::Temperature)),
    [](const ::testing::TestParamInfo<LostUpdateCase>& info) {
        return EngineName(std::get<0>(info.param)) +
               (std::get<1>(info.param) == CriteriaKind::Pressure ? "_pressure" : "_temperature");
    });

} // namespace
