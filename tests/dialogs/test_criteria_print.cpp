// SPDX-License-Identifier: MIT
// Printing from a criteria dialog: the title from the current project, scenario and
// caption, the printout's texts, the footer's revision and history head of the table
// loaded, and what printing leaves alone.
#include <gtest/gtest.h>

#include <functional>

#include "dialog_test_support.h"
#include "dialogs/criteria_print.h"
#include "dialogs/design_criteria_dlg.h"
#include "dialogs/dialog_ids.h"
#include "host/report/grid_report.h"
#include "host/report/grid_report_test_hooks.h"
#include "host/store/kv_history.h"
#include "pdf_text.h"
#include <tolvex/host/store/kv_store.h>

namespace {

// These tests queue the user's steps first and only then open a dialog modally on V-1; the steps
// run while DoModal is active, so what they record is read once Run returns. Printing reports its
// result as a notice that carries the path of a PDF, and the tests read that file back as text.
// The criteria are stored either on Plant, from which V-1 inherits them, or on V-1 itself when its
// own history matters. Each queue must end with a step that closes the dialog.
class CriteriaPrint : public DialogTest {
protected:
    CriteriaPrint() {
        GRInit();
        GRSetPrintFolder(store.dir().c_str());
        store.AddObject("Plant");
        store.AddObject("V-1", DefaultScope, "Plant");
    }
    ~CriteriaPrint() override {
        // This body runs before the base fixture is destroyed, so the store's folder is still
        // there while the grid library shuts down and lets go of it.
        GRTerminate();
        GRSetPrintFolder(nullptr);
    }

    void SetProject(const std::string& project, const std::string& scenario) {
        std::string error;
        // A failed assertion here leaves only this helper; the calling test goes on and fails
        // later on the title.
        ASSERT_TRUE(KvStore_SetCurrentProjectScenario(project.c_str(), scenario.c_str(), &error))
            << error;
    }

    int Run(CriteriaKind kind) {
        if (kind == CriteriaKind::Pressure) {
            CDesignPresDlg dialog(CkvString("V-1"), 1, English, CkvString(), nullptr);
            return dialog.DoModal();
        }
        CDesignTempDlg dialog(CkvString("V-1"), 1, English, CkvString(), nullptr);
        return dialog.DoModal();
    }

