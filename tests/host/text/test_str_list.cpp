// SPDX-License-Identifier: MIT
// CStrList: entries keep their order, texts and data words; a read outside the list gives
// the empty text and the data word 0 without touching memory outside it.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>

#include "host/text/str_list.h"
#include "support/case_name.h"

namespace {

class StrListTest : public testing::Test {
protected:
    void SetUp() override {
        list.AppendText("0.000000", 0);
        list.AppendText("15.000000", 2003);
        list.AppendText("", 2005);
    }
    CStrList list;
};

TEST_F(StrListTest, EntriesKeepAppendOrderTextAndData) {
    ASSERT_EQ(list.GetLength(), 3u);
    const struct {
        const char* text;
        std::uint64_t data;
    } expected[] = {{"0.000000", 0}, {"15.000000", 2003}, {"", 2005}};
    for (int i = 0; i < 3; ++i) {
        std::uint64_t data = 99;
        EXPECT_STREQ(list.GetTextAt(i, &data), expected[i].text) << i;
        EXPECT_EQ(data, expected[i].data) << i;
    }
}

TEST_F(StrListTest, KeepsItsOwnCopyOfEachText) {
    char buffer[] = "100.0";
    list.AppendText(buffer, 7);
    buffer[0] = '9';
    EXPECT_STREQ(list.GetTextAt(3, nullptr), "100.0");
}

TEST_F(StrListTest, NullTextIsStoredAsEmptyAndNullDataPointerIsAllowed) {
    list.AppendText(nullptr, 0xFFFFFFFFFFFFFFFFull);
    std::uint64_t data = 0;
    EXPECT_STREQ(list.GetTextAt(3, &data), "");
    EXPECT_EQ(data, 0xFFFFFFFFFFFFFFFFull);
    EXPECT_STREQ(list.GetTextAt(1, nullptr), "15.000000");
}

TEST_F(StrListTest, RemoveAllEmptiesTheList) {
    list.RemoveAll();
    EXPECT_EQ(list.GetLength(), 0u);
    list.AppendText("1", 1);
    std::uint64_t data = 0;
    EXPECT_STREQ(list.GetTextAt(0, &data), "1");
    EXPECT_EQ(data, 1u);
}

class StrListOutside : public StrListTest, public testing::WithParamInterface<int> {};

TEST_P(StrListOutside, GivesEmptyTextAndDataZero) {
    std::uint64_t data = 1234;
    char* text = list.GetTextAt(GetParam(), &data);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "");
    EXPECT_EQ(data, 0u);
    EXPECT_STREQ(list.GetTextAt(GetParam(), nullptr), "");
}

INSTANTIATE_TEST_SUITE_P(Indexes, StrListOutside, testing::Values(-1, 3, 4, INT_MAX, INT_MIN),
                         CaseNameOfValue());

TEST(StrListEmpty, ReadOutsideAnEmptyList) {
    CStrList list;
    std::uint64_t data = 5;
    EXPECT_STREQ(list.GetTextAt(0, &data), "");
    EXPECT_EQ(data, 0u);
    EXPECT_EQ(list.GetLength(), 0u);
}

// A caller that writes into the text handed out for a read outside the list spoils neither
// the list nor the next such read.
TEST_F(StrListTest, WritingIntoTheOutsideTextDoesNotCarryOver) {
    char* outside = list.GetTextAt(10, nullptr);
    outside[0] = 'x';
    EXPECT_STREQ(list.GetTextAt(11, nullptr), "");
    EXPECT_EQ(list.GetLength(), 3u);
}

} // namespace
