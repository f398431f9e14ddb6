// SPDX-License-Identifier: MIT
// The one UTF-8 decoder: well-formed characters of each length, and every kind of
// ill-formed byte read as U+FFFD one byte long, so that each byte counts on its own.
#include <gtest/gtest.h>

#include <string>

#include "base/utf8.h"

namespace {

// Each row gives DecodeUtf8At some bytes, and the parameterized test compares the code point,
// length and flag it returns at position 0. Well-formed rows are also encoded again, so that
// decoder and encoder are held to the same bytes. The plain test at the end decodes whole strings,
// where the one-byte length of an ill-formed read decides where the next read starts.
struct DecodeCase {
    const char* name;
    std::string bytes;
    char32_t codePoint;
    std::size_t length;
    bool wellFormed;
};

class Utf8Decoding : public testing::TestWithParam<DecodeCase> {};

TEST_P(Utf8Decoding, ReadsTheFirstCharacter) {
    const DecodeCase& c = GetParam();
    const Utf8Character character = DecodeUtf8At(c.bytes, 0);
    EXPECT_EQ(character.codePoint, c.codePoint);
    EXPECT_EQ(character.length, c.length);
    EXPECT_EQ(character.wellFormed, c.wellFormed);
    // An ill-formed row cannot come back: \x80 reads as U+FFFD, which encodes to the three bytes
    // EF BF BD.
    if (c.wellFormed) {
        EXPECT_EQ(EncodeUtf8(character.codePoint), c.bytes.substr(0, c.length));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Characters, Utf8Decoding,
    testing::Values(DecodeCase{"Ascii", "A", U'A', 1, true},
                    DecodeCase{"TwoBytes", "\xC3\xA9", U'\u00E9', 2, true},
                    DecodeCase{"ThreeBytes", "\xE2\x82\xAC", U'\u20AC', 3, true},
                    DecodeCase{"FourBytes", "\xF0\x9F\x98\x80", U'\U0001F600', 4, true},
                    DecodeCase{"LoneContinuation", "\x80", 0xFFFD, 1, false},
                    DecodeCase{"OverlongTwo", "\xC0\x80", 0xFFFD, 1, false},
                    DecodeCase{"OverlongThree", "\xE0\x80\x80", 0xFFFD, 1, false},
                    DecodeCase{"Surrogate", "\xED\xA0\x80", 0xFFFD, 1, false},
                    DecodeCase{"PastTheLast", "\xF4\x90\x80\x80", 0xFFFD, 1, false},
                    DecodeCase{"CutShort", "\xE2\x82", 0xFFFD, 1, false},
                    DecodeCase{"NoLead", "\xF5\x80\x80\x80", 0xFFFD, 1, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Utf8Decoding, EachByteOfAnIllFormedSequenceCountsOnItsOwn) {
    // The literal is split because a hex escape takes in every hex digit after it, so the A would
    // join \x82.
    EXPECT_EQ(DecodeUtf8("\xE2\x82"
                         "A\xC3\xA9"),
              (std::u32string{0xFFFD, 0xFFFD, U'A', 0xE9}));
    EXPECT_EQ(DecodeUtf8(""), std::u32string());
}

} // namespace
