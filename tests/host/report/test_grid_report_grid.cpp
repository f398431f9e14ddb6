// SPDX-License-Identifier: MIT
// Printing a grid: what the printout takes from the grid (every cell as the grid
// composes it, header row, row labels, colours, column widths), and PrintGrid's road
// from the title set before to the PDF file and the notice with its path.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/report/grid_report.h"
#include "host/report/grid_report_test_hooks.h"
#include "host/report/test_grid_report_support.h"
#include "platform/gridkit/gx_grid_wnd.h"

namespace {

// Builds a small grid with known values, colours and widths, then checks two things against it:
// the Printout that GRPrintoutOfGrid takes from the grid, and the PDF file that PrintGrid writes.
// The file tests share a fixture that starts the service and points it at a scratch folder. Each
// of them installs the recording window system, calls PrintGrid, mostly after setting a title, and
// looks at file names, PDF text, notices or messages. The print folder is state outside the tests,
// so it is set before printing and set back to null at the end.
constexpr COLORREF HeaderYellow = RGB(255, 255, 191);
constexpr COLORREF InheritedGrey = RGB(0xC0, 0xC0, 0xC0);

// A plain grid shaped like the criteria grid: a header row over four value columns and
// a label column, three rows of ranges, the values of row 2 inherited (grey).
class SmallGrid {
public:
    // The count leaves out header row 0: the default 3 gives four printed rows, and 0 gives the
    // header row alone. A value names its own place, "v2.3" being row 2, column 3, so a cell
    // printed in the wrong place shows in its text.
    explicit SmallGrid(ROWCOL rows = 3) {
        grid.SetColCount(4);
        grid.SetRowCount(rows);
        grid.SetColWidth(0, 4, 80);
        // Must follow the call for columns 0 to 4, which would otherwise set column 3 back to 80.
        // One column of another width lets a test notice widths that are swapped or evened out.
        grid.SetColWidth(3, 3, 160);
        CGXStyle header;
        header.SetInterior(HeaderYellow).SetEnabled(FALSE);
        grid.ChangeRowHeaderStyle(header);
        const char* headers[] = {"", "Lower Limit (PSIA)", "Upper Limit (PSIA)", "Param A",
                                 "Param B \n(PSIA)"};
        // Each header cell starts from a copy of the yellow, disabled style and differs only in
        // its text. The row labels further down get a value alone, so their yellow has to come
        // from the row header style set above.
        for (ROWCOL col = 0; col <= 4; ++col) {
            CGXStyle style = header;
            style.SetValue(headers[col]);
            grid.SetStyleRange(CGXRange(0, col), style);
        }
        for (ROWCOL row = 1; row <= rows; ++row) {
            const std::string n = std::to_string(row);
            grid.SetValueRange(CGXRange(row, 0), ("Range " + n).c_str());
            for (ROWCOL col = 1; col <= 4; ++col) {
                CGXStyle cell;
                cell.SetValue(("v" + n + "." + std::to_string(col)).c_str());
                cell.SetTextColor(row == 2 ? InheritedGrey : RGB(0, 0, 0));
                grid.SetStyleRange(CGXRange(row, col), cell);
            }
        }
    }

