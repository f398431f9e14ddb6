// SPDX-License-Identifier: MIT
// Number localisation: the locale's symbols from ICU, choosing the locale (by name and from
// the environment), the five number-text functions in several locales, a cell's text put
// into US form in one reading, and the round trip from a "%f" text to the locale's form and
// back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <tuple>

#include "host/text/kv_inter_util.h"
#include "host/text/kv_inter_util_locale.h"
#include "host/text/util32.h"
#include "platform/framework/afx_string.h"
#include "support/case_name.h"

namespace {

// The narrow no-break space and the typographic apostrophe of fr_FR and de_CH in UTF-8.
constexpr const char* kNarrowNbsp = "\u202F";
// The deletion tests expect fr_FR to take this space, the narrow one and a plain blank as group
// symbols on input, while the grouping tests expect only the narrow one on output.
constexpr const char* kNbsp = "\u00A0";
constexpr const char* kApostrophe = "\u2019";

// Puts back the locale in force before the test, whatever the test chose.
class NumberLocaleTest : public testing::Test {
protected:
    // The number functions take no locale argument and read one that the whole process shares, so
    // it is saved before a test changes it. A derived SetUp must call this one first: with saved_
    // still empty, TearDown would ask for the locale "", which is refused.
    void SetUp() override { saved_ = KvInterUtil_GetLocale(); }
    void TearDown() override { ASSERT_TRUE(KvInterUtil_SetLocale(saved_.c_str(), nullptr)); }

