// SPDX-License-Identifier: MIT
// Stored number texts: the store reads a text as a number exactly when the host's number
// reading (and the grid kit's) does, with the same value; a blank text or one with a zero
// byte inside is none.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "host/store/kv_store_text.h"
#include "host/text/util32.h"
#include "platform/gridkit/gx_number_text.h"
#include "support/case_name.h"

namespace {

class StoredNumberText : public testing::TestWithParam<const char*> {};

TEST_P(StoredNumberText, ReadsAsTheHostReadsIt) {
    const char* text = GetParam();
    double hostValue = 0.0;
    const bool hostReads = convert_to_double(text, &hostValue) == 0;
    const std::optional<double> stored = KvStore_ReadNumberText(text);
    ASSERT_EQ(stored.has_value(), hostReads) << '"' << text << '"';
    double gridValue = 0.0;
    EXPECT_EQ(GxReadUSNumber(text, &gridValue), hostReads) << '"' << text << '"';
    if (stored) {
        EXPECT_EQ(*stored, hostValue) << '"' << text << '"';
        EXPECT_EQ(gridValue, hostValue) << '"' << text << '"';
        EXPECT_EQ(KvStore_ReadNumberText(KvStore_ShortestNumberText(*stored)), stored);
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, StoredNumberText,
                         testing::Values("15", "29.696", " -1.5\t", "+2", ".5", "5.", "1e3",
                                         "-2.5E+2", "007", "1e999", "1e-400", "1,5", "1.2.3", "e5",
                                         "1e", "+-1", "--1", "0x10", "inf", "nan", "1 2", "abc",
                                         "-", "."),
                         CaseNameOfValue());

TEST(StoredNumberText, BlankOrWithAZeroByteIsNoNumber) {
    EXPECT_EQ(KvStore_ReadNumberText(""), std::nullopt);
    EXPECT_EQ(KvStore_ReadNumberText(" \t "), std::nullopt);
    EXPECT_EQ(KvStore_ReadNumberText(std::string_view("1\0"
                                                      "5",
                                                      3)),
              std::nullopt);
}

} // namespace
