// SPDX-License-Identifier: MIT
// The exports that open the criteria dialogs, run end to end with a scripted user: what
// each opens, Reset by scope, the units texts, and what OK, Cancel and Reset store.
#include <gtest/gtest.h>

#include "entry_test_support.h"
#include "host/units/unit32.h"
#include "platform/framework/afx_wnd.h"
#include "platform/gridkit/gx_library.h"
#include "support/case_name.h"

namespace {

using Attributes = std::map<std::string, std::string>;

// The captions are whole transcript lines, because Saw compares a line in full and not by its
// beginning.
const char* PressureCaption = "dialog: Design Pressure Specifications";
const char* TemperatureCaption = "dialog: Design Temperature Specifications";

// One scope text with the dialog to open and whether Reset is expected there.
struct ScopeCase {
    const char* scope;
    bool temperature;
    bool resetShown;
};

void PrintTo(const ScopeCase& c, std::ostream* out) {
    *out << (c.temperature ? "temperature" : "pressure") << " scope \"" << c.scope << "\"";
}

class ResetByScope : public ExportTest, public testing::WithParamInterface<ScopeCase> {};

TEST_P(ResetByScope, IsHiddenForGlobalAndCommonOnly) {
    const ScopeCase& c = GetParam();
    // The store needs a real scope for the object, so the empty text is replaced by DefaultScope
    // here, while the export below still receives the empty text.
    store.AddObject("V-1", *c.scope != '\0' ? c.scope : DefaultScope);
    // The dump has to come before the click: it writes the state of the buttons while the dialog
    // is still open.
    Script("dump\nclick Cancel\n");

    (c.temperature ? TempOpen() : PresOpen())(CkvString("V-1"), 1, 0, CkvString(c.scope), nullptr);

    EXPECT_TRUE(Saw(c.temperature ? TemperatureCaption : PressureCaption)) << transcript.str();
    // Visible and enabled are expected to go together: a hidden Reset is disabled too.
    EXPECT_TRUE(Saw(c.resetShown ? "button 5 \"Reset\" visible=1 enabled=1"
                                 : "button 5 \"Reset\" visible=0 enabled=0"))
        << transcript.str();
    EXPECT_TRUE(Saw("end: IDCANCEL"));
}

// The first four cases hide Reset, two scopes in both dialogs. The rest show it, among them
// "Global " whose trailing space is enough to make it a different scope.
INSTANTIATE_TEST_SUITE_P(
    Scopes, ResetByScope,
    testing::Values(ScopeCase{"Global", false, false}, ScopeCase{"Common", false, false},
                    ScopeCase{"Global", true, false}, ScopeCase{"Common", true, false},
                    ScopeCase{"", false, true}, ScopeCase{"Design Criteria", true, true},
                    ScopeCase{"Local", false, true},
                    // The comparison is exact: other cases offer Reset.
                    ScopeCase{"global", false, true}, ScopeCase{"COMMON", true, true},
                    ScopeCase{"Global ", false, true}),
    [](const auto& info) {
        const auto& c = info.param;
        return CaseName(c.scope, c.temperature ? "Temperature" : "Pressure");
    });

struct UnitsCase {
    bool temperature;
    std::int32_t units;
    const char* header;
};

void PrintTo(const UnitsCase& c, std::ostream* out) {
    *out << (c.temperature ? "temperature" : "pressure") << " units " << c.units;
}

class UnitsTexts : public ExportTest, public testing::WithParamInterface<UnitsCase> {};

// Code 0 gives the customary texts, 1 and 2 the same metric ones. For temperature with code 2 the
// header has to read "Lower Limit (DEG C)".
TEST_P(UnitsTexts, FollowTheUnitsCode) {
    const UnitsCase& c = GetParam();
    store.AddObject("V-1");
    Script("dump\nclick Cancel\n");

    (c.temperature ? TempOpen() : PresOpen())(CkvString("V-1"), 1, c.units, CkvString(), nullptr);

    // The whole line is compared, so this also requires the header cell to be black, to have an
    // empty origin and to be disabled.
    EXPECT_TRUE(Saw(std::string("cell 0 1 \"Lower Limit (") + c.header +
                    ")\" origin= color=000000 enabled=0"))
        << transcript.str();
}

INSTANTIATE_TEST_SUITE_P(Codes, UnitsTexts,
                         testing::Values(UnitsCase{false, 0, "PSIA"}, UnitsCase{false, 1, "KPA"},
                                         UnitsCase{false, 2, "KPA"}, UnitsCase{true, 0, "DEG F"},
                                         UnitsCase{true, 1, "DEG C"}, UnitsCase{true, 2, "DEG C"}),
                         [](const auto& info) {
                             const auto& c = info.param;
                             return CaseName(c.temperature ? "Temperature" : "Pressure", c.units);
                         });

class CriteriaExports : public ExportTest {
protected:
    // V-1 sits under Plant and has no attributes of its own; the five ranges reach it by
    // inheritance. Whatever OwnAttributes("V-1") returns after a dialog was therefore stored by
    // that dialog or by the test itself.
    CriteriaExports() {
        store.AddObject("Plant");
        store.AddObject("V-1", DefaultScope, "Plant");
        StoreFiveRanges("Plant");
    }
    void OpenPressure(const char* object = "V-1") {
        PresOpen()(CkvString(object), 1, 0, CkvString(""), nullptr);
    }
};

TEST_F(CriteriaExports, AnEditOfRangeThreesLowerLimitStoresTheWholeTable) {
    // The edit names row 3 and column 1, the lower limit of range 3, and changes it from the
    // inherited 115 to 150.
    Script("edit 3 1 150\nclick OK\n");

    OpenPressure();

    EXPECT_TRUE(Saw("end: IDOK")) << transcript.str();
    const Attributes own = OwnAttributes("V-1");
    // Five ranges with four columns make 20, plus the number of ranges and the base units. One
    // edit thus turns the inherited table into a full copy on V-1.
    EXPECT_EQ(own.size(), 22u);
    EXPECT_EQ(own.at("Number of Design Pressure Ranges"), "5");
    EXPECT_EQ(own.at("Design Pressure Base Units"), "PSIA");
    EXPECT_EQ(own.at("DESIGN PRESSURE LOWER LIMIT RANGE 3"), "150");
    // The upper limit of range 2 was 115 and moves along with the lower limit of range 3, so the
    // two ranges still adjoin.
    EXPECT_EQ(own.at("DESIGN PRESSURE UPPER LIMIT RANGE 2"), "150");
    for (int range = 1; range <= 5; ++range) {
        const std::string n = std::to_string(range);
        // The upper limit of range 5 is expected as well, although Plant has none: the attribute
        // must exist, while its text is not checked here.
        for (const char* column : {"LOWER LIMIT", "UPPER LIMIT", "PARAMETER A", "PARAMETER B"}) {
            EXPECT_EQ(own.count(std::string("DESIGN PRESSURE ") + column + " RANGE " + n), 1u)
                << column << " " << n;
        }
    }
}

// One way through the pressure dialog: what the user does, what must show up in the transcript,
// and what V-1 holds at the end.
struct RoadCase {
    const char* name;
    const char* script;
    std::vector<std::string> lines; // seen in the transcript, in this order
    Attributes own;                 // V-1's own attributes afterwards
};

void PrintTo(const RoadCase& c, std::ostream* out) {
    *out << c.name;
}

class Roads : public CriteriaExports, public testing::WithParamInterface<RoadCase> {};

TEST_P(Roads, EndAsTheUserChoseAndStoreAccordingly) {
    const RoadCase& c = GetParam();
    Script(c.script);

    OpenPressure();

    const std::vector<std::string> seen = Transcript();
    // Each search starts from the previous match, so the expected lines must come in the given
    // order, with other lines allowed in between.
    auto at = seen.begin();
    for (const std::string& line : c.lines) {
        at = std::find(at, seen.end(), line);
        ASSERT_NE(at, seen.end()) << "no \"" << line << "\" in order in\n" << transcript.str();
    }
    // The whole map is compared, so an attribute stored in addition fails the case just as a
    // missing one does.
    EXPECT_EQ(OwnAttributes("V-1"), c.own);
}

// What OK stores when nothing was edited: the count becomes V-1's own, while the limits and
// parameters stay inherited.
const Attributes CountOnly = {{"Number of Design Pressure Ranges", "5"}};

// The two blocked cases dump after clicking OK, which shows that the dialog is still open. In the
// refused one, "abc" is typed into a parameter cell and escape gives the cell up before Cancel. In
// the validation one, range 2 keeps its lower limit 15 and gets the upper limit 10, and 15 > 10 is
// the error. The last script runs out with the dialog open, which ends it as Cancel would.
INSTANTIATE_TEST_SUITE_P(
    Scripts, Roads,
    testing::Values(
        RoadCase{"CancelStoresNothing", "edit 3 1 150\nclick Cancel\n", {"end: IDCANCEL"}, {}},
        RoadCase{"RefusedCellBlocksOk",
                 "start 3 3\ntype abc\nclick OK\ndump\nescape\nclick Cancel\n",
                 {"warning: Value entered is not a valid number.  Please enter a numeric value.",
                  "button 1 \"OK\" visible=1 enabled=1", "end: IDCANCEL"},
                 {}},
        RoadCase{"ValidationErrorKeepsTheDialogOpen",
                 "edit 2 2 10\nclick OK\ndump\nclick Cancel\n",
                 {"message: ERROR! Range 2 Lower Limit is Greater than the Upper Limit. Please "
                  "correct.",
                  "button 1 \"OK\" visible=1 enabled=1", "end: IDCANCEL"},
                 {}},
        RoadCase{"OkUnchangedStoresTheCount", "click OK\n", {"end: IDOK"}, CountOnly},
        RoadCase{"UnfinishedScriptEndsWithEscape", "edit 3 1 150\n", {"end: IDCANCEL"}, {}}),
    [](const testing::TestParamInfo<RoadCase>& info) { return std::string(info.param.name); });

// Reset acts on the store at once and not on OK. Of the three attributes V-1 has here, the
// parameter and the limit are gone after Reset, the count stays, and Cancel does not bring the
// others back.
TEST_F(CriteriaExports, CancelAfterResetKeepsTheRemovedAttributesRemoved) {
    store.SetNumber("V-1", "Number of Design Pressure Ranges", 5);
    store.SetNumber("V-1", "DESIGN PRESSURE PARAMETER A RANGE 2", 25);
    store.SetNumber("V-1", "DESIGN PRESSURE UPPER LIMIT RANGE 1", 15);
    Script("click Reset\nclick Cancel\n");

    OpenPressure();

    EXPECT_TRUE(Saw("end: IDCANCEL"));
    EXPECT_EQ(OwnAttributes("V-1"), CountOnly);
}

// Row 2, column 3 is parameter A of range 2. The blank is a warning and not an error: the dialog
// still ends with OK, and "0" is stored in place of the inherited 10.
TEST_F(CriteriaExports, AnEmptiedParameterIsStoredAsZeroAfterTheWarning) {
    Script("edit 2 3 \"\"\nclick OK\n");

    OpenPressure();

    EXPECT_TRUE(Saw("message: WARNING! Parameter A for Range 2 is blank and will be set to 0."))
        << transcript.str();
    EXPECT_TRUE(Saw("end: IDOK"));
    EXPECT_EQ(OwnAttributes("V-1").at("DESIGN PRESSURE PARAMETER A RANGE 2"), "0");
}

// Without an object there is no grid, so the scripted edit is refused and noted, and OK ends the
// dialog with no message shown.
TEST_F(CriteriaExports, AnEmptyObjectNameOpensADialogWithoutGridThatStoresNothing) {
    Script("dump\nedit 1 1 5\nclick OK\n");

    OpenPressure("");

    EXPECT_TRUE(Saw(PressureCaption));
    EXPECT_TRUE(Saw("end: IDOK"));
    EXPECT_TRUE(Saw("refused: edit 1 1 5 (no grid)")) << transcript.str();
    for (const std::string& line : Transcript()) {
        EXPECT_FALSE(line.starts_with("grid:")) << line;
        EXPECT_FALSE(line.starts_with("message:")) << line;
    }
    EXPECT_EQ(OwnAttributes("V-1"), Attributes{});
}

TEST_F(CriteriaExports, WithoutAWindowSystemNothingOpensAndNothingIsStored) {
    // Takes away the user that the fixture's constructor installed.
    AfxSetWindowSystem(nullptr);

    OpenPressure();
    TempOpen()(CkvString("V-1"), 1, 0, CkvString(""), nullptr);

    EXPECT_EQ(OwnAttributes("V-1"), Attributes{});
}

// A host that forgot to set one learns why nothing opens: one line, however many calls.
TEST_F(CriteriaExports, WithoutAWindowSystemTheFirstExportSaysSoOnceOnStandardError) {
    AfxSetWindowSystem(nullptr);

    // The legacy export is given a plain character array where the newer ones take a CkvString.
    char name[] = "V-1";
    // The capture spans three calls through three different exports. Comparing the whole text with
    // a single line shows that the second and third call add nothing.
    testing::internal::CaptureStderr();
    OpenPressure();
    TempOpen()(CkvString("V-1"), 1, 0, CkvString(""), nullptr);
    GuiOpenOld()(name, 1, nullptr, 0, nullptr);
    const std::string said = testing::internal::GetCapturedStderr();

    EXPECT_EQ(said, "tolvex: no window system is set, so the design criteria dialogs do not "
                    "open; set one with AfxSetWindowSystem before calling an export\n");
}

TEST_F(CriteriaExports, TheUnitsServiceIsClosedOnlyWhenTheDialogOpenedIt) {
    for (const bool openBefore : {false, true}) {
        // Brings the service to a known state first, closed and then opened if the pass asks for
        // it, so the result does not depend on what ran before.
        if (units_is_open()) {
            units_close();
        }
        if (openBefore) {
            units_open();
        }
        Script("click Cancel\n");
        OpenPressure();
        // The dialog must leave the service as it found it: closed in the first pass, still open
        // in the second.
        EXPECT_EQ(units_is_open() != 0, openBefore);
    }
    // The second pass ends with the service open; closing it keeps that from the tests that
    // follow.
    units_close();
}

TEST_F(CriteriaExports, TheParentWindowOwnsTheDialog) {
    CWnd parent;
    Script("click Cancel\n");

    PresOpen()(CkvString("V-1"), 1, 0, CkvString(""), &parent);

    // Comparing the whole vector also requires that exactly one modal loop ran.
    EXPECT_EQ(user->owners, std::vector<CWnd*>{&parent});
}

} // namespace