    // The ASSERT leaves only this helper, not the test that called it. After a failed choice the
    // test therefore goes on in the old locale, and its later failures follow from the first one
    // reported.
    static void UseLocale(const char* name) {
        std::string error;
        ASSERT_TRUE(KvInterUtil_SetLocale(name, &error)) << name << ": " << error;
    }

private:
    std::string saved_;
};

// ---- symbols of each locale ----

struct SymbolCase {
    // The symbols are strings and not single characters because a symbol can take several bytes in
    // UTF-8: U+202F takes three and U+2019 takes three.
    const char* locale;
    std::string decimal;
    std::string group;
};

// The fixture base brings the saving and restoring of the locale, and the interface adds the
// parameter. TestWithParam would not do here, as it brings a second testing::Test base.
class LocaleSymbols : public NumberLocaleTest, public testing::WithParamInterface<SymbolCase> {};

TEST_P(LocaleSymbols, ComeFromIcu) {
    UseLocale(GetParam().locale);
    EXPECT_EQ(KvInterUtil_GetLocale(), GetParam().locale);
    EXPECT_EQ(KvInterUtil_DecimalSymbol(), GetParam().decimal);
    EXPECT_EQ(KvInterUtil_DigitGroupSymbol(), GetParam().group);
}

INSTANTIATE_TEST_SUITE_P(Locales, LocaleSymbols,
                         testing::Values(SymbolCase{"en_US", ".", ","},
                                         SymbolCase{"de_DE", ",", "."},
                                         SymbolCase{"fr_FR", ",", kNarrowNbsp},
                                         SymbolCase{"de_CH", ".", kApostrophe},
                                         SymbolCase{"en_IN", ".", ","}),
                         [](const auto& info) {
                             // googletest needs names that are unique within one instantiation and
                             // made of ASCII letters, digits and underscores, so a new row must
                             // differ in the fields handed to CaseName.
                             const auto& c = info.param;
                             return CaseName(c.locale);
                         });

// ---- choosing the locale by name ----

struct NameCase {
    // The name as a user or the environment writes it; inForce is what KvInterUtil_GetLocale must
    // report afterwards.
    const char* given;
    const char* inForce;
};

class LocaleNames : public NumberLocaleTest, public testing::WithParamInterface<NameCase> {};

TEST_P(LocaleNames, AreNormalisedBeforeTheyAreLookedUp) {
    UseLocale(GetParam().given);
    EXPECT_EQ(KvInterUtil_GetLocale(), GetParam().inForce);
}

// The codeset after "." and the modifier after "@" are dropped, a hyphen becomes an underscore and
// blanks at the ends go, so "de_DE.UTF-8@euro" ends as "de_DE". "C" and "POSIX" stand for en_US,
// also with a codeset. "en_ZZ" keeps its own name in force and is not shortened to "en".
INSTANTIATE_TEST_SUITE_P(
    Forms, LocaleNames,
    testing::Values(NameCase{"de_DE.UTF-8", "de_DE"}, NameCase{"fr_FR.utf8", "fr_FR"},
                    NameCase{"de_DE@euro", "de_DE"}, NameCase{"de_DE.UTF-8@euro", "de_DE"},
                    NameCase{"de-DE", "de_DE"}, NameCase{"C", "en_US"}, NameCase{"POSIX", "en_US"},
                    NameCase{"C.UTF-8", "en_US"}, NameCase{" de_CH ", "de_CH"},
                    // ICU has data for its parent "en" only.
                    NameCase{"en_ZZ", "en_ZZ"}),
    [](const auto& info) {
        const auto& c = info.param;
        return CaseName(c.given);
    });

class UnknownLocaleNames : public NumberLocaleTest,
                           public testing::WithParamInterface<const char*> {};

TEST_P(UnknownLocaleNames, AreRefusedWithAReasonAndChangeNothing) {
    // Starting from de_DE makes any change visible: a refused name that fell back to en_US would
    // alter both the reported name and the decimal symbol, which is "," here and "." there.
    UseLocale("de_DE");
    std::string error;
    EXPECT_FALSE(KvInterUtil_SetLocale(GetParam(), &error));
    EXPECT_FALSE(error.empty());
    // The reason is optional, so the same refusal must also work with no string to write it to.
    EXPECT_FALSE(KvInterUtil_SetLocale(GetParam(), nullptr));
    EXPECT_EQ(KvInterUtil_GetLocale(), "de_DE");
    EXPECT_EQ(KvInterUtil_DecimalSymbol(), ",");
}

// ".UTF-8" and "@euro" have nothing left once codeset and modifier are cut, so they are refused
// like "" and the blanks. "de DE" shows that blanks are dropped at the ends only. "de_DE/../fr_FR"
// must be refused as a whole and not read as the known name it begins with.
INSTANTIATE_TEST_SUITE_P(Names, UnknownLocaleNames,
                         testing::Values("xx_YY", "zz", "root", "garbage", "xx_YY.UTF-8", "", "   ",
                                         "../../etc/passwd", ".UTF-8", "@euro", "de DE",
                                         "de_DE/../fr_FR"),
                         CaseNameOfValue());

// Null must not be taken as a wish for the default locale; it is an error with a reason, like an
// unknown name.
TEST_F(NumberLocaleTest, NullNameIsRefused) {
    std::string error;
    EXPECT_FALSE(KvInterUtil_SetLocale(nullptr, &error));
    EXPECT_FALSE(error.empty());
}

// ---- the environment's locale ----

// Sets the three locale variables for one test and puts the old values back afterwards.
class EnvironmentGuard {
public:
    EnvironmentGuard() {
        for (int i = 0; i < 3; ++i) {
            const char* value = std::getenv(kNames[i]);
            // The value is copied because the pointer from getenv may no longer hold once setenv
            // or unsetenv runs. An unset variable is kept as nullopt, apart from one that is set
            // to the empty text.
            saved_[i] = value ? std::optional<std::string>(value) : std::nullopt;
        }
    }
    // Restoring in the destructor also covers a test that an ASSERT leaves early.
    ~EnvironmentGuard() {
        for (int i = 0; i < 3; ++i) {
            Set(kNames[i], saved_[i] ? saved_[i]->c_str() : nullptr);
        }
    }
    // A copy would put the same old values back a second time, possibly over what a later guard's
    // owner had set.
    EnvironmentGuard(const EnvironmentGuard&) = delete;
    EnvironmentGuard& operator=(const EnvironmentGuard&) = delete;

