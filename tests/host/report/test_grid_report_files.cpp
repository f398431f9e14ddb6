// SPDX-License-Identifier: MIT
// Printout files: names made safe from any title, unique names that never replace a
// file, no half-written or temporary file left behind, and the PDF readable with the
// title and every cell in it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "host/report/pdf_output_file.h"
#include "host/report/test_grid_report_support.h"

namespace {

// Checks how printouts become files: the stem made from a title, the numbered file name, what the
// PDF holds, and the failure reported for a folder that cannot be used. Stems and folders are
// tables of cases whose name field becomes the test's suffix. The saving tests print a small grid
// into a scratch folder of their own and read the file back as text, page count or pixels. Listing
// the folder afterwards shows whether anything else was left in it.
struct StemCase {
    const char* name;
    std::string title;
    std::string stem;
};

class SafeStems : public testing::TestWithParam<StemCase> {};

TEST_P(SafeStems, KeepOnlySafeCharacters) {
    EXPECT_EQ(SafePrintoutStem(GetParam().title), GetParam().stem);
}

// Whatever the title, the stem names a plain file inside the folder.
TEST_P(SafeStems, StayInsideTheFolder) {
    const std::string stem = SafePrintoutStem(GetParam().title);
    // Fatal, because front() below has no defined result on an empty string.
    ASSERT_FALSE(stem.empty());
    // The limit counts bytes, not letters, so a stem in another script holds fewer letters than
    // one in ASCII.
    EXPECT_LE(stem.size(), PrintoutStemLimit);
    EXPECT_EQ(stem.find('/'), std::string::npos);
    EXPECT_EQ(stem.find('\\'), std::string::npos);
    EXPECT_EQ(stem.find(".."), std::string::npos);
    // A leading dot would hide the file in listings, and a leading dash could be taken for an
    // option by command line tools.
    EXPECT_NE(stem.front(), '.');
    EXPECT_NE(stem.front(), '-');
    for (const char c : stem) {
        // Without the cast, bytes of UTF-8 letters are negative where char is signed and would
        // count as below 0x20.
        const auto byte = static_cast<unsigned char>(c);
        EXPECT_FALSE(byte < 0x20 || byte == 0x7F) << "control character " << int(byte);
    }
}

// The expected stems spell out the replacement rules. A blank becomes a dash, so " - " gives
// "---". A slash, a leading dot and a dot right after a kept dot each become an underscore. In
// "a...b" the second dot follows a kept one and is replaced; the third follows that underscore and
// stays, giving "a._.b". Invalid bytes are replaced one by one, but the three-byte direction
// override gives a single underscore.
INSTANTIATE_TEST_SUITE_P(
    Titles, SafeStems,
    testing::Values(
        StemCase{"ProjectScenarioAndCaption", "P1(Base) - Design Pressure Specifications",
                 "P1(Base)---Design-Pressure-Specifications"},
        StemCase{"ParentFolders", "../../etc/passwd", "_._.__etc_passwd"},
        StemCase{"AbsolutePath", "/etc/passwd", "_etc_passwd"},
        StemCase{"Backslashes", "..\\..\\boot.ini", "_._.__boot.ini"},
        StemCase{"DotsInARow", "a...b", "a._.b"}, StemCase{"OnlyDots", "..", "_."},
        StemCase{"LeadingDash", "-rf now", "_rf-now"},
        StemCase{"ControlCharacters",
                 "line\nbreak\ttab\x01\x7F"
                 "end",
                 "line_break_tab__end"},
        StemCase{"Letters", "Überdruck Prüfung", "Überdruck-Prüfung"},
        StemCase{"OtherScripts", "Давление 圧力", "Давление-圧力"},
        StemCase{"DecomposedAccentStays", "Re\xCC\x81sume\xCC\x81", "Re\xCC\x81sume\xCC\x81"},
        StemCase{"LoneAccentIsReplaced",
                 "\xCC\x81"
                 "a",
                 "_a"},
        StemCase{"RightToLeftOverride",
                 "report\xE2\x80\xAE"
                 "fdp.exe",
                 "report_fdp.exe"},
        StemCase{"InvalidUtf8",
                 "a\xFF\xC3"
                 "b",
                 "a__b"},
        StemCase{"ShellCharacters", "a;b|c&d$e`f'g\"h*i?j<k>l:m", "a_b_c_d_e_f_g_h_i_j_k_l_m"},
        StemCase{"Empty", "", "printout"},
        StemCase{"LongTitleIsCut", std::string(300, 'x'), std::string(80, 'x')},
        // One byte and 39 letters of two bytes make 79 bytes; the 40th would pass 80.
        StemCase{"TwoByteLettersCutWhole",
                 [] {
                     std::string s = "a";
                     // With the "a" in front, 45 letters make 91 bytes. The odd start matters: a
                     // cut at exactly 80 bytes would fall inside a letter, which letters alone
                     // would not show.
                     for (int i = 0; i < 45; ++i) {
                         s += "\xC3\xBC"; // ü
                     }
                     return s;
                 }(),
                 [] {
                     std::string s = "a";
                     for (int i = 0; i < 39; ++i) {
                         s += "\xC3\xBC";
                     }
                     return s;
                 }()}),
    [](const testing::TestParamInfo<StemCase>& info) { return std::string(info.param.name); });

// Makes a header row with an empty corner and one data row with a label and two values. Other
// tests change cells by position, rows[1][1] being "12.5" and rows[1][2] "99.25", so moving cells
// here changes what those tests check.
Printout SmallGrid(const std::string& title) {
    Printout printout;
    printout.title = title;
    printout.columns.assign(3, PrintColumn{40});
    PrintCell corner;
    corner.header = true;
    // Copied while the corner still has no text, so only the header flag is carried over; the
    // label below does the same.
    PrintCell head = corner;
    head.text = "Lower Limit (PSIA)";
    PrintCell label = corner;
    label.text = "Range 1";
    PrintCell value;
    value.text = "12.5";
    PrintCell inherited;
    inherited.text = "99.25";
    // The one cell with its own text colour, so the text check also covers a cell that is not
    // drawn in the default.
    inherited.textColour = RGB(0xC0, 0xC0, 0xC0);
    printout.rows = {{corner, head, head}, {label, value, inherited}};
    return printout;
}

TEST(PrintoutFiles, SavedPdfHoldsTheTitleAndEveryCell) {
    ScratchFolder folder;
    const SavedPrintout saved = SavePrintoutPdf(SmallGrid("Plant(Base) - Design"), folder.path());
    ASSERT_TRUE(saved.ok()) << saved.reason;
    // The blank, dash and blank of the title become three dashes, and the first file of a stem
    // gets the number 1.
    EXPECT_EQ(saved.path, folder.path() + "/Plant(Base)---Design-1.pdf");
    const std::string text = PdfText(saved.path);
    for (const char* expected :
         {"Plant(Base) - Design", "Lower Limit (PSIA)", "Range 1", "12.5", "99.25"}) {
        // The phrase has to come out of the PDF in one piece: a header wrapped onto two lines
        // would not be found.
        EXPECT_NE(text.find(expected), std::string::npos) << expected << " in\n" << text;
    }
    EXPECT_EQ(PdfPageCount(saved.path), 1);
}

TEST(PrintoutFiles, UnicodeTextsSurviveIntoThePdf) {
    ScratchFolder folder;
    Printout printout = SmallGrid("Überdruck Давление 圧力");
    printout.rows[1][1].text = "Grüße";
    const SavedPrintout saved = SavePrintoutPdf(printout, folder.path());
    ASSERT_TRUE(saved.ok()) << saved.reason;
    const std::string text = PdfText(saved.path);
    EXPECT_NE(text.find("Überdruck"), std::string::npos) << text;
    EXPECT_NE(text.find("Давление"), std::string::npos) << text;
    EXPECT_NE(text.find("Grüße"), std::string::npos) << text;
}

TEST(PrintoutFiles, InvalidUtf8StillGivesAReadablePdf) {
    ScratchFolder folder;
    Printout printout = SmallGrid("bad \xFF title");
    // 0xC3 opens a two-byte letter that the string ends before completing, while the title's 0xFF
    // cannot occur in UTF-8 at all. That covers both a cut and an impossible sequence.
    printout.rows[1][1].text = "x\xC3";
    const SavedPrintout saved = SavePrintoutPdf(printout, folder.path());
    ASSERT_TRUE(saved.ok()) << saved.reason;
    const std::string text = PdfText(saved.path);
    // Looks for the intact word beside the bad byte and for an untouched cell, leaving open what
    // stands in the bad byte's place.
    EXPECT_NE(text.find("title"), std::string::npos) << text;
    EXPECT_NE(text.find("Range 1"), std::string::npos) << text;
}

TEST(PrintoutFiles, EachPrintIsANewFileAndNothingElseIsLeft) {
    ScratchFolder folder;
    const SavedPrintout first = SavePrintoutPdf(SmallGrid("Same"), folder.path());
    const SavedPrintout second = SavePrintoutPdf(SmallGrid("Same"), folder.path());
    ASSERT_TRUE(first.ok()) << first.reason;
    ASSERT_TRUE(second.ok()) << second.reason;
    EXPECT_NE(first.path, second.path);
    // Compares the whole listing, so a leftover temporary file fails the test just as a missing
    // printout does.
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"Same-1.pdf", "Same-2.pdf"}));
}