    CGXGridWnd grid;
};

// What one printed cell must look like. Row and column count as in the grid, with 0 for the header
// row and for the label column, and also index the printout's rows directly.
struct ShownCase {
    const char* name;
    ROWCOL row;
    ROWCOL col;
    std::string text;
    COLORREF textColour;
    COLORREF background;
    bool header;
};

class PrintoutOfGrid : public testing::TestWithParam<ShownCase> {};

TEST_P(PrintoutOfGrid, TakesEachCellAsTheGridShowsIt) {
    const ShownCase& c = GetParam();
    SmallGrid small;
    const Printout printout = GRPrintoutOfGrid(small.grid, "Title");
    // The sizes are asserted before anything is indexed, since a read past the end of a vector is
    // undefined. Four rows are the header and three ranges; five cells are the label and four
    // values.
    ASSERT_EQ(printout.rows.size(), 4u);
    ASSERT_EQ(printout.rows[c.row].size(), 5u);
    const PrintCell& cell = printout.rows[c.row][c.col];
    EXPECT_EQ(cell.text, c.text);
    EXPECT_EQ(cell.textColour, c.textColour);
    EXPECT_EQ(cell.background, c.background);
    EXPECT_EQ(cell.header, c.header);
}

// The header flag is expected for row 0 and for column 0 alike. SmallGrid sets no background for
// value cells and no text colour for headers, so the white and the black expected here are
// defaults.
INSTANTIATE_TEST_SUITE_P(
    Cells, PrintoutOfGrid,
    testing::Values(
        ShownCase{"Corner", 0, 0, "", RGB(0, 0, 0), HeaderYellow, true},
        ShownCase{"ColumnHeader", 0, 1, "Lower Limit (PSIA)", RGB(0, 0, 0), HeaderYellow, true},
        ShownCase{"TwoLineHeader", 0, 4, "Param B \n(PSIA)", RGB(0, 0, 0), HeaderYellow, true},
        ShownCase{"RowLabel", 3, 0, "Range 3", RGB(0, 0, 0), HeaderYellow, true},
        ShownCase{"OwnValueBlack", 1, 1, "v1.1", RGB(0, 0, 0), RGB(255, 255, 255), false},
        ShownCase{"InheritedValueGrey", 2, 3, "v2.3", InheritedGrey, RGB(255, 255, 255), false},
        ShownCase{"LastCell", 3, 4, "v3.4", RGB(0, 0, 0), RGB(255, 255, 255), false}),
    [](const testing::TestParamInfo<ShownCase>& info) { return std::string(info.param.name); });

TEST(PrintoutOfGridLayout, KeepsTitleAndColumnWidths) {
    SmallGrid small;
    // The third argument decides whether the title is repeated. The widths come through as the
    // grid's own numbers, 160 for column 3; sharing out the page's width is left to the layout.
    const Printout printout = GRPrintoutOfGrid(small.grid, "P1(Base) - Design", false);
    EXPECT_EQ(printout.title, "P1(Base) - Design");
    EXPECT_FALSE(printout.repeatTitle);
    ASSERT_EQ(printout.columns.size(), 5u);
    const std::vector<double> widths = {80, 80, 80, 160, 80};
    for (std::size_t i = 0; i < widths.size(); ++i) {
        EXPECT_EQ(printout.columns[i].width, widths[i]) << "column " << i;
    }
}

TEST(PrintoutOfGridLayout, GridWithoutRowsStillHasItsHeaderRow) {
    // With no value rows the loop over ranges never runs, so the single printed row can only be
    // row 0 with its headers.
    SmallGrid small(0);
    const Printout printout = GRPrintoutOfGrid(small.grid, "T");
    ASSERT_EQ(printout.rows.size(), 1u);
    EXPECT_EQ(printout.rows[0][1].text, "Lower Limit (PSIA)");
}

// A running service printing into a scratch folder, watched by a recording window system.
class PrintingGrid : public testing::Test {
protected:
    // The service is started first and then given the folder; the tests below call PrintGrid with
    // both in place.
    void SetUp() override {
        GRInit();
        GRSetPrintFolder(folder.path().c_str());
    }
    // Runs before the members are destroyed, so the service has ended and the folder setting is
    // cleared while the scratch folder object still exists. A folder left set, or a service left
    // running, would reach into later tests, one of which needs the service stopped.
    void TearDown() override {
        GRTerminate();
        GRSetPrintFolder(nullptr);
    }

