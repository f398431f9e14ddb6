// SPDX-License-Identifier: MIT
// The access-key marks of a control's text: the text every screen shows, and the key the
// mark names.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/framework/afx_access_key.h"

namespace {

// Checks AfxAccessKeyText against a table of labels: a row holds the input text, the text to show
// and the key to report, and one parameterised test compares both results. An empty key means that
// the text marks none.
struct AccessKeyCase {
    const char* name;
    // GoogleTest finds this friend by argument-dependent lookup and prints a failing row by its
    // name instead of dumping the object's bytes.
    friend void PrintTo(const AccessKeyCase& c, std::ostream* out) { *out << c.name; }
    std::string text;
    std::string shown;
    std::string key;
};

class AccessKeyTexts : public testing::TestWithParam<AccessKeyCase> {};

TEST_P(AccessKeyTexts, ShowTheTextWithoutItsMarksAndNameTheMarkedKey) {
    const CAccessKeyText read = AfxAccessKeyText(GetParam().text);
    EXPECT_EQ(read.shown, GetParam().shown);
    EXPECT_EQ(read.key, GetParam().key);
}

// Pairs are read from the left: in "&&&Fold" the first two ampersands give one shown "&" and the
// third marks F. The string literal is split after \x9C because the b of "bersicht" is a hex digit
// and would otherwise extend the escape.
INSTANTIATE_TEST_SUITE_P(
    Labels, AccessKeyTexts,
    testing::Values(AccessKeyCase{"Plain", "Cancel", "Cancel", ""},
                    AccessKeyCase{"Empty", "", "", ""},
                    AccessKeyCase{"FirstCharacter", "&Print", "Print", "P"},
                    AccessKeyCase{"InsideTheWord", "Re&set", "Reset", "s"},
                    AccessKeyCase{"DoubledIsOneAmpersand", "A&&B", "A&B", ""},
                    AccessKeyCase{"OnlyADoubledMark", "&&", "&", ""},
                    AccessKeyCase{"TrailingMarkIsShown", "End&", "End&", ""},
                    AccessKeyCase{"LoneMarkIsShown", "&", "&", ""},
                    AccessKeyCase{"AmpersandThenKey", "&&&Fold", "&Fold", "F"},
                    AccessKeyCase{"FirstOfTwoMarksNamesTheKey", "&Add &Range", "Add Range", "A"},
                    AccessKeyCase{"KeyAfterADoubledMark", "Salt && &Pepper", "Salt & Pepper", "P"},
                    AccessKeyCase{"KeyOfTwoBytes",
                                  "&\xC3\x9C"
                                  "bersicht",
                                  "\xC3\x9C"
                                  "bersicht",
                                  "\xC3\x9C"},
                    AccessKeyCase{"KeyOfThreeBytes", "Preis in &\xE2\x82\xAC",
                                  "Preis in \xE2\x82\xAC", "\xE2\x82\xAC"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