    // The paths of the printouts the user was told of.
    std::vector<std::string> Printouts() const {
        std::vector<std::string> paths;
        // Lines hands back what follows the prefix, so a notice is already a bare path that
        // PdfText can open.
        for (const std::string& notice : user.Lines("notice: print: ")) {
            paths.push_back(notice);
        }
        return paths;
    }
};

struct TitleCase {
    // Used as the test's name suffix, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    CriteriaKind kind;
    const char* project; // null: no current project
    const char* scenario;
    const char* title;
};

// Found by GoogleTest through argument-dependent lookup; without it a failure would show the raw
// bytes of the struct.
void PrintTo(const TitleCase& c, std::ostream* out) {
    *out << c.name;
}

class PrintTitle : public CriteriaPrint, public testing::WithParamInterface<TitleCase> {};

TEST_P(PrintTitle, IsProjectScenarioAndCaptionOrTheCaptionAlone) {
    const TitleCase& c = GetParam();
    // The null check also protects the conversion to std::string, which must not be given a null
    // pointer.
    if (c.project != nullptr) {
        SetProject(c.project, c.scenario);
    }
    StoreCriteria("Plant", c.kind, StoredFiveRanges());
    std::string titleSet;
    // Queued right behind the click, so it reads the title while the dialog is still open. The
    // lambda holds a reference to titleSet, which must outlive Run.
    user.Click(PrintButtonId).Do([&](CDialog& /*dialog*/) { titleSet = GRCurrentTitle(); });
    user.Click(IDCANCEL);

    EXPECT_EQ(Run(c.kind), IDCANCEL);

    EXPECT_EQ(titleSet, c.title);
    const std::vector<std::string> printouts = Printouts();
    ASSERT_EQ(printouts.size(), 1u) << testing::PrintToString(user.Log());
    const std::string text = PdfText(printouts[0]);
    EXPECT_NE(Squeezed(text).find(Squeezed(c.title)), std::string::npos) << text;
    // Cells from both ends of the table show that the rows were printed and not just the title.
    for (const char* cell : {"Range 1", "Range 5", "115.000000", "315.000000", "10.000000"}) {
        EXPECT_NE(text.find(cell), std::string::npos) << cell << " in\n" << text;
    }
    EXPECT_TRUE(user.Messages().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Titles, PrintTitle,
    testing::Values(TitleCase{"PressureWithProject", CriteriaKind::Pressure, "P1", "Base",
                              "P1(Base) - Design Pressure Specifications"},
                    TitleCase{"TemperatureWithProject", CriteriaKind::Temperature, "Unit 7",
                              "Winter", "Unit 7(Winter) - Design Temperature Specifications"},
                    TitleCase{"PressureAlone", CriteriaKind::Pressure, nullptr, nullptr,
                              "Design Pressure Specifications"},
                    TitleCase{"TemperatureAlone", CriteriaKind::Temperature, nullptr, nullptr,
                              "Design Temperature Specifications"}),
    [](const testing::TestParamInfo<TitleCase>& info) { return std::string(info.param.name); });

TEST_F(CriteriaPrint, ALongTitleIsKeptWhole) {
    const std::string project(255, 'P');
    const std::string scenario(255, 'S');
    SetProject(project, scenario);

    const CString title = CriteriaPrintTitle("Design Pressure Specifications");

    // 255 + 1 + 255 + 1 characters for project and scenario, 3 for the dash and 30 for the caption
    // make 545.
    EXPECT_EQ(title.str(), project + "(" + scenario + ") - Design Pressure Specifications");
    EXPECT_GT(title.GetLength(), 511);
}

TEST_F(CriteriaPrint, PrintingTwicePrintsTwiceAndChangesNothing) {
    SetProject("P1", "Base");
    StoreCriteria("Plant", CriteriaKind::Pressure, StoredFiveRanges());
    GridRows before;
    GridRows after;
    user.Do([&](CDialog& dialog) { before = RowsOf(*DialogGrid(dialog)); });
    user.Click(PrintButtonId).Click(PrintButtonId);
    user.Do([&](CDialog& dialog) { after = RowsOf(*DialogGrid(dialog)); });
    // Closes with OK, not Cancel, so that a change caused by printing would reach the store and
    // show up below.
    user.Click(IDOK);

    EXPECT_EQ(Run(CriteriaKind::Pressure), IDOK);

    const std::vector<std::string> printouts = Printouts();
    ASSERT_EQ(printouts.size(), 2u);
    // Different paths mean that the second printout did not overwrite the first.
    EXPECT_NE(printouts[0], printouts[1]);
    EXPECT_EQ(before, after);
    // The whole map is compared. OK stores the count on V-1 even without edits, while the limits
    // stay inherited from Plant.
    EXPECT_EQ(OwnAttributes("V-1"),
              (std::map<std::string, std::string>{{"Number of Design Pressure Ranges", "5"}}));
}

TEST_F(CriteriaPrint, TheCellBeingEditedIsNeitherCommittedNorPrinted) {
    StoreCriteria("Plant", CriteriaKind::Pressure, StoredFiveRanges());
    bool stillEditing = false;
    // Type leaves the cell editor open, unlike the Edit step used for the edited footer below,
    // which finishes the entry.
    user.Type(2, 3, "77").Click(PrintButtonId);
    // Must sit between Print and Escape: later, the editor would be closed by the Escape and the
    // flag would say nothing about printing.
    user.Do([&](CDialog& dialog) { stillEditing = DialogGrid(dialog)->IsEditing(); });
    user.Escape().Click(IDCANCEL);

    EXPECT_EQ(Run(CriteriaKind::Pressure), IDCANCEL);

    EXPECT_TRUE(stillEditing);
    const std::vector<std::string> printouts = Printouts();
    ASSERT_EQ(printouts.size(), 1u);
    const std::string text = PdfText(printouts[0]);
    EXPECT_EQ(text.find("77"), std::string::npos) << text;
    // Shows that the table did print, so the missing 77 is not just the result of an empty page.
    EXPECT_NE(text.find("10.000000"), std::string::npos) << text;
}

// ---- what the printed table stands at ----------------------------------------------------

class PrintedStanding;

struct StandingCase {
    const char* name;
    // Takes the fixture by reference, which is why the class is declared ahead of this struct: the
    // fixture's own base needs StandingCase complete.
    std::function<void(PrintedStanding&)> beforePrint; // null for nothing
    bool edited;                                       // "edited, not stored" in the footer
    friend void PrintTo(const StandingCase& c, std::ostream* out) { *out << c.name; }
};

// The using declarations make protected members public, because the lambdas in the case table are
// not members of the fixture.
class PrintedStanding : public CriteriaPrint, public testing::WithParamInterface<StandingCase> {
public:
    using CriteriaPrint::store;
    using CriteriaPrint::StoreCriteria;
    using CriteriaPrint::user;
};

// The newest change of V-1: its revision and hash.
KvChangeEntry NewestChangeOfV1() {
    std::vector<KvChangeEntry> changes;
    std::string head;
    std::string error;
    // EXPECT rather than ASSERT, since ASSERT needs a function that returns void. With no history
    // the result is a default entry, which the caller catches by its empty hash.
    EXPECT_TRUE(KvStore_ReadHistory(1, "V-1", DefaultScope, &changes, &head, &error)) << error;
    return changes.empty() ? KvChangeEntry{} : changes.back();
}

TEST_P(PrintedStanding, FooterNamesTheRevisionLoadedItsHeadAndUnstoredEdits) {
    StoreCriteria("V-1", CriteriaKind::Pressure, StoredFiveRanges());
    const KvChangeEntry loaded = NewestChangeOfV1();
    ASSERT_FALSE(loaded.hash.empty());
    // Runs before the dialog opens and before Print is queued, so steps added here come ahead of
    // the click.
    if (GetParam().beforePrint) {
        GetParam().beforePrint(*this);
    }
    user.Click(PrintButtonId).Click(IDCANCEL);

    EXPECT_EQ(Run(CriteriaKind::Pressure), IDCANCEL);

    const std::vector<std::string> printouts = Printouts();
    ASSERT_EQ(printouts.size(), 1u);
    const std::string text = Squeezed(PdfText(printouts[0]));
    const std::string standing = Squeezed("revision " + std::to_string(loaded.revision) +
                                          ", head " + loaded.hash.substr(0, PrintedHeadDigits));
    EXPECT_NE(text.find(standing), std::string::npos) << text;
    // A short prefix, not the whole hash.
    EXPECT_EQ(text.find(loaded.hash), std::string::npos) << text;
    // Compares two truth values, so the test fails both when the words are missing after an edit
    // and when they appear without one.
    EXPECT_EQ(text.find(Squeezed("edited, not stored")) != std::string::npos, GetParam().edited)
        << text;
}

INSTANTIATE_TEST_SUITE_P(
    Standings, PrintedStanding,
    testing::Values(StandingCase{"AsLoaded", nullptr, false},
                    StandingCase{"Edited",
                                 [](PrintedStanding& test) { test.user.Edit(2, 3, "77"); }, true},
                    // Another save while the dialog is open: the footer still names what
                    // the dialog loaded.
                    StandingCase{"SavedElsewhereSinceTheLoad",
                                 [](PrintedStanding& printed) {
                                     // The save has to be a queued step. Called directly, it would
                                     // run before the dialog loads, and the footer would rightly
                                     // name the newer revision.
                                     printed.user.Do([&printed](CDialog&) {
                                         std::vector<StoredRange> ranges = StoredFiveRanges();
                                         ranges[1].lower = "20";
                                         // The upper limit of one range is the lower limit of the
                                         // next, so both move to 20 together.
                                         ranges[0].upper = "20";
                                         printed.StoreCriteria("V-1", CriteriaKind::Pressure,
                                                               ranges);
                                     });
                                 },
                                 false}),
    [](const testing::TestParamInfo<StandingCase>& info) { return std::string(info.param.name); });

TEST_F(CriteriaPrint, ADialogWithoutObjectSetsTheTitleAndPrintsNothing) {
    SetProject("P1", "Base");
    CDesignPresDlg dialog(CkvString(""), 1, English, CkvString(), nullptr);
    user.Click(PrintButtonId).Click(IDCANCEL);

    EXPECT_EQ(dialog.DoModal(), IDCANCEL);

    // Read after the dialog has closed: the title is set even when there is no object to print,
    // and it stays set.
    EXPECT_EQ(GRCurrentTitle(), "P1(Base) - Design Pressure Specifications");
    EXPECT_TRUE(Printouts().empty());
    EXPECT_TRUE(GRLastPrintoutPath().empty());
}

} // namespace