    ScratchFolder folder;
    RecordingReportWindowSystem screen;
    SmallGrid small;
};

TEST_F(PrintingGrid, PrintsTitleHeadersLabelsAndCellsAndGivesThePath) {
    WindowSystemInUse inUse(screen);
    SetGridHeader(&small.grid, "P1(Base) - Design Pressure Specifications", 1);
    ASSERT_EQ(PrintGrid(&small.grid, 0), 1);
    // Blanks in the title become dashes while brackets stay, so " - " turns into "---". The number
    // of the printout follows after one more dash.
    const std::string path = folder.path() + "/P1(Base)---Design-Pressure-Specifications-1.pdf";
    EXPECT_EQ(screen.notices, (std::vector<std::string>{"print: " + path}));
    EXPECT_TRUE(screen.messages.empty());
    // Headers may wrap inside their cells: compare without line breaks and blanks.
    const std::string text = WithoutWhitespace(PdfText(path));
    for (const char* expected :
         {"P1(Base) - Design Pressure Specifications", "Lower Limit (PSIA)", "Upper Limit (PSIA)",
          "Param A", "Param B (PSIA)", "Range 1", "Range 2", "Range 3", "v1.1", "v2.3", "v3.4"}) {
        // The expected text loses its blanks too, otherwise it could not match the stripped PDF
        // text. This is also why "Param B (PSIA)" finds a header that the grid holds with a line
        // break in it.
        EXPECT_NE(text.find(WithoutWhitespace(expected)), std::string::npos) << expected << " in\n"
                                                                             << text;
    }
}

TEST_F(PrintingGrid, PrintsTheStoredValueOfACellBeingEditedAndLeavesTheEditAlone) {
    // Opens an edit on cell (1, 1) and leaves it uncommitted, so the cell has two texts at once:
    // the stored "v1.1" and the typed one.
    ASSERT_TRUE(small.grid.SetCurrentCell(1, 1));
    ASSERT_TRUE(small.grid.StartEditing());
    ASSERT_TRUE(small.grid.SetEditText("typed but not committed"));
    WindowSystemInUse inUse(screen);
    SetGridHeader(&small.grid, "Editing", 1);
    ASSERT_EQ(PrintGrid(&small.grid, 0), 1);
    const std::string text = PdfText(GRLastPrintoutPath());
    EXPECT_NE(text.find("v1.1"), std::string::npos) << text;
    // Looks for one word of the typed text, because the whole phrase could be wrapped in its cell
    // and then be missed by the search.
    EXPECT_EQ(text.find("typed"), std::string::npos) << text;
    // Printing must neither commit nor cancel the edit: the cell is still being edited, the typed
    // text is intact and the stored value is unchanged.
    EXPECT_TRUE(small.grid.IsEditing());
    EXPECT_EQ(small.grid.GetEditText(), "typed but not committed");
    EXPECT_EQ(small.grid.GetValueRowCol(1, 1), "v1.1");
}

TEST_F(PrintingGrid, PrintingTwiceMakesTwoFilesAndChangesNoCell) {
    // All cells, headers and labels included, are copied as strings before printing, so that the
    // comparison at the end does not depend on the grid's own storage.
    std::vector<std::string> before;
    for (ROWCOL row = 0; row <= 3; ++row) {
        for (ROWCOL col = 0; col <= 4; ++col) {
            before.push_back(small.grid.GetValueRowCol(row, col).str());
        }
    }
    WindowSystemInUse inUse(screen);
    for (int i = 0; i < 2; ++i) {
        SetGridHeader(&small.grid, "Design Temperature Specifications", 1);
        ASSERT_EQ(PrintGrid(&small.grid, 0), 1);
    }
    // The same title gives the same name stem, so only the number tells the files apart: the first
    // print takes 1 and the second 2. Neither overwrites the other.
    EXPECT_EQ(folder.Names(),
              (std::vector<std::string>{"Design-Temperature-Specifications-1.pdf",
                                        "Design-Temperature-Specifications-2.pdf"}));
    ASSERT_EQ(screen.notices.size(), 2u);
    EXPECT_NE(screen.notices[0], screen.notices[1]);
    std::vector<std::string> after;
    for (ROWCOL row = 0; row <= 3; ++row) {
        for (ROWCOL col = 0; col <= 4; ++col) {
            after.push_back(small.grid.GetValueRowCol(row, col).str());
        }
    }
    EXPECT_EQ(after, before);
}

TEST_F(PrintingGrid, WithoutATitleTheFileIsCalledPrintout) {
    WindowSystemInUse inUse(screen);
    // No SetGridHeader call comes before this one, so the name falls back to "printout" and is
    // still numbered.
    ASSERT_EQ(PrintGrid(&small.grid, 0), 1);
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"printout-1.pdf"}));
}

TEST_F(PrintingGrid, NoGridPrintsNothing) {
    WindowSystemInUse inUse(screen);
    // Both calls have to accept a null grid. PrintGrid reports it by returning 0, and leaves
    // neither a file nor a notice behind.
    SetGridHeader(nullptr, "Title", 1);
    EXPECT_EQ(PrintGrid(nullptr, 0), 0);
    EXPECT_TRUE(folder.Names().empty());
    EXPECT_TRUE(screen.notices.empty());
}

TEST_F(PrintingGrid, MissingFolderGivesTheMessageAndNoFile) {
    const std::string absent = folder.path() + "/absent";
    // Replaces the folder chosen in SetUp with a path below it that was never created; TearDown
    // clears the setting as usual.
    GRSetPrintFolder(absent.c_str());
    WindowSystemInUse inUse(screen);
    SetGridHeader(&small.grid, "Title", 1);
    EXPECT_EQ(PrintGrid(&small.grid, 0), 0);
    ASSERT_EQ(screen.messages.size(), 1u);
    EXPECT_NE(screen.messages[0].find("\"" + absent + "\" does not exist"), std::string::npos)
        << screen.messages[0];
    EXPECT_TRUE(screen.notices.empty());
    EXPECT_TRUE(folder.Names().empty());
}