TEST(PrintoutFiles, ExistingFilesAreNeverReplaced) {
    ScratchFolder folder;
    const std::string taken = folder.path() + "/Same-1.pdf";
    // The unnamed stream closes at the end of this statement, so the file is complete before the
    // printout is saved.
    std::ofstream(taken) << "someone else's file";
    const SavedPrintout saved = SavePrintoutPdf(SmallGrid("Same"), folder.path());
    ASSERT_TRUE(saved.ok()) << saved.reason;
    EXPECT_EQ(saved.path, folder.path() + "/Same-2.pdf");
    std::ifstream kept(taken);
    std::string content;
    std::getline(kept, content);
    EXPECT_EQ(content, "someone else's file");
}

TEST(PrintoutFiles, HostileTitleStaysInsideTheFolder) {
    ScratchFolder folder;
    // Printing one level down keeps the parent folder in view, so a file that landed beside
    // "inner" would show in the listing at the end.
    std::filesystem::create_directory(folder.path() + "/inner");
    const SavedPrintout saved =
        SavePrintoutPdf(SmallGrid("../../x/../y\n"), folder.path() + "/inner");
    ASSERT_TRUE(saved.ok()) << saved.reason;
    // The parent is taken from the path's text, so a ".." left in the name would make the two
    // differ.
    EXPECT_EQ(std::filesystem::path(saved.path).parent_path(),
              std::filesystem::path(folder.path() + "/inner"));
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"inner"}));
}

