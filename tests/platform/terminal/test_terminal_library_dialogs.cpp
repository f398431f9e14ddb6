// SPDX-License-Identifier: MIT
// The library's own dialogs drawn by the terminal window system: the design pressure
// and design temperature dialogs of an object that inherits its ranges, in English and
// metric units and for the scope "Global", Delete Range and the test dialog. What a user
// must see: captions, button texts, header texts with units, row labels, the formula,
// grey inherited cells, and no Reset for "Global".
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "criteria/criteria_kind.h"
#include "dialogs/delete_range_dlg.h"
#include "dialogs/design_criteria_dlg.h"
#include "dialogs/library_resources.h"
#include "host/text/kv_inter_util.h"
#include "platform/framework/afx_module_state.h"
#include "platform/terminal/terminal_grid_painter.h"
#include "platform/terminal/test_terminal_fixtures.h"
#include "support/stored_ranges.h"
#include "support/temp_store.h"

namespace {

using terminal_test::TerminalRun;

constexpr int GridLeft = 2;
constexpr int ColumnCells = 19;
constexpr int HeaderLine = 8;
constexpr int FirstRangeLine = 10;

// A store in which "V-1" inherits five ranges of each kind from "Plant" and "V-1" of the
// scope "Global" holds the same ranges as its own; the library's resources in a module
// state of their own; the number locale en_US.
class LibraryDialogs : public ::testing::Test {
protected:
    LibraryDialogs() {
        AddTolvexResources(module.GetResources());
        KvInterUtil_SetLocale("en_US", nullptr);
        store.AddObject("Plant");
        store.AddObject("V-1", DefaultScope, "Plant");
        store.AddObject("V-1", "Global");
        for (const CriteriaKind kind : {CriteriaKind::Pressure, CriteriaKind::Temperature}) {
            StoreRanges("Plant", DefaultScope, kind);
            StoreRanges("V-1", "Global", kind);
        }
    }

    ~LibraryDialogs() override { KvInterUtil_SetLocale("en_US", nullptr); }

    void StoreRanges(const std::string& object, const std::string& scope, CriteriaKind kind) {
        StoreFiveRanges(store, object, scope, kind);
    }

    // The text of a grid cell's text area, blanks around it taken away.
    static std::string CellText(const CCellBuffer& screen, int col, int line) {
        const std::string text =
            screen.TextIn(CCellRect{GridLeft + col * ColumnCells, line, ColumnCells - 1, 1});
        const std::size_t first = text.find_first_not_of(' ');
        if (first == std::string::npos) {
            return {};
        }
        const std::size_t last = text.find_last_not_of(' ');
        return text.substr(first, last - first + 1);
    }

