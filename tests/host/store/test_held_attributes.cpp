// SPDX-License-Identifier: MIT
// What a chain holds, as the object library keeps it: every value of every object found by
// name, the nearest object's first, whatever the number of names and however alike they are.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/store/kv_store_held.h"

namespace {

using kvstore::HeldAttributes;
using kvstore::HeldValue;

// Names as alike as the criteria's: one length, told apart by their last characters and
// by a word in the middle; more of them than the search keeps apart at once.
std::string NameOf(int n) {
    return std::string(n % 2 == 0 ? "Design Lower Limit " : "Design Upper Limit ") +
           static_cast<char>('A' + n / 10) + static_cast<char>('0' + n % 10);
}

constexpr int NameCount = 200;

// Depth 0 holds the even names, depth 1 every name, depth 2 every third; each value's text
// tells where it was held.
HeldAttributes MakeChain() {
    HeldAttributes held;
    for (std::size_t depth = 0; depth < 3; ++depth) {
        for (int n = 0; n < NameCount; ++n) {
            const bool holds = depth == 0 ? n % 2 == 0 : depth == 1 || n % 3 == 0;
            if (holds) {
                const std::string text = NameOf(n) + " at " + std::to_string(depth);
                held.Add(depth, NameOf(n), false, 0.0, "", text);
            }
        }
    }
    held.Add(2, "", true, 7.5, "PSIA", "");
    return held;
}

TEST(HeldAttributes, TheNearestObjectsValueOfEachNameIsFound) {
    const HeldAttributes held = MakeChain();
    for (int n = 0; n < NameCount; ++n) {
        SCOPED_TRACE(NameOf(n));
        HeldValue value;
        std::size_t depth = 9;
        ASSERT_TRUE(held.Nearest(NameOf(n), 0, &value, &depth));
        const std::size_t nearest = n % 2 == 0 ? 0 : 1;
        EXPECT_EQ(depth, nearest);
        EXPECT_EQ(value.text, NameOf(n) + " at " + std::to_string(nearest));
        EXPECT_EQ(held.Own(NameOf(n), &value), n % 2 == 0);

        // Above the object itself: its ancestors' values only.
        ASSERT_TRUE(held.Nearest(NameOf(n), 1, &value, &depth));
        EXPECT_EQ(depth, 1u);
        EXPECT_EQ(held.Nearest(NameOf(n), 2, &value, &depth), n % 3 == 0);
    }
}

TEST(HeldAttributes, NamesNotHeldAndTheEmptyNameAreTold) {
    const HeldAttributes held = MakeChain();
    HeldValue value;
    std::size_t depth = 0;
    EXPECT_FALSE(held.Nearest(NameOf(NameCount), 0, &value, &depth));
    EXPECT_FALSE(held.Nearest("Design Lower Limit", 0, &value, &depth));
    EXPECT_FALSE(held.Own("", &value));
    ASSERT_TRUE(held.Nearest("", 0, &value, &depth));
    EXPECT_EQ(depth, 2u);
    EXPECT_TRUE(value.isNumber);
    EXPECT_EQ(value.number, 7.5);
    EXPECT_EQ(value.units, "PSIA");
}

TEST(HeldAttributes, ClearingForgetsEveryValue) {
    HeldAttributes held = MakeChain();
    held.Clear();
    HeldValue value;
    std::size_t depth = 0;
    EXPECT_FALSE(held.Nearest(NameOf(0), 0, &value, &depth));
    held.Add(0, NameOf(1), false, 0.0, "", "again");
    ASSERT_TRUE(held.Nearest(NameOf(1), 0, &value, &depth));
    EXPECT_EQ(value.text, "again");
    EXPECT_FALSE(held.Nearest(NameOf(0), 0, &value, &depth));
}

} // namespace
