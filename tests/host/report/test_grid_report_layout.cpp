// SPDX-License-Identifier: MIT
// Page layout of printouts, measured with the printouts' own text engine: the title
// whole and wrapped, the table's columns, rows flowing over pages with the title and
// header row repeated, and rows taller than a page split without losing a line.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "host/report/pdf_layout.h"
#include "host/report/test_grid_report_engine.h"
#include "host/report/test_grid_report_support.h"

namespace {

// Hands printouts built in memory to LayoutPrintout and checks the pages it returns, each holding
// cell boxes and text runs whose positions grow downwards from the top of the page. RangeTable and
// SmallPage make the input, a few small functions look up runs by their text, and
// ExpectInsideMargins checks positions. No PDF is written. Expected positions are worked out from
// the page geometry and from the widths measured by the text engine, so they follow a change of
// font size or margin.
constexpr double Tolerance = 1e-6;

// Sets only the text, the yellow background and the header flag. Nothing here asks for bold or
// centred text, so the layout has to derive both from the flag.
PrintCell Header(const std::string& text) {
    PrintCell cell;
    cell.text = text;
    cell.background = RGB(255, 255, 191);
    cell.header = true;
    return cell;
}

// A plain cell: background and header flag keep their defaults, so it should come out in regular
// type, starting at the left of its column.
PrintCell Data(const std::string& text, COLORREF colour = PrintBlack) {
    PrintCell cell;
    cell.text = text;
    cell.textColour = colour;
    return cell;
}

// A grid like the criteria grid: a header row, then labelled rows of four values.
Printout RangeTable(int rows, const std::string& title = "Design Pressure Specifications") {
    Printout printout;
    printout.title = title;
    // Five equal widths, so each column takes a fifth of the table whatever the page's width. The
    // row count passed in leaves out the header: 5 gives six rows.
    printout.columns.assign(5, PrintColumn{80});
    printout.rows.push_back({Header(""), Header("Lower Limit (PSIA)"), Header("Upper Limit (PSIA)"),
                             Header("Param A"), Header("Param B \n(PSIA)")});
    for (int r = 1; r <= rows; ++r) {
        const std::string n = std::to_string(r);
        // Texts such as "L7" occur once in the whole table, so counting them over all pages shows
        // whether a row was lost or printed twice.
        printout.rows.push_back({Header("Range " + n), Data("L" + n), Data("U" + n),
                                 Data("A" + n, RGB(0xC0, 0xC0, 0xC0)), Data("B" + n)});
    }
    return printout;
}

std::vector<std::string> TextsOf(const PdfPage& page) {
    std::vector<std::string> texts;
    for (const PdfTextRun& run : page.texts) {
        texts.push_back(run.text);
    }
    return texts;
}

// Joins the runs page by page, in page order. Repeated titles and header rows therefore appear
// once for each page that carries them.
std::vector<std::string> AllTexts(const std::vector<PdfPage>& pages) {
    std::vector<std::string> texts;
    for (const PdfPage& page : pages) {
        const auto more = TextsOf(page);
        texts.insert(texts.end(), more.begin(), more.end());
    }
    return texts;
}

// Compares whole runs, so "L1" is not found in "L10". The price is that a text wrapped over two
// lines is not found under its full wording.
bool Contains(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// Gives the first run with exactly this text, or null. The pointer leads into the page passed in,
// so the vector of pages must outlive it.
const PdfTextRun* Find(const PdfPage& page, const std::string& text) {
    for (const PdfTextRun& run : page.texts) {
        if (run.text == text) {
            return &run;
        }
    }
    return nullptr;
}

// Nothing stands outside the page's margins.
void ExpectInsideMargins(const std::vector<PdfPage>& pages, const PdfPageGeometry& g) {
    for (std::size_t p = 0; p < pages.size(); ++p) {
        for (const PdfCellBox& box : pages[p].boxes) {
            EXPECT_GE(box.top, g.margin - Tolerance) << "page " << p;
            // A box may end exactly on the margin, where heights added up row by row can be off by
            // a rounding error; the tolerance allows for that.
            EXPECT_LE(box.top + box.height, g.pageHeight - g.margin + Tolerance) << "page " << p;
            EXPECT_LE(box.x + box.width, g.pageWidth - g.margin + Tolerance) << "page " << p;
        }
        for (const PdfTextRun& run : pages[p].texts) {
            EXPECT_GE(run.baseline, g.margin) << "page " << p << " \"" << run.text << "\"";
            EXPECT_LE(run.baseline, g.pageHeight - g.margin) << "page " << p;
        }
    }
}

// A small page, so that short tables already need several pages.
PdfPageGeometry SmallPage() {
    // Leaves 280 by 180 inside the margins, which makes each of five equal columns 56 wide.
    PdfPageGeometry g;
    g.pageWidth = 300;
    g.pageHeight = 200;
    g.margin = 10;
    return g;
}

TEST(PrintoutLayout, ShowsTitleHeadersLabelsAndCellsOnOnePage) {
    const PdfPageGeometry g;
    const std::vector<PdfPage> pages = LayoutPrintout(RangeTable(5), PrintTextLines(), g);
    ASSERT_EQ(pages.size(), 1u);
    const auto texts = TextsOf(pages[0]);
    // "Param B" and "(PSIA)" are looked for separately because the line break in that header makes
    // two runs. The other headers must come out as one run each, so they may not wrap on the
    // default page.
    for (const char* text :
         {"Design Pressure Specifications", "Lower Limit (PSIA)", "Upper Limit (PSIA)", "Param A",
          "Param B", "(PSIA)", "Range 1", "Range 5", "L1", "U3", "A4", "B5"}) {
        EXPECT_TRUE(Contains(texts, text)) << text;
    }
    // One box for each cell, the empty corner included: a header and five ranges of five cells
    // make 30.
    EXPECT_EQ(pages[0].boxes.size(), 6u * 5u);
    ExpectInsideMargins(pages, g);
}

TEST(PrintoutLayout, TitleStandsAboveTheTable) {
    const std::vector<PdfPage> pages = LayoutPrintout(RangeTable(2), PrintTextLines());
    const PdfTextRun* title = Find(pages[0], "Design Pressure Specifications");
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(title->bold);
    // Positions grow downwards, so a box below the title has a top greater than the title's
    // baseline.
    for (const PdfCellBox& box : pages[0].boxes) {
        EXPECT_GT(box.top, title->baseline);
    }
}

TEST(PrintoutLayout, CellsKeepTheirColoursAndHeadersAreBoldAndCentred) {
    const PdfPageGeometry g;
    const std::vector<PdfPage> pages = LayoutPrintout(RangeTable(1), PrintTextLines(), g);
    const PdfTextRun* grey = Find(pages[0], "A1");
    ASSERT_NE(grey, nullptr);
    EXPECT_EQ(grey->colour, RGB(0xC0, 0xC0, 0xC0));
    EXPECT_FALSE(grey->bold);
    const PdfTextRun* label = Find(pages[0], "Range 1");
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->bold);
    const double columnWidth = (g.pageWidth - 2 * g.margin) / 5;
    // Measured in bold because header cells are drawn in bold; the regular width would put the
    // expected centre slightly off.
    const double labelWidth = PrintTextWidth("Range 1", g.cellSize, true);
    // Centred means that half of the width left over in the column stands before the text. A data
    // cell instead begins at its column's left edge plus the padding, as checked for "L1" in the
    // second column.
    EXPECT_NEAR(label->x, g.margin + (columnWidth - labelWidth) / 2, Tolerance);
    const PdfTextRun* data = Find(pages[0], "L1");
    ASSERT_NE(data, nullptr);
    EXPECT_NEAR(data->x, g.margin + columnWidth + g.cellPadding, Tolerance);
    int headerBackgrounds = 0;
    for (const PdfCellBox& box : pages[0].boxes) {
        headerBackgrounds += box.background == RGB(255, 255, 191) ? 1 : 0;
    }
    // Five cells of the header row and the label of the one range carry the yellow.
    EXPECT_EQ(headerBackgrounds, 5 + 1);
}

// The widths given, the cells actually in the row, and the share of the table each resulting
// column should get. The number of shares is also the number of boxes expected.
struct ColumnCase {
    const char* name;
    std::vector<PrintColumn> columns;
    std::size_t cellsInRow;
    std::vector<double> shares; // of the table's width
};

class PrintoutColumns : public testing::TestWithParam<ColumnCase> {};

TEST_P(PrintoutColumns, ShareTheWidthOfThePage) {
    const ColumnCase& c = GetParam();
    const PdfPageGeometry g;
    // No title is set and there is one row, so the boxes of the first page are exactly that row's
    // cells from left to right.
    Printout printout;
    printout.columns = c.columns;
    printout.rows.push_back(std::vector<PrintCell>(c.cellsInRow, Data("x")));
    const std::vector<PdfPage> pages = LayoutPrintout(printout, PrintTextLines(), g);
    ASSERT_EQ(pages[0].boxes.size(), c.shares.size());
    const double tableWidth = g.pageWidth - 2 * g.margin;
    // Moves on by the widths actually laid out, so each box has to begin where the one before it
    // ended, without gap or overlap.
    double x = g.margin;
    for (std::size_t i = 0; i < c.shares.size(); ++i) {
        EXPECT_NEAR(pages[0].boxes[i].x, x, Tolerance) << "column " << i;
        EXPECT_NEAR(pages[0].boxes[i].width, tableWidth * c.shares[i], Tolerance) << "column " << i;
        x += pages[0].boxes[i].width;
    }
}

// Widths count only in proportion to their sum. For {10, 30} and three cells the third takes the
// average, 20, so the shares are 10/60, 30/60 and 20/60. For {0, -5, 20} only the 20 counts
// towards the average, so all three become 20 and share equally; averaging in the other two would
// give the first columns less.
INSTANTIATE_TEST_SUITE_P(
    Widths, PrintoutColumns,
    testing::Values(
        ColumnCase{"Equal", {{80}, {80}, {80}, {80}, {80}}, 5, {0.2, 0.2, 0.2, 0.2, 0.2}},
        ColumnCase{"Proportional", {{10}, {30}}, 2, {0.25, 0.75}},
        ColumnCase{
            "RowWiderThanColumnsTakesTheAverage", {{10}, {30}}, 3, {1.0 / 6, 3.0 / 6, 2.0 / 6}},
        ColumnCase{
            "ShortRowIsPaddedWithBlankCells", {{1}, {1}, {1}, {1}}, 2, {0.25, 0.25, 0.25, 0.25}},
        ColumnCase{"ZeroAndNegativeWidthsTakeTheAverage",
                   {{0}, {-5}, {20}},
                   3,
                   {1.0 / 3, 1.0 / 3, 1.0 / 3}},
        ColumnCase{"NoWidthsAtAll", {}, 3, {1.0 / 3, 1.0 / 3, 1.0 / 3}}),
    [](const testing::TestParamInfo<ColumnCase>& info) { return std::string(info.param.name); });

TEST(PrintoutLayout, LongTitleIsWrappedAndPrintedWhole) {
    std::string title;
    // Numbered words make each piece of the title different, so a line lost or put in the wrong
    // place changes the joined text. The resize afterwards brings it to exactly 2000 characters,
    // even inside a word.
    for (int i = 0; title.size() < 2000; ++i) {
        title += "word" + std::to_string(i) + " ";
    }
    title.resize(2000);
    const PdfPageGeometry g;
    const std::vector<PdfPage> pages = LayoutPrintout(RangeTable(5, title), PrintTextLines(), g);
    std::string printed;
    std::size_t titleLines = 0;
    for (const PdfTextRun& run : pages[0].texts) {
        // Title lines are recognised by their font size, which works as long as cells are printed
        // in another size. The same test is used wherever title lines are collected below.
        if (run.size == g.titleSize) {
            printed += run.text;
            ++titleLines;
            EXPECT_LE(PrintTextWidth(run.text, g.titleSize, true), g.pageWidth - 2 * g.margin);
        }
    }
    EXPECT_GT(titleLines, 1u);
    // Compared without blanks because the blank at which a line is broken need not be part of
    // either line.
    EXPECT_EQ(WithoutWhitespace(printed), WithoutWhitespace(title));
    ExpectInsideMargins(pages, g);
}

TEST(PrintoutLayout, TitleTallerThanAPageFlowsOverPages) {
    const PdfPageGeometry g = SmallPage();
    const std::string title(3000, 'T'); // one word: broken between characters
    const std::vector<PdfPage> pages = LayoutPrintout(RangeTable(1, title), PrintTextLines(), g);
    ASSERT_GT(pages.size(), 1u);
    std::string printed;
    for (const PdfPage& page : pages) {
        for (const PdfTextRun& run : page.texts) {
            if (run.size == g.titleSize) {
                printed += run.text;
            }
        }
    }
    // There are no blanks to lose, so the comparison can be exact. It also means that no page may
    // add a repeated copy of the title to the 3000 characters.
    EXPECT_EQ(printed, title);
    EXPECT_TRUE(Contains(AllTexts(pages), "Range 1"));
    ExpectInsideMargins(pages, g);
}

struct PagingCase {
    const char* name;
    bool repeatTitle;
};

class PrintoutPaging : public testing::TestWithParam<PagingCase> {};

TEST_P(PrintoutPaging, LongTableGoesOverPagesWithTheHeaderRowOnEach) {
    const PdfPageGeometry g = SmallPage();
    Printout printout = RangeTable(40, "Plant(Base) - Design");
    printout.repeatTitle = GetParam().repeatTitle;
    const std::vector<PdfPage> pages = LayoutPrintout(printout, PrintTextLines(), g);
    // More than two pages guarantees one in the middle, not just a first and a last.
    ASSERT_GT(pages.size(), 2u);
    const auto all = AllTexts(pages);
    for (int r = 1; r <= 40; ++r) {
        const std::string n = std::to_string(r);
        // Repeating the header row must not repeat data: each label and each last-column value
        // occurs once over all pages.
        EXPECT_EQ(std::count(all.begin(), all.end(), "Range " + n), 1) << n;
        EXPECT_EQ(std::count(all.begin(), all.end(), "B" + n), 1) << n;
    }
    for (std::size_t p = 0; p < pages.size(); ++p) {
        const auto texts = TextsOf(pages[p]);
        EXPECT_TRUE(Contains(texts, "Param A")) << "page " << p;
        const bool titled = Contains(texts, "Plant(Base) - Design");
        EXPECT_EQ(titled, p == 0 || GetParam().repeatTitle) << "page " << p;
    }
    ExpectInsideMargins(pages, g);
}

INSTANTIATE_TEST_SUITE_P(Title, PrintoutPaging,
                         testing::Values(PagingCase{"Repeated", true},
                                         PagingCase{"FirstPageOnly", false}),
                         [](const testing::TestParamInfo<PagingCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(PrintoutLayout, RepeatedTitleIsCutWhenItWouldFillThePage) {
    PdfPageGeometry g = SmallPage();
    // Taller than the other small pages, with 380 between the margins, so that a shortened title
    // and table rows fit together on the later pages.
    g.pageHeight = 400;
    std::string title;
    while (title.size() < 1200) {
        title += "long title ";
    }
    const std::vector<PdfPage> pages = LayoutPrintout(RangeTable(60, title), PrintTextLines(), g);
    ASSERT_GT(pages.size(), 2u);
    const PdfPage& later = pages.back();
    // The three bytes are the UTF-8 form of the ellipsis. Contains compares whole runs, so the cut
    // has to be marked by a run holding nothing else.
    EXPECT_TRUE(Contains(TextsOf(later), "\xE2\x80\xA6"));
    // Adds one line height for each title run on the page, taking each run as a line. The sum may
    // not exceed repeatedTitleShare of the height between the margins.
    double titleHeight = 0;
    for (const PdfTextRun& run : later.texts) {
        if (run.size == g.titleSize) {
            titleHeight += g.titleSize * g.lineSpacing;
        }
    }
    EXPECT_LE(titleHeight, (g.pageHeight - 2 * g.margin) * g.repeatedTitleShare + Tolerance);
    EXPECT_TRUE(Contains(TextsOf(later), "Param A"));
    ExpectInsideMargins(pages, g);
}

TEST(PrintoutLayout, RowTallerThanAPageIsSplitWithoutLosingALine) {
    const PdfPageGeometry g = SmallPage();
    Printout printout = RangeTable(2, "T");
    std::string tall;
    for (int i = 0; i < 60; ++i) {
        tall += "line" + std::to_string(i) + "\n";
    }
    // Row 0 is the header, so this is the cell of "Range 1" that held "A1". Sixty lines cannot fit
    // into a height of 180, which forces the row to be split.
    printout.rows[1][3].text = tall;
    const std::vector<PdfPage> pages = LayoutPrintout(printout, PrintTextLines(), g);
    ASSERT_GT(pages.size(), 2u);
    const auto all = AllTexts(pages);
    for (int i = 0; i < 60; ++i) {
        // Exactly one: zero would be a line lost at a page break, two a line printed on both sides
        // of it.
        EXPECT_EQ(std::count(all.begin(), all.end(), "line" + std::to_string(i)), 1) << i;
    }
    // The label belongs to the first piece of the split row and is not printed again on the pieces
    // that follow.
    EXPECT_EQ(std::count(all.begin(), all.end(), "Range 1"), 1);
    EXPECT_TRUE(Contains(all, "Range 2"));
    ExpectInsideMargins(pages, g);
}

TEST(PrintoutLayout, RowThatFitsOnAPageIsNotSplit) {
    const PdfPageGeometry g = SmallPage();
    Printout printout = RangeTable(12, "T");
    // Four lines make the last row taller than the others, so it may no longer fit below them
    // although it fits on a page of its own.
    printout.rows[12][4].text = "one\ntwo\nthree\nfour";
    const std::vector<PdfPage> pages = LayoutPrintout(printout, PrintTextLines(), g);
    for (const PdfPage& page : pages) {
        const auto texts = TextsOf(page);
        // On the page where the row starts, its last line and its label must be present too;
        // otherwise the row was divided.
        if (Contains(texts, "one")) {
            EXPECT_TRUE(Contains(texts, "four"));
            EXPECT_TRUE(Contains(texts, "Range 12"));
        }
    }
}

TEST(PrintoutLayout, EmptyPrintoutIsOneBlankPage) {
    // With no title, columns or rows the result is still one page and not an empty vector, so code
    // that reads the first page has one to read.
    const std::vector<PdfPage> pages = LayoutPrintout(Printout{}, PrintTextLines());
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(pages[0].boxes.empty());
    EXPECT_TRUE(pages[0].texts.empty());
}

TEST(PrintoutLayout, TinyPageStillPlacesEveryLine) {
    PdfPageGeometry g;
    // Less the margins, 90 is left for five columns, 18 each before padding, and 20 for the
    // height. The layout must still move forward and finish when hardly anything fits.
    g.pageWidth = 100; // room for two characters a cell
    g.pageHeight = 30; // room for one line of title or one row
    g.margin = 5;
    const std::vector<PdfPage> pages = LayoutPrintout(RangeTable(3, "Title"), PrintTextLines(), g);
    const auto all = AllTexts(pages);
    // Only two-character texts are looked for, since longer ones such as "Range 1" are broken into
    // several runs here.
    for (const char* text : {"L1", "L3", "B3"}) {
        EXPECT_TRUE(Contains(all, text)) << text;
    }
}

} // namespace

namespace {

// The footer stands on every page at the foot, the page's number ending at the right
// margin, and the table keeps clear of it.
TEST(PrintoutLayout, FooterOnEveryPageBelowTheTable) {
    const PdfPageGeometry g = SmallPage();
    // The footer takes fixed texts and a function called with the page's number, counted from 1,
    // and the number of pages. The total is known only when the whole table has been placed, so
    // the space for the footer has to be kept free before its text exists.
    const PdfFooter footer{{"printed then"}, [](std::size_t page, std::size_t count) {
                               return "p" + std::to_string(page) + "/" + std::to_string(count);
                           }};
    const std::vector<PdfPage> pages = LayoutPrintout(RangeTable(30), PrintTextLines(), g, footer);
    // The same table without a footer, for comparison: the footer takes height from each page, so
    // it can only keep or raise the number of pages.
    const std::vector<PdfPage> without = LayoutPrintout(RangeTable(30), PrintTextLines(), g);
    ASSERT_GT(pages.size(), 2u);
    EXPECT_GE(pages.size(), without.size());

    // The footer is one line resting on the bottom margin, so its top is the page's height less
    // the margin and one line of footer text.
    const double footerTop = g.pageHeight - g.margin - g.footerSize * g.lineSpacing;
    const std::string count = std::to_string(pages.size());
    for (std::size_t p = 0; p < pages.size(); ++p) {
        SCOPED_TRACE("page " + std::to_string(p + 1));
        const PdfTextRun* stamp = Find(pages[p], "printed then");
        const PdfTextRun* number = Find(pages[p], "p" + std::to_string(p + 1) + "/" + count);
        ASSERT_NE(stamp, nullptr);
        ASSERT_NE(number, nullptr);
        EXPECT_DOUBLE_EQ(stamp->x, g.margin);
        // The start of the number plus its measured width must reach the right margin, at 290 on
        // this page, however many digits it has.
        EXPECT_NEAR(number->x + PrintTextWidth(number->text, g.footerSize, false),
                    g.pageWidth - g.margin, Tolerance);
        EXPECT_EQ(stamp->baseline, number->baseline);
        EXPECT_GT(stamp->baseline, footerTop);
        for (const PdfCellBox& box : pages[p].boxes) {
            // Rows must end a further footerGap above the footer's top, so the table never touches
            // the footer.
            EXPECT_LE(box.top + box.height, footerTop - g.footerGap + Tolerance);
        }
    }
    ExpectInsideMargins(pages, g);
}

} // namespace