    // Null removes the variable, while "" sets it to the empty text; the cases below need both.
    // The last argument of setenv is what makes it overwrite a value already there.
    static void Set(const char* name, const char* value) {
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    // saved_ is indexed by the position in this array, so both must keep the same length as the
    // loops' bound of 3.
    static constexpr const char* kNames[3] = {"LC_ALL", "LC_NUMERIC", "LANG"};

private:
    std::optional<std::string> saved_[3];
};

// A null field leaves the variable unset and "" sets it to nothing. Both must be passed over in
// favour of the next variable.
struct EnvironmentCase {
    const char* lcAll;
    const char* lcNumeric;
    const char* lang;
    const char* expected;
};

class LocaleFromEnvironment : public testing::TestWithParam<EnvironmentCase> {};

TEST_P(LocaleFromEnvironment, FollowsLcAllThenLcNumericThenLang) {
    // The guard has to be built before the first Set, or it would save the test's own values as
    // the old ones.
    const EnvironmentGuard guard;
    EnvironmentGuard::Set("LC_ALL", GetParam().lcAll);
    EnvironmentGuard::Set("LC_NUMERIC", GetParam().lcNumeric);
    EnvironmentGuard::Set("LANG", GetParam().lang);
    EXPECT_EQ(KvInterUtil_LocaleFromEnvironment(), GetParam().expected);
}

// With LC_ALL "" and LC_NUMERIC "fr_FR" the search goes past the empty one and gives fr_FR. With
// LC_ALL "C" it stops there and gives en_US, although LANG names de_DE. An unknown name such as
// "xx_YY.UTF-8" gives en_US here, whereas KvInterUtil_SetLocale refuses it.
INSTANTIATE_TEST_SUITE_P(
    Variables, LocaleFromEnvironment,
    testing::Values(EnvironmentCase{nullptr, nullptr, nullptr, "en_US"},
                    EnvironmentCase{nullptr, nullptr, "de_DE.UTF-8", "de_DE"},
                    EnvironmentCase{nullptr, "fr_FR.UTF-8", "de_DE.UTF-8", "fr_FR"},
                    EnvironmentCase{"de_CH.UTF-8", "fr_FR.UTF-8", "de_DE.UTF-8", "de_CH"},
                    EnvironmentCase{"", "fr_FR", "de_DE", "fr_FR"},
                    EnvironmentCase{"", "", "en_IN", "en_IN"},
                    EnvironmentCase{nullptr, nullptr, "C.UTF-8", "en_US"},
                    EnvironmentCase{nullptr, nullptr, "POSIX", "en_US"},
                    EnvironmentCase{"C", nullptr, "de_DE.UTF-8", "en_US"},
                    EnvironmentCase{nullptr, nullptr, "de_DE@euro", "de_DE"},
                    EnvironmentCase{nullptr, nullptr, "xx_YY.UTF-8", "en_US"}),
    [](const auto& info) {
        const auto& c = info.param;
        return CaseName(c.lcAll, c.lcNumeric, c.lang);
    });

// The first use of the number functions, with no locale set, follows the environment. This
// runs in a fresh copy of the test program, where nothing has chosen a locale yet.
TEST(LocaleFromEnvironmentDeathTest, FirstUseFollowsTheEnvironment) {
    // The "threadsafe" style starts the program again for the child instead of only forking it. A
    // plain fork would inherit the locale that earlier tests had already chosen, and the first use
    // could not be observed.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const EnvironmentGuard guard;
    // The statement runs in the child, so its result comes back only as the exit code: 0 when both
    // the text and the locale are right. LC_ALL is cleared because it would win over LC_NUMERIC;
    // LANG can stay as it is, since LC_NUMERIC wins over it. The empty pattern accepts any output
    // on stderr.
    EXPECT_EXIT(
        {
            EnvironmentGuard::Set("LC_ALL", nullptr);
            EnvironmentGuard::Set("LC_NUMERIC", "de_DE.UTF-8");
            CString text("1234.500000");
            KvInterUtil_TranslateUSVersionToLocalizedNumber(text);
            std::exit(text == "1234,500000" && KvInterUtil_GetLocale() == "de_DE" ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

// ---- the five number-text functions ----

struct TextCase {
    // Where before and after are equal, the function must leave the text exactly as it found it.
    const char* locale;
    std::string before;
    std::string after;
};

// The quotes let blanks at the ends and an empty text be seen in a failure message.
std::string Visible(const std::string& text) {
    return '"' + text + '"';
}

class TextFunctionTest : public NumberLocaleTest, public testing::WithParamInterface<TextCase> {
protected:
    // The five functions share one signature and change the text in place, so each suite only
    // passes its function here. The locale must be chosen before the call, because the function
    // reads the one in force.
    void Check(void (*function)(CString&)) {
        UseLocale(GetParam().locale);
        CString text(GetParam().before);
        function(text);
        EXPECT_EQ(text.str(), GetParam().after)
            << GetParam().locale << ": " << Visible(GetParam().before);
    }
};

// Each function has a class of its own because googletest ties the instantiated values to the
// suite name; with one shared class, every row would run against all five functions.
class TranslateUSToLocalized : public TextFunctionTest {};
TEST_P(TranslateUSToLocalized, PutsTheLocaleDecimalSymbol) {
    Check(KvInterUtil_TranslateUSVersionToLocalizedNumber);
}
// Only the decimal symbol changes: "1234.500000" becomes "1234,500000" in de_DE, with no groups
// added and no zeros dropped. The sign and the exponent stay, and a number without decimals has
// nothing to change.
INSTANTIATE_TEST_SUITE_P(Numbers, TranslateUSToLocalized,
                         testing::Values(TextCase{"en_US", "1234.500000", "1234.500000"},
                                         TextCase{"de_DE", "1234.500000", "1234,500000"},
                                         TextCase{"de_DE", "-15.000000", "-15,000000"},
                                         TextCase{"fr_FR", "0.500000", "0,500000"},
                                         TextCase{"de_CH", "1234.5", "1234.5"},
                                         TextCase{"en_IN", "1234.5", "1234.5"},
                                         TextCase{"de_DE", ".5", ",5"},
                                         TextCase{"de_DE", "1.5e3", "1,5e3"},
                                         TextCase{"de_DE", "15", "15"}),
                         [](const auto& info) {
                             const auto& c = info.param;
                             return CaseName(c.locale, c.before);
                         });
// A text that is not a US number as a whole stays untouched, rather than having its points swapped
// one by one. "1,234.5" counts as such a text, so group symbols are not accepted on this way in.
INSTANTIATE_TEST_SUITE_P(
    NotUSNumbers, TranslateUSToLocalized,
    testing::Values(TextCase{"de_DE", "", ""}, TextCase{"de_DE", "abc.def", "abc.def"},
                    TextCase{"de_DE", "1.2.3", "1.2.3"}, TextCase{"de_DE", "1,234.5", "1,234.5"},
                    TextCase{"de_DE", "1234,5", "1234,5"}, TextCase{"fr_FR", "nan", "nan"}),
    [](const auto& info) {
        const auto& c = info.param;
        return CaseName(c.locale, c.before);
    });

class DelDigitGroups : public TextFunctionTest {};
TEST_P(DelDigitGroups, RemovesTheLocaleGroupSymbols) {
    Check(KvInterUtil_DelDigitGroupSymbol);
}
// Group sizes follow the locale, so "12,34,567.5" is a grouped number in en_IN. The symbols a
// keyboard gives, the plain blank in fr_FR and the straight apostrophe in de_CH, are removed like
// the ones ICU names. The decimal symbol stays the locale's own: "1.234.567,5" becomes
// "1234567,5", not yet a US number.
INSTANTIATE_TEST_SUITE_P(
    Numbers, DelDigitGroups,
    testing::Values(TextCase{"en_US", "1,234,567.5", "1234567.5"},
                    TextCase{"de_DE", "1.234.567,5", "1234567,5"},
                    TextCase{"de_DE", "-1.234", "-1234"},
                    TextCase{"fr_FR", std::string("1") + kNarrowNbsp + "234,5", "1234,5"},
                    TextCase{"fr_FR", std::string("1") + kNbsp + "234,5", "1234,5"},
                    TextCase{"fr_FR", "1 234,5", "1234,5"},
                    TextCase{"de_CH", std::string("1") + kApostrophe + "234.5", "1234.5"},
                    TextCase{"de_CH", "1'234.5", "1234.5"},
                    TextCase{"en_IN", "12,34,567.5", "1234567.5"},
                    TextCase{"en_US", "1234.5", "1234.5"}),
    [](const auto& info) {
        const auto& c = info.param;
        return CaseName(c.locale, c.before);
    });
// Another locale's symbols are not this locale's: en_US keeps "." and de_DE keeps ",".
INSTANTIATE_TEST_SUITE_P(OnlyThisLocaleSymbols, DelDigitGroups,
                         testing::Values(TextCase{"en_US", "1.234,5", "1.234,5"},
                                         TextCase{"de_DE", "1,234.5", "1,234.5"},
                                         TextCase{"de_DE", "1234,5", "1234,5"},
                                         TextCase{"de_CH", "1,234.5", "1,234.5"}),
                         [](const auto& info) {
                             const auto& c = info.param;
                             return CaseName(c.locale, c.before);
                         });
// The whole text must read as a number before anything is removed. "1.234." ends in a group symbol
// and ".5" begins with one in de_DE, so both keep their points.
INSTANTIATE_TEST_SUITE_P(NotNumbers, DelDigitGroups,
                         testing::Values(TextCase{"en_US", "", ""}, TextCase{"en_US", "a,b", "a,b"},
                                         TextCase{"en_US", "1,2 3,4", "1,2 3,4"},
                                         TextCase{"de_DE", "1.234.", "1.234."},
                                         TextCase{"de_DE", ".5", ".5"}),
                         [](const auto& info) {
                             const auto& c = info.param;
                             return CaseName(c.locale, c.before);
                         });

class TranslateLocalizedToUS : public TextFunctionTest {};
TEST_P(TranslateLocalizedToUS, PutsTheUSDecimalPoint) {
    Check(KvInterUtil_TranslateLocalizedNumberToUSVersion);
}
// Blanks around the number survive, as in "  7,25 ", which becomes "  7.25 ". The exponent also
// keeps its letter and sign.
INSTANTIATE_TEST_SUITE_P(
    Numbers, TranslateLocalizedToUS,
    testing::Values(TextCase{"de_DE", "1234,5", "1234.5"},
                    TextCase{"de_DE", "-0,000001", "-0.000001"},
                    TextCase{"fr_FR", "1234,5", "1234.5"}, TextCase{"en_US", "1234.5", "1234.5"},
                    TextCase{"de_CH", "1234.5", "1234.5"}, TextCase{"de_DE", "1,5E-3", "1.5E-3"},
                    TextCase{"de_DE", "  7,25 ", "  7.25 "}, TextCase{"de_DE", "42", "42"}),
    [](const auto& info) {
        const auto& c = info.param;
        return CaseName(c.locale, c.before);
    });
// "1.234,5" is a valid de_DE number, yet it stays as it is because this function does not accept
// group symbols. Callers therefore have to run KvInterUtil_DelDigitGroupSymbol first.
INSTANTIATE_TEST_SUITE_P(NotLocalNumbers, TranslateLocalizedToUS,
                         testing::Values(TextCase{"de_DE", "", ""},
                                         TextCase{"de_DE", "abc,d", "abc,d"},
                                         TextCase{"de_DE", "1,2,3", "1,2,3"},
                                         TextCase{"de_DE", "1.234,5", "1.234,5"}),
                         [](const auto& info) {
                             const auto& c = info.param;
                             return CaseName(c.locale, c.before);
                         });

class AddDigitGroups : public TextFunctionTest {};
TEST_P(AddDigitGroups, GroupsTheIntegralDigits) {
    Check(KvInterUtil_AddDigitGroupSymbol);
}
// Groups are counted leftwards from the end of the integral digits; decimals and exponent are left
// alone, so "12345e3" becomes "12,345e3". In en_IN the first group has three digits and the
// following ones two: 123456789 splits into 789, 56, 34 and 12, giving "12,34,56,789". Up to three
// digits need no symbol.
INSTANTIATE_TEST_SUITE_P(
    Numbers, AddDigitGroups,
    testing::Values(TextCase{"en_US", "1234567.5", "1,234,567.5"},
                    TextCase{"en_US", "-1234", "-1,234"}, TextCase{"en_US", "123", "123"},
                    TextCase{"en_US", "1234.56789", "1,234.56789"},
                    TextCase{"en_US", "12345e3", "12,345e3"},
                    TextCase{"de_DE", "1234567,5", "1.234.567,5"},
                    TextCase{"fr_FR", "1234,5", std::string("1") + kNarrowNbsp + "234,5"},
                    TextCase{"de_CH", "1234.5", std::string("1") + kApostrophe + "234.5"},
                    TextCase{"en_IN", "1234567.5", "12,34,567.5"},
                    TextCase{"en_IN", "123456789", "12,34,56,789"},
                    TextCase{"en_IN", "1234.5", "1,234.5"}, TextCase{"en_IN", "999", "999"}),
    [](const auto& info) {
        const auto& c = info.param;
        return CaseName(c.locale, c.before);
    });
// A text that already holds group symbols, also as a user types them, is grouped anew.
INSTANTIATE_TEST_SUITE_P(
    AlreadyGrouped, AddDigitGroups,
    testing::Values(TextCase{"de_DE", "1.234,5", "1.234,5"}, TextCase{"en_US", "12,34", "1,234"},
                    TextCase{"fr_FR", "1 234 567,5",
                             std::string("1") + kNarrowNbsp + "234" + kNarrowNbsp + "567,5"},
                    TextCase{"de_CH", "1'234", std::string("1") + kApostrophe + "234"}),
    [](const auto& info) {
        const auto& c = info.param;
        return CaseName(c.locale, c.before);
    });
// One stray part leaves the whole text ungrouped: "12345abc" does not become "12,345abc". The
// blank in "1 2" is no group symbol in en_US, unlike in fr_FR.
INSTANTIATE_TEST_SUITE_P(NotNumbers, AddDigitGroups,
                         testing::Values(TextCase{"en_US", "", ""},
                                         TextCase{"en_US", "12345abc", "12345abc"},
                                         TextCase{"de_DE", "1234.5,5,5", "1234.5,5,5"},
                                         TextCase{"en_US", "1 2", "1 2"}),
                         [](const auto& info) {
                             const auto& c = info.param;
                             return CaseName(c.locale, c.before);
                         });

class DelTrailingZeroes : public TextFunctionTest {};
TEST_P(DelTrailingZeroes, RemovesZerosOfTheDecimals) {
    Check(KvInterUtil_DelTrailingZeroes);
}
// Zeros go only after the decimal symbol, so "100" stays, and "1.500e3" loses those in front of
// the exponent. A decimal symbol left with no digits after it goes too, as in "5.". For ".000"
// that would leave nothing, so the result is "0". Group symbols stay: "1,000.000" becomes "1,000".
INSTANTIATE_TEST_SUITE_P(
    Numbers, DelTrailingZeroes,
    testing::Values(TextCase{"en_US", "15.000000", "15"}, TextCase{"en_US", "100", "100"},
                    TextCase{"en_US", "0.000", "0"}, TextCase{"en_US", ".000", "0"},
                    TextCase{"en_US", "5.", "5"}, TextCase{"en_US", "-2.500000", "-2.5"},
                    TextCase{"en_US", "1.500e3", "1.5e3"}, TextCase{"en_US", "0.05", "0.05"},
                    TextCase{"en_US", "1,000.000", "1,000"}, TextCase{"de_DE", "1,50", "1,5"},
                    TextCase{"de_DE", "1.000,000", "1.000"},
                    TextCase{"fr_FR", std::string("1") + kNarrowNbsp + "000,50",
                             std::string("1") + kNarrowNbsp + "000,5"}),
    [](const auto& info) {
        const auto& c = info.param;
        return CaseName(c.locale, c.before);
    });
// In de_DE "15.000000" is fifteen million with groups, not a number with decimals.
INSTANTIATE_TEST_SUITE_P(OnlyThisLocaleSymbols, DelTrailingZeroes,
                         testing::Values(TextCase{"de_DE", "15.000000", "15.000000"},
                                         TextCase{"en_US", "1,50", "1,50"}),
                         [](const auto& info) {
                             const auto& c = info.param;
                             return CaseName(c.locale, c.before);
                         });
// "1.000.000" has two decimal symbols in en_US and is therefore no number, although its last zeros
// look like decimals.
INSTANTIATE_TEST_SUITE_P(NotNumbers, DelTrailingZeroes,
                         testing::Values(TextCase{"en_US", "", ""},
                                         TextCase{"en_US", "abc.000", "abc.000"},
                                         TextCase{"en_US", "1.000.000", "1.000.000"}),
                         [](const auto& info) {
                             const auto& c = info.param;
                             return CaseName(c.locale, c.before);
                         });

// ---- a cell's text into US form in one reading ----

// LocalizedNumberTextToUS must give what removing the digit groups and then translating the
// decimal symbol give, for any text in any locale: grouped and ungrouped numbers, another
// locale's symbols, exponents, signs and blanks, and texts that are no number.
class ToUSInOneReading : public NumberLocaleTest,
                         public testing::WithParamInterface<std::tuple<const char*, std::string>> {
};

TEST_P(ToUSInOneReading, GivesWhatTheTwoStepsGive) {
    const auto& [locale, before] = GetParam();
    UseLocale(locale);
    CString inTwoSteps(before);
    // The two older functions give the expected text, so this test checks agreement between the
    // two ways and not the right answer itself; the suites above pin that down.
    KvInterUtil_DelDigitGroupSymbol(inTwoSteps);
    KvInterUtil_TranslateLocalizedNumberToUSVersion(inTwoSteps);
    std::string inOneReading = before;
    // The symbols are fetched after UseLocale because they are those of the locale in force at the
    // call.
    LocalizedNumberTextToUS(inOneReading, *CurrentNumberSymbols());
    EXPECT_EQ(inOneReading, inTwoSteps.str()) << locale << ": " << Visible(before);
}

// Every text meets every locale because its meaning depends on it: "-1.234" gives "-1234" in
// de_DE, where the point groups, and stays "-1.234" in en_US, where it is the decimal point.
INSTANTIATE_TEST_SUITE_P(
    LocalesAndTexts, ToUSInOneReading,
    testing::Combine(testing::Values("en_US", "de_DE", "fr_FR", "de_CH", "en_IN", "sv_SE", "ar_EG",
                                     "hi_IN"),
                     testing::Values(std::string("20.000000"), std::string("20,000000"),
                                     "-1234567.891", "-1234567,891", "+1234,5", "7", "-0",
                                     "0.000001", "1,234,567.5", "1.234.567,5", "12,34,567.5",
                                     "-1.234", "+1.234,5", std::string("1") + kNarrowNbsp + "234,5",
                                     std::string("1") + kNbsp + "234,5", "1 234,5", "1'234.5",
                                     std::string("1") + kApostrophe + "234.5", " 15 ", ".5", ",5",
                                     "5.", "5,", "1.5e3", "1,5e-3", "1.234e5", "1,234.", "1.234.",
                                     "1,2 3,4", "abc.def", "nan", "", "-")),
    [](const auto& info) { return CaseName(std::get<0>(info.param), std::get<1>(info.param)); });

// ---- the round trip ----

class RoundTrip : public NumberLocaleTest,
                  public testing::WithParamInterface<std::tuple<const char*, double>> {
protected:
    // The base must save the old locale before UseLocale replaces it, or TearDown would restore
    // this test's own choice. "%f" writes six decimals, so 15.0 becomes "15.000000".
    void SetUp() override {
        NumberLocaleTest::SetUp();
        UseLocale(std::get<0>(GetParam()));
        us_.Format("%f", std::get<1>(GetParam()));
    }

    // The cell's text read back into US form, as validation and the save do.
    static void BackToUS(CString& text) {
        // Groups must go before the decimal symbol is translated. In de_DE "1.234,500000" becomes
        // "1234,500000" and then "1234.500000". The other way round, the translation would leave
        // the grouped text alone and the comma would remain at the end.
        KvInterUtil_DelDigitGroupSymbol(text);
        KvInterUtil_TranslateLocalizedNumberToUSVersion(text);
    }

    // The number is compared with the one read from us_ and not with the test's parameter, because
    // "%f" may already have rounded that to six decimals. Both sides then come from equal texts,
    // so exact equality can be asked for.
    void ExpectSameNumber(const CString& back) const {
        EXPECT_EQ(back.str(), us_.str());
        double original = 0.0;
        double returned = 0.0;
        ASSERT_EQ(convert_to_double(us_, &original), 0) << us_.str();
        ASSERT_EQ(convert_to_double(back, &returned), 0) << back.str();
        EXPECT_EQ(returned, original);
    }

    // The US text is the reference for the comparison; the tests work on a copy because the number
    // functions change their argument in place.
    CString us_;
};

TEST_P(RoundTrip, LocalizedTextGivesBackTheSameNumber) {
    CString text = us_;
    KvInterUtil_TranslateUSVersionToLocalizedNumber(text);
    BackToUS(text);
    ExpectSameNumber(text);
}

// The text a cell shows after a valid entry carries digit groups; it reads back the same.
TEST_P(RoundTrip, GroupedTextGivesBackTheSameNumber) {
    CString text = us_;
    KvInterUtil_TranslateUSVersionToLocalizedNumber(text);
    KvInterUtil_AddDigitGroupSymbol(text);
    BackToUS(text);
    ExpectSameNumber(text);
}

// The values reach from -0.000001, the smallest step "%f" can show, to 1e100, whose text has 101
// integral digits and so gets many groups. Zero and 0.5 have nothing to group, and en_IN adds
// groups of two digits.
INSTANTIATE_TEST_SUITE_P(
    LocalesAndValues, RoundTrip,
    testing::Combine(testing::Values("en_US", "de_DE", "fr_FR", "de_CH", "en_IN", "es_ES", "sv_SE",
                                     "pl_PL", "it_IT", "pt_BR", "ar_EG", "hi_IN"),
                     testing::Values(0.0, 15.0, -15.0, 0.5, -0.000001, 1234.5, -1234567.891,
                                     -459.67, 101.325, 1e15, -9.87654321e12, 123456789012.345678,
                                     1e100)),
    [](const auto& info) { return CaseName(std::get<0>(info.param), std::get<1>(info.param)); });

} // namespace