// The dialog's road: the object set beside the title names each printout, so that the
// printouts of five objects under one title differ by more than their numbers.
TEST_F(PrintingGrid, FiveObjectsPrintoutsAreNamedAfterTheirObjects) {
    // Hides the fixture's member of the same name, so title and object are set on a grid of this
    // test's own.
    SmallGrid small;
    WindowSystemInUse inUse(screen);
    // The title is set once but expected in all five names, so it has to outlast each print. Only
    // the object changes between prints.
    SetGridHeader(&small.grid, "Design Pressure Specifications", 1);
    std::vector<std::string> expected;
    for (int n = 1; n <= 5; ++n) {
        const std::string name = "V-10" + std::to_string(n);
        ASSERT_EQ(SetGridObject(&small.grid, name.c_str(), "Design Criteria"), 1);
        ASSERT_EQ(PrintGrid(&small.grid, 0), 1);
        // For n = 1 this is "V-101---Design-Pressure-Specifications-1.pdf". The number stays 1 in
        // each round because the object already makes the name new.
        expected.push_back(name + "---Design-Pressure-Specifications-1.pdf");
        EXPECT_NE(PdfText(GRLastPrintoutPath()).find(name + " (Design Criteria)"),
                  std::string::npos);
    }
    EXPECT_EQ(folder.Names(), expected);
}

// Stands outside the PrintingGrid fixture because that would start the service. The folder is
// valid here, so the refusal can only come from the stopped service.
TEST(PrintingGridStopped, RefusesWithAMessage) {
    ScratchFolder folder;
    GRSetPrintFolder(folder.path().c_str());
    RecordingReportWindowSystem screen;
    WindowSystemInUse inUse(screen);
    SmallGrid small;
    ASSERT_FALSE(GRIsRunning());
    EXPECT_EQ(PrintGrid(&small.grid, 0), 0);
    ASSERT_EQ(screen.messages.size(), 1u);
    EXPECT_NE(screen.messages[0].find("not running"), std::string::npos);
    EXPECT_TRUE(folder.Names().empty());
    GRSetPrintFolder(nullptr);
}

// Pairs the repeat argument given to SetGridHeader with what it should lead to on the pages after
// the first.
struct RepeatCase {
    const char* name;
    int repeatOnEachPage;
    bool titleOnLaterPages;
};

class PrintingLongGrid : public PrintingGrid, public testing::WithParamInterface<RepeatCase> {};

// pdftotext ends each page with a form feed.
std::vector<std::string> Pages(const std::string& text) {
    std::vector<std::string> pages;
    std::size_t start = 0;
    // Takes the text before each form feed as a page and drops what follows the last one: "a\fb\f"
    // gives "a" and "b", and a text without a form feed gives no pages.
    for (std::size_t end; (end = text.find('\f', start)) != std::string::npos; start = end + 1) {
        pages.push_back(text.substr(start, end - start));
    }
    return pages;
}

TEST_P(PrintingLongGrid, GoesOverPagesWithTheHeaderRowAndTheTitleAsAsked) {
    // 150 ranges are enough to need a second page, which is asserted below; on a single page the
    // title cases could not differ.
    SmallGrid tall(150);
    WindowSystemInUse inUse(screen);
    SetGridHeader(&tall.grid, "LongGridTitle", GetParam().repeatOnEachPage);
    ASSERT_EQ(PrintGrid(&tall.grid, 0), 1);
    const std::vector<std::string> pages = Pages(PdfText(GRLastPrintoutPath()));
    ASSERT_GT(pages.size(), 1u);
    for (std::size_t p = 0; p < pages.size(); ++p) {
        // The header row is expected on each page in both cases, since the repeat argument governs
        // the title alone. The title is a single word, so no wrapping at a blank can hide it from
        // the search.
        EXPECT_NE(pages[p].find("Param A"), std::string::npos) << "page " << p;
        const bool titled = pages[p].find("LongGridTitle") != std::string::npos;
        EXPECT_EQ(titled, p == 0 || GetParam().titleOnLaterPages) << "page " << p;
    }
    const std::string& last = pages.back();
    EXPECT_NE(last.find("Range 150"), std::string::npos) << last;
}

INSTANTIATE_TEST_SUITE_P(Title, PrintingLongGrid,
                         testing::Values(RepeatCase{"OnEveryPage", 1, true},
                                         RepeatCase{"OnTheFirstPageOnly", 0, false}),
                         [](const testing::TestParamInfo<RepeatCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