struct FolderFailureCase {
    const char* name;
    // Runs once the scratch folder exists and may add a file to it or change its mode before
    // returning the target.
    std::string (*make)(const std::string& scratch); // the folder to print into
    PrintoutFailure failure;
};

class PrintoutFolderFailures : public testing::TestWithParam<FolderFailureCase> {};

TEST_P(PrintoutFolderFailures, LeaveNoFileAndSayWhy) {
    ScratchFolder folder;
    const std::string target = GetParam().make(folder.path());
    // Listed after the target is made, since the PlainFile case itself puts a file there.
    const auto before = folder.Names();
    const SavedPrintout saved = SavePrintoutPdf(SmallGrid("T"), target);
    EXPECT_EQ(saved.failure, GetParam().failure);
    EXPECT_FALSE(saved.reason.empty());
    EXPECT_TRUE(saved.path.empty());
    ::chmod(folder.path().c_str(), 0700);
    // The mode set just above undoes the 0500 of the ReadOnly case. For targets such as /proc/self
    // this compares the scratch folder only, not the target.
    EXPECT_EQ(folder.Names(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Folders, PrintoutFolderFailures,
    testing::Values(
        FolderFailureCase{"Missing", [](const std::string& scratch) { return scratch + "/absent"; },
                          PrintoutFailure::FolderMissing},
        FolderFailureCase{"MissingParent",
                          [](const std::string& scratch) { return scratch + "/absent/deeper"; },
                          PrintoutFailure::FolderMissing},
        FolderFailureCase{"PlainFile",
                          [](const std::string& scratch) {
                              std::ofstream(scratch + "/file") << "x";
                              return scratch + "/file";
                          },
                          PrintoutFailure::NotAFolder},
        FolderFailureCase{"ReadOnly",
                          [](const std::string& scratch) {
                              // Permissions do not bind the superuser; /sys refuses even it.
                              if (::geteuid() == 0) {
                                  return std::string("/sys");
                              }
                              ::chmod(scratch.c_str(), 0500);
                              // Mode 0500 still lets the owner list and enter the folder, but not
                              // create a file in it.
                              return scratch;
                          },
                          PrintoutFailure::FolderNotWritable},
        // A folder that exists and yet says that a new file's name does not.
        FolderFailureCase{"TakesNoNewFiles",
                          [](const std::string&) { return std::string("/proc/self"); },
                          PrintoutFailure::FolderNotWritable}),
    [](const testing::TestParamInfo<FolderFailureCase>& info) {
        return std::string(info.param.name);
    });

} // namespace

namespace {

// The colours reach the page: the header background, and a text colour unlike black.
TEST(PrintoutFiles, CellsAreDrawnInTheirColours) {
    ScratchFolder folder;
    // The rendered page goes to a separate folder, so it does not mix with the saved PDF.
    ScratchFolder renders;
    Printout printout = SmallGrid("Colours");
    // The corner has no text, so its background is a plain area to count pixels in.
    printout.rows[0][0].background = RGB(255, 255, 191);
    // Ten wide letters give the thin strokes enough red pixels to count.
    printout.rows[1][1].text = "MMMMMMMMMM";
    printout.rows[1][1].textColour = RGB(255, 0, 0);
    printout.rows[1][2].background = RGB(0, 0, 255);
    const SavedPrintout saved = SavePrintoutPdf(printout, folder.path());
    ASSERT_TRUE(saved.ok()) << saved.reason;
    const PageRaster page = RenderFirstPage(saved.path, renders.path());
    EXPECT_GT(page.CountNear(255, 255, 191, 2), 100) << "header background";
    EXPECT_GT(page.CountNear(0, 0, 255, 2), 100) << "cell background";
    // Smoothed letter edges blend with the background, so text gets a wider tolerance and a lower
    // count than the filled cells.
    EXPECT_GT(page.CountNear(255, 0, 0, 40), 10) << "red text";
    // This is the header background with red and blue exchanged: 255, 255, 191 turns into 191,
    // 255, 255.
    EXPECT_EQ(page.CountNear(191, 255, 255, 2), 0) << "colour channels swapped";
}

} // namespace
