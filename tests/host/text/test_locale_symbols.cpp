// SPDX-License-Identifier: MIT
// The number symbols of a locale as the number text reads them from ICU's locale data
// must be those that ICU's own decimal format of the locale's Latin digits uses, for
// every locale ICU has data for: the decimal and group symbols, whether digits are
// grouped, and the sizes of the groups.
#include <gtest/gtest.h>
#include <unicode/decimfmt.h>
#include <unicode/locid.h>
#include <unicode/numfmt.h>
#include <unicode/uloc.h>

#include <memory>
#include <string>

#include "host/text/kv_inter_util_locale.h"

namespace {

std::string Utf8(const icu::UnicodeString& text) {
    std::string utf8;
    text.toUTF8String(utf8);
    return utf8;
}

// What ICU's decimal format of the locale (Latin digits) says.
struct FormatSymbols {
    std::string decimal;
    std::string group;
    bool grouped = false;
    int primary = 0;
    int secondary = 0;
};

FormatSymbols OfIcuFormat(const char* name) {
    icu::Locale locale(name);
    UErrorCode status = U_ZERO_ERROR;
    locale.setKeywordValue("numbers", "latn", status);
    std::unique_ptr<icu::NumberFormat> format(
        icu::NumberFormat::createInstance(locale, UNUM_DECIMAL, status));
    const auto* decimal = dynamic_cast<const icu::DecimalFormat*>(format.get());
    if (U_FAILURE(status) || decimal == nullptr) {
        ADD_FAILURE() << name << ": ICU makes no decimal format: " << u_errorName(status);
        return {};
    }
    const icu::DecimalFormatSymbols& symbols = *decimal->getDecimalFormatSymbols();
    FormatSymbols of;
    of.decimal = Utf8(symbols.getConstSymbol(icu::DecimalFormatSymbols::kDecimalSeparatorSymbol));
    of.group = Utf8(symbols.getConstSymbol(icu::DecimalFormatSymbols::kGroupingSeparatorSymbol));
    of.primary = decimal->getGroupingSize();
    const int secondary = decimal->getSecondaryGroupingSize();
    of.secondary = secondary > 0 ? secondary : of.primary;
    of.grouped =
        decimal->isGroupingUsed() && of.primary > 0 && !of.group.empty() && of.group != of.decimal;
    return of;
}

TEST(LocaleNumberSymbols, AreThoseOfIcusDecimalFormatForEveryLocale) {
    const int32_t count = uloc_countAvailable();
    ASSERT_GT(count, 100);
    for (int32_t index = 0; index < count; ++index) {
        const char* name = uloc_getAvailable(index);
        std::string error;
        const std::optional<LocaleNumberSymbols> read = LoadLocaleNumberSymbols(name, &error);
        ASSERT_TRUE(read.has_value()) << name << ": " << error;
        const FormatSymbols expected = OfIcuFormat(name);
        EXPECT_EQ(read->decimalSymbol, expected.decimal) << name;
        EXPECT_EQ(read->groupSymbol, expected.group) << name;
        EXPECT_EQ(read->groupingUsed, expected.grouped) << name;
        if (expected.grouped) {
            EXPECT_EQ(read->primaryGroupSize, expected.primary) << name;
            EXPECT_EQ(read->secondaryGroupSize, expected.secondary) << name;
        }
    }
}

} // namespace