    TempStore store;
    CModuleState module{"Tolvex on the terminal"};
    CModuleStateScope moduleScope{module};
};

struct CriteriaCase {
    const char* name;
    friend void PrintTo(const CriteriaCase& c, std::ostream* out) { *out << c.name; }
    CriteriaKind kind;
    UnitsSystem units;
    const char* scope;
    std::string caption;
    std::vector<std::string> buttons; // in their order on line 2
    std::vector<std::string> absent;
    std::vector<std::string> headers;      // columns 1 to 4 on the header's first line
    std::vector<std::string> headerSecond; // and on its second
    std::string formula;
    std::vector<std::string> legends;
    bool inherited; // the values show grey
};

class LibraryCriteriaDialog : public LibraryDialogs,
                              public ::testing::WithParamInterface<CriteriaCase> {};

template <typename Dialog> CCellBuffer Draw(const CriteriaCase& c) {
    TerminalRun run;
    Dialog dialog(CkvString("V-1"), 1, c.units, CkvString(c.scope));
    if (std::string(c.scope) == "Global") {
        dialog.SetResetHidden(1); // as the entry points do for "Global" and "Common"
    }
    return run.Run(dialog);
}

TEST_P(LibraryCriteriaDialog, ShowsWhatTheUserMustSee) {
    const CriteriaCase& c = GetParam();
    const CCellBuffer screen =
        c.kind == CriteriaKind::Pressure ? Draw<CDesignPresDlg>(c) : Draw<CDesignTempDlg>(c);
    const std::optional<CCellPoint> caption = screen.Find(c.caption);
    ASSERT_TRUE(caption.has_value()) << c.caption;
    EXPECT_EQ(caption->y, 0);

    int left = 0;
    for (const std::string& button : c.buttons) {
        const std::optional<CCellPoint> at = screen.Find(button);
        ASSERT_TRUE(at.has_value()) << button;
        EXPECT_EQ(at->y, 2) << button;
        EXPECT_GT(at->x, left) << button;
        left = at->x;
    }
    for (const std::string& text : c.absent) {
        EXPECT_FALSE(screen.Find(text).has_value()) << text;
    }
    for (int col = 1; col <= 4; ++col) {
        const auto i = static_cast<std::size_t>(col - 1);
        EXPECT_EQ(CellText(screen, col, HeaderLine), c.headers[i]) << col;
        EXPECT_EQ(CellText(screen, col, HeaderLine + 1), c.headerSecond[i]) << col;
    }
    for (int range = 1; range <= 5; ++range) {
        EXPECT_EQ(CellText(screen, 0, FirstRangeLine + range - 1),
                  "Range " + std::to_string(range));
    }
    const std::optional<CCellPoint> formula = screen.Find(c.formula);
    ASSERT_TRUE(formula.has_value()) << c.formula;
    EXPECT_EQ(screen.At(formula->x + 17, formula->y - 1).text, "A");
    EXPECT_EQ(screen.TextIn(CCellRect{formula->x + 16, formula->y + 1, 3, 1}), "100");
    for (const std::string& legend : c.legends) {
        EXPECT_TRUE(screen.Find(legend).has_value()) << legend;
    }

    // Range 3: 115 to 215, parameters 10 and 1, as stored on Plant.
    const int line = FirstRangeLine + 2;
    EXPECT_EQ(CellText(screen, 2, line).substr(0, 10), "215.000000");
    EXPECT_EQ(CellText(screen, 3, line), "10.000000");
    const COLORREF grey = RGB(192, 192, 192);
    const COLORREF shown = screen.At(GridLeft + 3 * ColumnCells + 1, line).look.foreground;
    EXPECT_EQ(shown, c.inherited ? grey : RGB(0, 0, 0));
    EXPECT_EQ(screen.At(GridLeft + 3 * ColumnCells + 1, HeaderLine).look.background,
              RGB(255, 255, 191));
    EXPECT_EQ(screen.TextIn(CCellRect{GridLeft + ColumnCells + 16, line, 2, 1}),
              std::string(TerminalSpinUp) + TerminalSpinDown);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, LibraryCriteriaDialog,
    ::testing::Values(
        CriteriaCase{"PressureEnglish",
                     CriteriaKind::Pressure,
                     English,
                     "Design Criteria",
                     "Design Pressure Specifications",
                     {"OK", "Cancel", "Reset", "Print"},
                     {"Add", "Delete"},
                     {"Lower Limit (PSIA)", "Upper Limit (PSIA)", "Param A", "Param B"},
                     {"", "", "", "(PSIA)"},
                     "DP = OP * (1 + \u2500\u2500\u2500 ) + B",
                     {"DP = Design Pressure", "OP = Operating Pressure"},
                     true},
        CriteriaCase{"PressureMetric",
                     CriteriaKind::Pressure,
                     Metric,
                     "Design Criteria",
                     "Design Pressure Specifications",
                     {"OK", "Cancel", "Reset", "Print"},
                     {"Add", "Delete"},
                     {"Lower Limit (KPA)", "Upper Limit (KPA)", "Param A", "Param B"},
                     {"", "", "", "(KPA)"},
                     "DP = OP * (1 + \u2500\u2500\u2500 ) + B",
                     {"DP = Design Pressure", "OP = Operating Pressure"},
                     true},
        CriteriaCase{"TemperatureEnglish",
                     CriteriaKind::Temperature,
                     English,
                     "Design Criteria",
                     "Design Temperature Specifications",
                     {"OK", "Cancel", "Reset", "Print"},
                     {"Add", "Delete"},
                     {"Lower Limit", "Upper Limit", "Param A", "Param B"},
                     {"(DEG F)", "(DEG F)", "", "(DEG F)"},
                     "DT = OT * (1 + \u2500\u2500\u2500 ) + B",
                     {"DT = Design Temperature", "OT = Operating Temperature"},
                     true},
        // "Global" hides Reset; this object holds its ranges as its own: black.
        CriteriaCase{"PressureGlobal",
                     CriteriaKind::Pressure,
                     English,
                     "Global",
                     "Design Pressure Specifications",
                     {"OK", "Cancel", "Print"},
                     {"Reset", "Add", "Delete"},
                     {"Lower Limit (PSIA)", "Upper Limit (PSIA)", "Param A", "Param B"},
                     {"", "", "", "(PSIA)"},
                     "DP = OP * (1 + \u2500\u2500\u2500 ) + B",
                     {"DP = Design Pressure", "OP = Operating Pressure"},
                     false}),
    [](const auto& info) { return std::string(info.param.name); });

// A French user's numbers: the narrow no-break space that groups their digits takes one
// cell, so the number keeps its width and the next column its place.
TEST_F(LibraryDialogs, FrenchDigitGroupsKeepTheirWidth) {
    ASSERT_TRUE(KvInterUtil_SetLocale("fr_FR", nullptr));
    TerminalRun run;
    const int line = FirstRangeLine + 2;
    const int text = GridLeft + 2 * ColumnCells + 1;
    // Range 3's upper limit: the grid puts the digit groups in when it takes the entry.
    run.terminal.Key(TerminalKey::BackTab)
        .Key(TerminalKey::Down, 2)
        .Type("31500,5")
        .Key(TerminalKey::Enter)
        .Look([&](const CCellBuffer& screen) {
            EXPECT_EQ(screen.TextIn(CCellRect{text, line, 9, 1}), "31\u202F500,5 ");
            EXPECT_EQ(screen.At(GridLeft + 3 * ColumnCells - 1, line).text, "\u2502");
            EXPECT_EQ(screen.TextIn(CCellRect{text + ColumnCells, line, 9, 1}), "10,000000");
        });
    CDesignPresDlg dialog(CkvString("V-1"), 1, English, CkvString(DefaultScope));
    run.Run(dialog);
}

TEST_F(LibraryDialogs, DeleteRangeShowsItsNumberAndArrows) {
    TerminalRun run(CCellSize{31, 6});
    CDeleteRangeDlg dialog(5);
    const CCellBuffer screen = run.Run(dialog);
    EXPECT_EQ(screen.Find("Delete Range")->y, 0);
    EXPECT_EQ(screen.TextIn(CCellRect{1, 2, 18, 1}),
              "Delete Range: 1 " + std::string(TerminalSpinUp) + TerminalSpinDown);
    const CCellPoint ok = *screen.Find("OK");
    EXPECT_EQ(screen.At(ok.x, ok.y).look.bold, true); // the default button
    EXPECT_TRUE(screen.Find("Cancel").has_value());
}

TEST_F(LibraryDialogs, TestDialogShowsItsOkButton) {
    TerminalRun run(CCellSize{27, 4});
    CDialog dialog(133); // the test dialog's resource
    const CCellBuffer screen = run.Run(dialog);
    EXPECT_EQ(screen.Find("Test")->y, 0);
    EXPECT_EQ(screen.TextIn(CCellRect{8, 2, 12, 1}), "<    OK    >");
}

} // namespace
