// SPDX-License-Identifier: MIT
// Grid kit styles: properties set or not, composition of a cell's own style over base
// styles, user attributes as texts, the text of a number value, and the styles map.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "platform/gridkit/gx_style.h"
#include "platform/gridkit/gx_styles_map.h"
#include "support/case_name.h"

namespace {

// The style is const, so these reads cannot set anything. GetEnabled gives TRUE while
// GetIncludeEnabled gives FALSE: a default that is read is not the same as a property that was
// set, and composition relies on that difference.
TEST(GxStyle, AFreshStyleSetsNothingAndReadsDefaults) {
    const CGXStyle style;
    EXPECT_TRUE(style.IsEmpty());
    EXPECT_FALSE(style.GetIncludeValue());
    EXPECT_FALSE(style.GetIncludeEnabled());
    EXPECT_TRUE(style.GetEnabled());
    EXPECT_FALSE(style.GetReadOnly());
    EXPECT_EQ(style.GetValue(), "");
    EXPECT_EQ(style.GetControl(), 0);
    EXPECT_EQ(style.GetUserAttribute(138), "");
}

// One property of each of four kinds is set first, so IsEmpty would still give FALSE if Free
// missed one of them.
TEST(GxStyle, FreeUnsetsEveryProperty) {
    CGXStyle style;
    style.SetValue("x").SetEnabled(FALSE).SetTextColor(RGB(1, 2, 3)).SetUserAttribute(2, 1);
    style.Free();
    EXPECT_TRUE(style.IsEmpty());
}

TEST(GxStyle, ComposeOverTakesOnlyWhatTheUpperStyleSets) {
    CGXStyle base;
    base.SetValue("base")
        .SetControl(52512)
        .SetTextColor(RGB(0, 0, 0))
        .SetInterior(RGB(255, 255, 255))
        .SetUserAttribute(2, 1)
        .SetUserAttribute(51014, "0.000000");
    // The upper style sets three things: one that the base also sets (text colour), one that the
    // base leaves unset (enabled) and a user attribute id that the base lacks.
    CGXStyle own;
    own.SetTextColor(RGB(192, 192, 192)).SetEnabled(FALSE).SetUserAttribute(138, "2003");

    // ComposeOver changes the object it is called on, and its argument wins. The colour goes from
    // 0, 0, 0 to 192, 192, 192, attribute 138 is added, and 2 and 51014 stay because the upper
    // style does not set them.
    base.ComposeOver(own);
    EXPECT_EQ(base.GetValue(), "base");
    EXPECT_EQ(base.GetControl(), 52512);
    EXPECT_EQ(base.GetTextColor(), RGB(192, 192, 192));
    EXPECT_EQ(base.GetInterior().GetColor(), RGB(255, 255, 255));
    EXPECT_FALSE(base.GetEnabled());
    EXPECT_EQ(base.GetUserAttribute(2), "1");
    EXPECT_EQ(base.GetUserAttribute(51014), "0.000000");
    EXPECT_EQ(base.GetUserAttribute(138), "2003");
}

// Composition goes by whether a property is set, not by whether its text is empty. A test for
// empty text would let "base" show through here.
TEST(GxStyle, AnEmptyValueSetOnACellHidesTheBaseValue) {
    CGXStyle base;
    base.SetValue("base");
    CGXStyle own;
    own.SetValue("");
    base.ComposeOver(own);
    EXPECT_EQ(base.GetValue(), "");
}

// The upper font sets bold alone, and sets it to FALSE. Taking the font as one property would lose
// the face name and size; skipping FALSE as if it were unset would leave the bold on.
TEST(GxStyle, FontsComposePropertyByProperty) {
    CGXStyle base;
    base.SetFont(CGXFont().SetFaceName("Courier New").SetSize(-11.0).SetBold(TRUE));
    CGXStyle own;
    own.SetFont(CGXFont().SetBold(FALSE));
    base.ComposeOver(own);
    EXPECT_EQ(base.GetFont().GetFaceName(), "Courier New");
    EXPECT_EQ(base.GetFont().GetSize(), -11.0);
    EXPECT_FALSE(base.GetFont().GetBold());
}

// Unlike ComposeOver, SetFont does not merge: the face name and bold of the first font are unset
// afterwards, not just changed.
TEST(GxStyle, SetFontReplacesTheWholeFontOfTheStyle) {
    CGXStyle style;
    style.SetFont(CGXFont().SetFaceName("Arial").SetBold(TRUE));
    style.SetFont(CGXFont().SetSize(-11.0), 0);
    EXPECT_FALSE(style.GetFont().GetIncludeFaceName());
    EXPECT_FALSE(style.GetFont().GetIncludeBold());
    EXPECT_EQ(style.GetFont().GetSize(), -11.0);
}

// IsEmpty must hold again once the last attribute goes, so a removed attribute may not remain as
// an entry with an empty text.
TEST(GxStyle, RemovingAUserAttributeUnsetsIt) {
    CGXStyle style;
    style.SetUserAttribute(138, "2004").RemoveUserAttribute(138);
    EXPECT_FALSE(style.GetIncludeUserAttribute(138));
    EXPECT_TRUE(style.IsEmpty());
}

// ---- many user attributes ----

// A style with `count` user attributes, set in an order that is not the order of their ids.
CGXStyle StyleWithAttributes(int count, bool reversed) {
    CGXStyle style;
    for (int i = 0; i < count; ++i) {
        // For count 5 the order of n is 0, 2, 4, 1, 3, or 4, 3, 2, 1, 0 when reversed. The step of
        // 7 reaches every n once as long as count is not a multiple of 7; with count 7 every i
        // would give n = 0.
        const int n = reversed ? count - 1 - i : (i * 7) % count;
        // Ids run 100, 103, 106 and so on. The gaps leave ids such as 101 free for checking that a
        // neighbour of a set id reads as unset.
        style.SetUserAttribute(static_cast<WORD>(100 + n * 3), "text " + std::to_string(n));
    }
    return style;
}

class GxManyUserAttributes : public testing::TestWithParam<int> {};

// The parameter is the number of attributes. The steps build on each other: the change to
// attribute 100 is still expected during the removals at the end.
TEST_P(GxManyUserAttributes, ReadBackChangeAndGoEachByItsId) {
    const int count = GetParam();
    CGXStyle style = StyleWithAttributes(count, false);
    for (int n = 0; n < count; ++n) {
        EXPECT_EQ(style.GetUserAttribute(static_cast<WORD>(100 + n * 3)),
                  ("text " + std::to_string(n)).c_str());
        EXPECT_FALSE(style.GetIncludeUserAttribute(static_cast<WORD>(101 + n * 3)));
    }
    // The same attributes set in another order make an equal style; a copy is equal too,
    // and stays so when the original changes.
    EXPECT_EQ(style, StyleWithAttributes(count, true));
    const CGXStyle copy = style;
    EXPECT_EQ(copy, style);
    // Id 100 belongs to n = 0, so it exists for every count of at least 1. The copy must keep
    // "text 0", which shows that it shares no changeable storage with the original.
    style.SetUserAttribute(100, "changed");
    EXPECT_EQ(style.GetUserAttribute(100), "changed");
    EXPECT_EQ(copy.GetUserAttribute(100), "text 0");
    EXPECT_FALSE(copy == style);

    // Removing them one by one, from the middle out, leaves the others as they were.
    for (int n = count / 2, removed = 0; removed < count; ++removed, n = (n + 1) % count) {
        // For count 5 the removals go n = 2, 3, 4, 0, 1, so entries leave from the middle, the end
        // and the front.
        style.RemoveUserAttribute(static_cast<WORD>(100 + n * 3));
        EXPECT_FALSE(style.GetIncludeUserAttribute(static_cast<WORD>(100 + n * 3)));
        const int next = (n + 1) % count;
        // After each removal the next one in line must still be there. After the last removal
        // nothing is left, and next would name an attribute already gone.
        if (removed + 1 < count) {
            // Attribute 100 was changed above, so n = 0 reads "changed" and not "text 0".
            EXPECT_EQ(style.GetUserAttribute(static_cast<WORD>(100 + next * 3)),
                      next == 0 ? "changed" : ("text " + std::to_string(next)).c_str());
        }
    }
    EXPECT_TRUE(style.IsEmpty());
}

// The base holds 99, just below the ids of the upper style, and 100, which both set. The first
// must survive and the second must be replaced. With count 1 the last check looks at id 100 again.
TEST_P(GxManyUserAttributes, ComposeOverOthersIdById) {
    const int count = GetParam();
    CGXStyle base;
    base.SetUserAttribute(100, "base").SetUserAttribute(99, "only the base");
    base.ComposeOver(StyleWithAttributes(count, false));
    EXPECT_EQ(base.GetUserAttribute(99), "only the base");
    EXPECT_EQ(base.GetUserAttribute(100), "text 0");
    EXPECT_EQ(base.GetUserAttribute(static_cast<WORD>(100 + (count - 1) * 3)),
              ("text " + std::to_string(count - 1)).c_str());
}

// Texts of every length, around the longest a style keeps inside itself, among short ones:
// each reads back whole, copies stay equal and independent, and shortening a long text or
// removing it leaves the others.
TEST(GxManyUserAttributes, TextsOfAnyLengthReadBackWhole) {
    for (const std::size_t length : {0, 1, 28, 29, 30, 31, 200}) {
        SCOPED_TRACE(testing::Message() << "length " << length);
        const std::string text(length, 'x');
        CGXStyle style;
        // Attribute 138 lies between 2 and 51014 by id, so damage done by a long text to an entry
        // on either side would show in the checks below.
        style.SetUserAttribute(2, "1").SetUserAttribute(138, text.c_str());
        style.SetUserAttribute(51014, "0.000000");
        EXPECT_EQ(style.GetUserAttribute(138).str(), text);
        // This matters for length 0: an attribute set to an empty text still counts as set.
        EXPECT_TRUE(style.GetIncludeUserAttribute(138));
        const CGXStyle copy = style;
        EXPECT_EQ(copy, style);
        // The four-letter text replaces one of up to 200 letters in the original alone; the copy
        // must still hold the long one.
        style.SetUserAttribute(138, "2005");
        EXPECT_EQ(style.GetUserAttribute(138), "2005");
        EXPECT_EQ(copy.GetUserAttribute(138).str(), text);
        EXPECT_EQ(style.GetUserAttribute(2), "1");
        EXPECT_EQ(style.GetUserAttribute(51014), "0.000000");
        style.RemoveUserAttribute(138).RemoveUserAttribute(2).RemoveUserAttribute(51014);
        EXPECT_TRUE(style.IsEmpty());
    }
}

TEST(GxManyUserAttributes, AStyleComposedOverItselfStaysAsItWas) {
    CGXStyle style = StyleWithAttributes(3, false);
    // Forty letters exceed the lengths around 30 tried above, so composing a style over itself
    // also meets a long text.
    style.SetUserAttribute(7, std::string(40, 'y').c_str());
    const CGXStyle before = style;
    // Source and target are the same object, so ComposeOver must not lose an entry by overwriting
    // it before it is read.
    style.ComposeOver(style);
    EXPECT_EQ(style, before);
}

// Around the number a style keeps without allocating.
INSTANTIATE_TEST_SUITE_P(Counts, GxManyUserAttributes, testing::Values(1, 3, 4, 5, 9),
                         CaseNameOfValue());

// ---- numbers as texts ----

struct NumberTextCase {
    double number;
    const char* text;
};

class GxNumberValue : public testing::TestWithParam<NumberTextCase> {};

// The value and the user attribute take a double through separate calls and must give the same
// text. The last check converts the text back and compares exactly, so no digits that matter may
// be dropped.
TEST_P(GxNumberValue, IsTheShortestTextThatReadsBack) {
    CGXStyle style;
    style.SetValue(GetParam().number);
    EXPECT_EQ(style.GetValue(), GetParam().text);
    style.SetUserAttribute(51014, GetParam().number);
    EXPECT_EQ(style.GetUserAttribute(51014), GetParam().text);
    EXPECT_EQ(std::stod(style.GetValue().str()), GetParam().number);
}

// 123456789 has more than the six digits that default stream formatting keeps, and 0.1 would show
// as 0.10000000000000001 if 17 digits were always written. 1e300 shows the exponent form.
INSTANTIATE_TEST_SUITE_P(Numbers, GxNumberValue,
                         testing::Values(NumberTextCase{0.0, "0"}, NumberTextCase{1.0, "1"},
                                         NumberTextCase{2.5, "2.5"}, NumberTextCase{0.1, "0.1"},
                                         NumberTextCase{-459.67, "-459.67"},
                                         NumberTextCase{-273.15, "-273.15"},
                                         NumberTextCase{1e300, "1e+300"},
                                         NumberTextCase{123456789.0, "123456789"}),
                         [](const auto& info) {
                             const auto& c = info.param;
                             return CaseName(c.number);
                         });

TEST(GxNumberValue, AnIntegerUserAttributeReadsAsItsDecimalText) {
    CGXStyle style;
    style.SetUserAttribute(2, 1).SetUserAttribute(3, -42);
    EXPECT_EQ(style.GetUserAttribute(2), "1");
    EXPECT_EQ(style.GetUserAttribute(3), "-42");
}

// ---- the styles map ----

TEST(GxStylesMap, RegisteredStylesGetIdsInOrderAndKeepTheirResource) {
    CGXStylesMap map;
    CGXStyle spin;
    spin.SetControl(52519);
    // The first argument comes back from GetStyleResourceId and the last from IsSystemStyle; the
    // returned id is the key for each lookup.
    const WORD first = map.RegisterStyle(1, spin, FALSE);
    const WORD second = map.RegisterStyle(7, CGXStyle(), TRUE);
    // No registered style gets id 0.
    EXPECT_NE(first, 0);
    EXPECT_NE(first, second);
    ASSERT_NE(map.LookupStyle(first), nullptr);
    EXPECT_EQ(map.LookupStyle(first)->GetControl(), 52519);
    EXPECT_EQ(map.GetStyleResourceId(first), 1u);
    EXPECT_EQ(map.GetStyleResourceId(second), 7u);
    EXPECT_FALSE(map.IsSystemStyle(first));
    EXPECT_TRUE(map.IsSystemStyle(second));
    // An id that was not registered gives a null style and resource id 0, so callers must check
    // the pointer before using it.
    EXPECT_EQ(map.LookupStyle(999), nullptr);
    EXPECT_EQ(map.GetStyleResourceId(999), 0u);
}

TEST(GxStylesMap, TheRegisteredStyleIsACopy) {
    CGXStylesMap map;
    CGXStyle style;
    style.SetValue("before");
    const WORD id = map.RegisterStyle(1, style, FALSE);
    // Changing the caller's style after registering it must not reach the map.
    style.SetValue("after");
    EXPECT_EQ(map.LookupStyle(id)->GetValue(), "before");
}

TEST(GxStylesMap, UserAttributesAreKeptInTheOrderAnnounced) {
    CGXStylesMap map;
    CGXStyle style;
    style.SetUserAttribute(2, 1);
    map.AddUserAttribute(51014, &style);
    map.AddUserAttribute(51015, &style);
    // Announcing an attribute without a style is allowed: its lookup gives an empty style, not
    // null.
    map.AddUserAttribute(2, nullptr);
    // Announcing 51014 again neither adds a second entry nor moves the first one: the list stays
    // 51014, 51015, 2.
    map.AddUserAttribute(51014, &style);
    EXPECT_EQ(map.UserAttributeIds(), (std::vector<WORD>{51014, 51015, 2}));
    EXPECT_TRUE(map.IsUserAttribute(51015));
    EXPECT_FALSE(map.IsUserAttribute(138));
    ASSERT_NE(map.LookupUserAttribute(51014), nullptr);
    EXPECT_EQ(map.LookupUserAttribute(51014)->GetUserAttribute(2), "1");
    ASSERT_NE(map.LookupUserAttribute(2), nullptr);
    EXPECT_TRUE(map.LookupUserAttribute(2)->IsEmpty());
}

} // namespace
