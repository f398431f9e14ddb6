// SPDX-License-Identifier: MIT
// The footer of every printed page: the date and time of printing and "page N of M" in
// the user's locale, at the foot of each page of a printout of several.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "host/report/grid_report.h"
#include "host/report/grid_report_test_hooks.h"
#include "host/report/pdf/print_footer.h"
#include "host/report/test_grid_report_support.h"
#include "host/text/kv_inter_util.h"
#include "support/run_program.h"

namespace {

// 31 December 2026, 19:45 UTC.
const std::chrono::system_clock::time_point NewYearsEve{std::chrono::seconds(1798746300)};

// The time zone is a field apart from the locale, so a case can change the clock time while the
// form of the date stays the same.
struct StampCase {
    const char* label;
    const char* locale;
    const char* timeZone;
    const char* text;
};

class PrintedAt : public testing::TestWithParam<StampCase> {};

TEST_P(PrintedAt, FollowsTheLocalesDateAndTimeForm) {
    const StampCase& c = GetParam();
    EXPECT_EQ(PrintedAtText(NewYearsEve, c.locale, c.timeZone), c.text);
}

// The two German cases print the same instant: 19:45 in UTC is 20:45 in Berlin, which is one hour
// ahead in winter. The English text has a narrow no-break space, U+202F, before PM, so an ordinary
// blank there would not match.
INSTANTIATE_TEST_SUITE_P(
    Locales, PrintedAt,
    testing::Values(StampCase{"english", "en_US", "UTC", "Dec 31, 2026, 7:45\u202fPM"},
                    StampCase{"german", "de_DE", "UTC", "31.12.2026, 19:45"},
                    StampCase{"germanInBerlin", "de_DE", "Europe/Berlin", "31.12.2026, 20:45"},
                    StampCase{"japanese", "ja_JP", "UTC", "2026/12/31 19:45"}),
    [](const testing::TestParamInfo<StampCase>& info) { return info.param.label; });

struct PageCase {
    const char* label;
    const char* locale;
    std::size_t page;
    std::size_t count;
    const char* text;
};

class PageOf : public testing::TestWithParam<PageCase> {};

TEST_P(PageOf, SaysWhichPageOfHowManyInTheLocalesLanguage) {
    const PageCase& c = GetParam();
    EXPECT_EQ(PageOfText(c.page, c.count, c.locale), c.text);
}

// The cases fix three things: the wording follows the language, the numbers follow the locale's
// digits and grouping, as 1234 becomes "1,234", and a language that is not known falls back to
// English.
INSTANTIATE_TEST_SUITE_P(
    Locales, PageOf,
    testing::Values(
        PageCase{"english", "en_US", 1, 2, "page 1 of 2"},
        PageCase{"german", "de_DE", 3, 12, "Seite 3 von 12"},
        PageCase{"french", "fr_FR", 2, 2, "page 2 sur 2"},
        PageCase{"simplifiedChinese", "zh_CN", 1, 2, "\u7b2c 1 \u9875\uff0c\u5171 2 \u9875"},
        PageCase{"traditionalChinese", "zh_TW", 1, 2, "\u7b2c 1 \u9801\uff0c\u5171 2 \u9801"},
        // Arabic with the locale's own digits.
        PageCase{"arabic", "ar_EG", 1, 2, "\u0635\u0641\u062d\u0629 \u0661 \u0645\u0646 \u0662"},
        PageCase{"unknownLanguage", "xx_YY", 1, 2, "page 1 of 2"},
        PageCase{"manyPages", "en_US", 1234, 12345, "page 1,234 of 12,345"}),
    [](const testing::TestParamInfo<PageCase>& info) { return info.param.label; });

// A printout long enough for two A4 pages.
Printout TwoPages() {
    Printout printout;
    printout.title = "P1(Base) - Design Pressure Specifications";
    printout.columns = {PrintColumn{1}, PrintColumn{1}};
    printout.rows.push_back({PrintCell{"Range", PrintBlack, PrintWhite, true},
                             PrintCell{"Value", PrintBlack, PrintWhite, true}});
    // Sixty rows and the header are too many for one page but must stay within two. The tests
    // expect exactly two pages, so a change in row height or paper size may need another count
    // here.
    for (int r = 1; r <= 60; ++r) {
        printout.rows.push_back({PrintCell{"Range " + std::to_string(r)}, PrintCell{"42.5"}});
    }
    return printout;
}

std::string PageText(const std::string& path, int page) {
    const std::string number = std::to_string(page);
    // The same number as first and last page limits the text to that page, so a footer found in it
    // cannot come from another one.
    const ProgramResult result =
        RunProgram("pdftotext", {"-enc", "UTF-8", "-f", number, "-l", number, path, "-"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    return result.out;
}

// A time as pdftotext gives it back: the narrow no-break space of "7:45 PM" as a blank.
std::string AsExtracted(std::string text) {
    const std::string narrowSpace = "\u202f";
    for (std::size_t at = text.find(narrowSpace); at != std::string::npos;
         at = text.find(narrowSpace)) {
        // Each pass swaps the three bytes of the character for one blank, so the search from the
        // start runs out of matches and ends.
        text.replace(at, narrowSpace.size(), " ");
    }
    return text;
}

// Runs the report service around each test with a scratch folder as its target. The folder is set
// before the service starts and cleared only after it has ended. The locale goes back to en_US
// because it is a setting outside the fixture that later tests would otherwise inherit.
class PrintedFooter : public testing::Test {
protected:
    void SetUp() override {
        GRSetPrintFolder(folder.path().c_str());
        GRInit();
    }
    void TearDown() override {
        GRTerminate();
        GRSetPrintFolder(nullptr);
        KvInterUtil_SetLocale("en_US", nullptr);
    }

    // As a member it outlives TearDown, so the folder still exists while the service shuts down.
    ScratchFolder folder;
    RecordingReportWindowSystem screen;
};

TEST_F(PrintedFooter, EveryPageCarriesTheTimeOfPrintingAndItsNumber) {
    ASSERT_TRUE(KvInterUtil_SetLocale("en_US", nullptr));
    WindowSystemInUse inUse(screen);
    // The print falls between the two readings. If they are 19:45:59 and 19:46:00, the footer may
    // show either minute, so both texts are accepted below.
    const auto before = std::chrono::system_clock::now();
    ASSERT_EQ(GRPrintPrintout(TwoPages()), 1);
    const auto after = std::chrono::system_clock::now();
    const std::string path = GRLastPrintoutPath();
    // Fatal, because the loop reads pages 1 and 2 and expects "of 2" on each.
    ASSERT_EQ(PdfPageCount(path), 2);

    for (int page = 1; page <= 2; ++page) {
        SCOPED_TRACE("page " + std::to_string(page));
        const std::string text = PageText(path, page);
        EXPECT_NE(text.find("page " + std::to_string(page) + " of 2"), std::string::npos) << text;
        // The minute of printing, whichever side of a minute's turn the print fell.
        const bool stamped =
            text.find(AsExtracted(PrintedAtText(before, "en_US"))) != std::string::npos ||
            text.find(AsExtracted(PrintedAtText(after, "en_US"))) != std::string::npos;
        EXPECT_TRUE(stamped) << text;
    }
}

TEST_F(PrintedFooter, FollowsTheUsersLocale) {
    // Set before printing, as the print call takes no locale of its own.
    ASSERT_TRUE(KvInterUtil_SetLocale("de_DE", nullptr));
    WindowSystemInUse inUse(screen);
    ASSERT_EQ(GRPrintPrintout(TwoPages()), 1);
    const std::string path = GRLastPrintoutPath();
    // Both pages are checked, as the number has to change from page to page while the total stays
    // at 2.
    EXPECT_NE(PageText(path, 1).find("Seite 1 von 2"), std::string::npos);
    EXPECT_NE(PageText(path, 2).find("Seite 2 von 2"), std::string::npos);
}

} // namespace
