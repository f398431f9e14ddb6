// SPDX-License-Identifier: MIT
// Printouts of mixed direction read back as written: an English title whose second line
// starts with Hebrew and ends with an Arabic scenario stays in its logical order, and a
// right-to-left paragraph's lines end at the right margin; the object a printout shows
// is named in its file name and in the footer of every page.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "host/report/grid_report.h"
#include "host/report/grid_report_test_hooks.h"
#include "host/report/pdf_output_file.h"
#include "host/report/test_grid_report_support.h"
#include "support/run_program.h"

namespace {

constexpr double PageWidth = 595.276;
constexpr double Margin = 36.0;

// The text with the direction marks pdftotext adds and every blank taken out.
std::string Logical(std::string text) {
    for (const char* mark :
         {"\u200E", "\u200F", "\u202A", "\u202B", "\u202C", "\u202D", "\u202E"}) {
        for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark)) {
            text.erase(at, std::string(mark).size());
        }
    }
    return WithoutWhitespace(text);
}

// The lines `pdftotext -bbox-layout` finds on the first page: their left and right ends
// and their words joined.
struct BoxLine {
    double xMin = 0;
    double xMax = 0;
    std::string words;
};

std::vector<BoxLine> FirstPageLines(const std::string& path) {
    const ProgramResult result =
        RunProgram("pdftotext", {"-bbox-layout", "-f", "1", "-l", "1", "-enc", "UTF-8", path, "-"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    std::vector<BoxLine> lines;
    const std::regex line(R"re(<line xMin="([0-9.]+)" yMin="[0-9.]+" xMax="([0-9.]+)")re");
    const std::regex word(R"re(<word [^>]*>([^<]*)</word>)re");
    std::smatch found;
    std::string rest = result.out;
    while (std::regex_search(rest, found, line)) {
        BoxLine box{std::stod(found[1]), std::stod(found[2]), {}};
        std::string after = found.suffix();
        const std::size_t end = after.find("</line>");
        std::string body = after.substr(0, end);
        for (std::smatch w; std::regex_search(body, w, word); body = w.suffix()) {
            box.words += w[1];
        }
        lines.push_back(box);
        rest = end == std::string::npos ? std::string() : after.substr(end);
    }
    return lines;
}

Printout TitledTable(const std::string& title, const std::string& cell) {
    Printout printout;
    printout.title = title;
    printout.columns = {PrintColumn{1}, PrintColumn{1}};
    printout.rows = {{PrintCell{"Name", PrintBlack, PrintWhite, true},
                      PrintCell{"Value", PrintBlack, PrintWhite, true}},
                     {PrintCell{cell}, PrintCell{"42.000000"}}};
    return printout;
}

// An English title long enough that its second line starts with Hebrew, with an Arabic
// scenario after it, as the dialog makes "PROJECT(SCENARIO) - TITLE".
const std::string MixedTitle = "Northern refinery of the coastal region, unit seven and eight "
                               "\u05ea\u05d7\u05e0\u05ea \u05db\u05d5\u05d7 "
                               "\u05e6\u05e4\u05d5\u05e0\u05d9\u05ea(\u0633\u064a\u0646\u0627"
                               "\u0631\u064a\u0648 \u0627\u0644\u0634\u062a\u0627\u0621) - "
                               "Design Pressure Specifications";

TEST(PrintoutDirection, MixedTitleReadsInItsLogicalOrder) {
    ScratchFolder folder;
    const SavedPrintout saved = SavePrintoutPdf(TitledTable(MixedTitle, "Range 1"), folder.path());
    ASSERT_TRUE(saved.ok()) << saved.reason;
    const ProgramResult raw = RunProgram("pdftotext", {"-raw", "-enc", "UTF-8", saved.path, "-"});
    ASSERT_EQ(raw.exitCode, 0) << raw.err;
    // Each word reads in its own order, the English ones in theirs.
    const std::string read = Logical(raw.out);
    for (const char* part :
         {"Northernrefineryofthecoastalregion,unitsevenandeight", "\u05ea\u05d7\u05e0\u05ea",
          "\u05e6\u05e4\u05d5\u05e0\u05d9\u05ea", "\u0633\u064a\u0646\u0627\u0631\u064a\u0648",
          "\u0627\u0644\u0634\u062a\u0627\u0621", "-DesignPressureSpecifications"}) {
        EXPECT_NE(read.find(part), std::string::npos) << part << " in " << raw.out;
    }
    // The title is one left-to-right paragraph: both its lines start at the left margin,
    // and the English end of the second line, after its Hebrew start, stands at its right.
    const std::vector<BoxLine> lines = FirstPageLines(saved.path);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_NEAR(lines[0].xMin, Margin, 0.5) << lines[0].words;
    EXPECT_NEAR(lines[1].xMin, Margin, 0.5) << lines[1].words;
    const std::string second = Logical(lines[1].words);
    const std::string end = "-DesignPressureSpecifications";
    ASSERT_GE(second.size(), end.size()) << lines[1].words;
    EXPECT_EQ(second.substr(second.size() - end.size()), end) << lines[1].words;
}

struct RightToLeftCase {
    const char* name;
    std::string title;
};

class RightToLeftTitle : public testing::TestWithParam<RightToLeftCase> {};

// Every line of a right-to-left title ends at the right margin, its first included.
TEST_P(RightToLeftTitle, EndsAtTheRightMargin) {
    ScratchFolder folder;
    const SavedPrintout saved =
        SavePrintoutPdf(TitledTable(GetParam().title, "Range 1"), folder.path());
    ASSERT_TRUE(saved.ok()) << saved.reason;
    const std::vector<BoxLine> lines = FirstPageLines(saved.path);
    ASSERT_FALSE(lines.empty());
    EXPECT_NEAR(lines[0].xMax, PageWidth - Margin, 1.0) << lines[0].words;
    EXPECT_GT(lines[0].xMin, Margin + 50) << lines[0].words;
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, RightToLeftTitle,
    testing::Values(
        RightToLeftCase{"Arabic", "\u0645\u0635\u0641\u0627\u0629 \u0627\u0644\u0646\u0641\u0637"},
        RightToLeftCase{"HebrewWithLatin", "\u05ea\u05d7\u05e0\u05ea \u05db\u05d5\u05d7 P1(Base)"}),
    [](const testing::TestParamInfo<RightToLeftCase>& info) {
        return std::string(info.param.name);
    });

struct ObjectCase {
    const char* name;
    std::string objectName;
    std::string objectScope;
    std::string fileName;            // of the printout
    std::vector<std::string> footer; // the words the footer says of the object
};

class PrintoutObjects : public RunningReportService,
                        public testing::WithParamInterface<ObjectCase> {};

TEST_P(PrintoutObjects, NamedInTheFileNameAndTheFooterOfEveryPage) {
    const ObjectCase& c = GetParam();
    Printout printout = TitledTable("P1(Base) - Design Pressure Specifications", "Range 1");
    for (int r = 2; r <= 120; ++r) {
        printout.rows.push_back({PrintCell{"Range " + std::to_string(r)}, PrintCell{"1.0"}});
    }
    printout.objectName = c.objectName;
    printout.objectScope = c.objectScope;
    WindowSystemInUse inUse(screen);
    ASSERT_EQ(GRPrintPrintout(printout), 1);
    const std::string path = GRLastPrintoutPath();
    EXPECT_EQ(std::filesystem::path(path).filename().string(), c.fileName);
    const std::string text = PdfText(path);
    // pdftotext ends each page with a form feed.
    std::size_t pages = 0;
    for (std::size_t start = 0, end; (end = text.find('\f', start)) != std::string::npos;
         start = end + 1, ++pages) {
        const std::string page = Logical(text.substr(start, end - start));
        for (const std::string& word : c.footer) {
            EXPECT_NE(page.find(word), std::string::npos) << word << " on page " << pages + 1;
        }
        EXPECT_NE(page.find("P1(Base)-DesignPressureSpecifications"), std::string::npos);
    }
    EXPECT_GT(pages, 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Objects, PrintoutObjects,
    testing::Values(
        ObjectCase{"WithScope",
                   "V-101",
                   "Design Criteria",
                   "V-101---P1(Base)---Design-Pressure-Specifications-1.pdf",
                   {"V-101(DesignCriteria)"}},
        ObjectCase{"WithoutScope",
                   "V-102",
                   "",
                   "V-102---P1(Base)---Design-Pressure-Specifications-1.pdf",
                   {"V-102"}},
        ObjectCase{"Hebrew",
                   "\u05de\u05d9\u05db\u05dc 7",
                   "Plant",
                   "\u05de\u05d9\u05db\u05dc-7---P1(Base)---Design-Pressure-Specifications-1.pdf",
                   {"\u05de\u05d9\u05db\u05dc", "Plant"}},
        ObjectCase{"NoObject", "", "", "P1(Base)---Design-Pressure-Specifications-1.pdf", {}}),
    [](const testing::TestParamInfo<ObjectCase>& info) { return std::string(info.param.name); });

} // namespace
