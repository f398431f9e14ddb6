// SPDX-License-Identifier: MIT
// Printout texts made drawable: invalid UTF-8, controls and line ends.
#include <gtest/gtest.h>

#include <string>

#include "host/report/pdf_printable_text.h"

namespace {

// Runs PrintableText over short byte strings and compares the results byte for byte. Valid UTF-8
// and line breaks pass unchanged, the two control characters tried become blanks, and each byte of
// an invalid sequence becomes one replacement character, U+FFFD, written EF BF BD.
struct PrintableCase {
    const char* name;
    std::string text;
    std::string printable;
};

class PrintableTextCases : public testing::TestWithParam<PrintableCase> {};

TEST_P(PrintableTextCases, GivesValidDrawableUtf8) {
    EXPECT_EQ(PrintableText(GetParam().text), GetParam().printable);
}

// Some literals are split in two because a hex escape takes in all hex digits after it: "\x01b"
// would be read as one escape. The replacements follow the bytes, not the character meant: the
// three bytes of the surrogate give three, and the four bytes beyond U+10FFFF give four.
INSTANTIATE_TEST_SUITE_P(
    Texts, PrintableTextCases,
    testing::Values(PrintableCase{"PlainText", "Range 1", "Range 1"},
                    PrintableCase{"Letters", "Grüße 圧力", "Grüße 圧力"},
                    PrintableCase{"ControlCharacterBecomesBlank",
                                  "a\x01"
                                  "b\x7F",
                                  "a b "},
                    PrintableCase{"LineBreakStays", "a\nb", "a\nb"},
                    PrintableCase{"StrayByte",
                                  "a\xFF"
                                  "b",
                                  "a\xEF\xBF\xBD"
                                  "b"},
                    PrintableCase{"CutSequence", "ab\xC3", "ab\xEF\xBF\xBD"},
                    PrintableCase{"OverlongSlash", "\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},
                    PrintableCase{"Surrogate", "\xED\xA0\x80",
                                  "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
                    PrintableCase{"BeyondUnicode", "\xF4\x90\x80\x80",
                                  "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
                    PrintableCase{"FourByteLetterStays", "\xF0\x9D\x90\x80", "\xF0\x9D\x90\x80"}),
    [](const testing::TestParamInfo<PrintableCase>& info) { return std::string(info.param.name); });

} // namespace
