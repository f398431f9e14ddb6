// SPDX-License-Identifier: MIT
// convert_to_double: which texts are read as numbers, the values read, and that a refused
// text leaves the value untouched; and that the C library's locale does not matter.
#include <gtest/gtest.h>

#include <unistd.h>

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <optional>
#include <random>
#include <string>

#include "host/text/util32.h"
#include "support/case_name.h"
#include "support/run_program.h"

namespace {

// Each test seeds its output with kUntouched, calls convert_to_double, then checks both the
// returned status, where zero means success, and what the output now holds. Two parameterised
// suites run tables of accepted and refused texts, while single tests cover null, minus zero, the
// locale and random digits. The locale test changes process-wide state, so it depends on the order
// in which its two helper objects are destroyed. No table expects -7777.25, so finding it
// afterwards shows that nothing was written.
constexpr double kUntouched = -7777.25;

// The expected value is compared exactly, with no tolerance, so it must be the double nearest to
// the text.
struct ReadCase {
    const char* text;
    double expected;
};

class ConvertToDoubleReads : public testing::TestWithParam<ReadCase> {};

TEST_P(ConvertToDoubleReads, GivesZeroAndTheValue) {
    double value = kUntouched;
    ASSERT_EQ(convert_to_double(GetParam().text, &value), 0) << '"' << GetParam().text << '"';
    EXPECT_EQ(value, GetParam().expected) << '"' << GetParam().text << '"';
}

// The last two texts are the largest finite double and the smallest denormal, the edges beyond
// which the OutOfRange texts are refused. The 30-digit text holds more digits than a double can,
// so it must round correctly.
INSTANTIATE_TEST_SUITE_P(
    Numbers, ConvertToDoubleReads,
    testing::Values(ReadCase{"15.000000", 15.0}, ReadCase{"0.000000", 0.0},
                    ReadCase{"-459.670000", -459.67}, ReadCase{"  -1.5  ", -1.5},
                    ReadCase{"\t2.25\t", 2.25}, ReadCase{"+2", 2.0}, ReadCase{".5", 0.5},
                    ReadCase{"5.", 5.0}, ReadCase{"1e3", 1000.0}, ReadCase{"1E-3", 0.001},
                    ReadCase{"-2.5e+2", -250.0}, ReadCase{"007", 7.0},
                    ReadCase{"123456789012345678901234567890", 1.2345678901234568e29},
                    ReadCase{"1.7976931348623157e308", std::numeric_limits<double>::max()},
                    ReadCase{"4.9406564584124654e-324", std::numeric_limits<double>::denorm_min()}),
    [](const auto& info) {
        const auto& c = info.param;
        // GoogleTest wants parameter names that are unique and made of letters, digits or
        // underscores, so a text such as ".5" cannot serve as it stands.
        return CaseName(c.text);
    });

// Blank text is a success that writes 0.0; leaving kUntouched in place would fail here.
INSTANTIATE_TEST_SUITE_P(BlankIsZero, ConvertToDoubleReads,
                         testing::Values(ReadCase{"", 0.0}, ReadCase{"    ", 0.0},
                                         ReadCase{"\t", 0.0}),
                         [](const auto& info) {
                             const auto& c = info.param;
                             return CaseName(c.text);
                         });

TEST(ConvertToDouble, MinusZeroKeepsItsSign) {
    double value = kUntouched;
    ASSERT_EQ(convert_to_double("-0.000000", &value), 0);
    EXPECT_EQ(value, 0.0);
    // -0.0 == 0.0 holds, so the comparison above cannot see a lost sign; signbit can.
    EXPECT_TRUE(std::signbit(value));
}

TEST(ConvertToDouble, NullTextCountsAsEmpty) {
    double value = kUntouched;
    EXPECT_EQ(convert_to_double(nullptr, &value), 0);
    EXPECT_EQ(value, 0.0);
}

class ConvertToDoubleRefuses : public testing::TestWithParam<const char*> {};

// Any nonzero status will do, and both checks run even if the first fails.
TEST_P(ConvertToDoubleRefuses, GivesNonzeroAndLeavesTheValue) {
    double value = kUntouched;
    EXPECT_NE(convert_to_double(GetParam(), &value), 0) << '"' << GetParam() << '"';
    EXPECT_EQ(value, kUntouched) << '"' << GetParam() << '"';
}

INSTANTIATE_TEST_SUITE_P(Letters, ConvertToDoubleRefuses,
                         testing::Values("abc", "12abc", "1.5x", "x1.5", "e5", "1e", "1e+", "one"),
                         CaseNameOfValue());
// These texts mostly start with a valid number, as "1.2.3" does with 1.2, so a reader that stops
// at the first odd character must still refuse what is left over.
INSTANTIATE_TEST_SUITE_P(TwoNumbers, ConvertToDoubleRefuses,
                         testing::Values("1 2", "1.2.3", "1-2", "--1", "+-1", "1e5e5"),
                         CaseNameOfValue());
// Both strtod and std::from_chars accept such names, so a conversion built on either has to turn
// them away itself.
INSTANTIATE_TEST_SUITE_P(NamesOfSpecialValues, ConvertToDoubleRefuses,
                         testing::Values("nan", "NaN", "-nan", "inf", "-inf", "INF", "infinity"),
                         CaseNameOfValue());
INSTANTIATE_TEST_SUITE_P(Hexadecimal, ConvertToDoubleRefuses,
                         testing::Values("0x10", "0X1A", "0x1p3", "1A"), CaseNameOfValue());
// 1e-400 lies below the smallest denormal and is refused, not rounded to zero. In the last text
// the exponent itself is too large for a 64-bit integer.
INSTANTIATE_TEST_SUITE_P(OutOfRange, ConvertToDoubleRefuses,
                         testing::Values("1e999", "-1e999", "1e309", "1e-400",
                                         "1e99999999999999999999"),
                         CaseNameOfValue());
INSTANTIATE_TEST_SUITE_P(NotUSForm, ConvertToDoubleRefuses,
                         testing::Values("1,5", "1,234.5", "1.234,5", ".", "-", "+", "\xd9\xa1"),
                         CaseNameOfValue()); // an Arabic-Indic digit one

// Restores the C library's numeric locale after a test that changed it.
class CLocaleGuard {
public:
    // A null locale name only queries the current one. The returned buffer may be overwritten by a
    // later setlocale call, hence the copy into a string.
    CLocaleGuard() : saved_(std::setlocale(LC_NUMERIC, nullptr)) {}
    ~CLocaleGuard() { std::setlocale(LC_NUMERIC, saved_.c_str()); }
    CLocaleGuard(const CLocaleGuard&) = delete;
    CLocaleGuard& operator=(const CLocaleGuard&) = delete;

private:
    std::string saved_;
};

// A C locale with a decimal comma made for the test: de_DE compiled with localedef into
// a folder of its own, which LOCPATH points the C library to. False when the locale
// sources or localedef are missing.
class CompiledCommaLocale {
public:
    CompiledCommaLocale() {
        // mkdtemp replaces the X characters in place, so this must be a writable array. If it
        // fails, folder_ stays empty and made_ stays false.
        char folder[] = "/tmp/tolvex-locale-XXXXXX";
        if (::mkdtemp(folder) == nullptr) {
            return;
        }
        folder_ = folder;
        const std::string output = folder_ + "/" + Name;
        // localedef may warn (and exit nonzero) and still write the locale; what counts
        // is that it loads.
        RunProgram("localedef", {"-i", "de_DE", "-f", "UTF-8", output});
        ::setenv("LOCPATH", folder_.c_str(), 1);
        // Success also leaves this locale active, so the test needs no further setlocale call.
        made_ = std::setlocale(LC_NUMERIC, Name) != nullptr;
    }
    ~CompiledCommaLocale() {
        ::unsetenv("LOCPATH");
        if (!folder_.empty()) {
            // The error_code overload keeps a failed removal from throwing out of the destructor.
            std::error_code ignored;
            std::filesystem::remove_all(folder_, ignored);
        }
    }
    CompiledCommaLocale(const CompiledCommaLocale&) = delete;
    CompiledCommaLocale& operator=(const CompiledCommaLocale&) = delete;

    bool made() const { return made_; }

    // Serves as both the output folder's name and the locale requested, which must match for the
    // lookup under LOCPATH to succeed.
    static constexpr const char* Name = "de_DE.UTF-8";

private:
    std::string folder_;
    bool made_ = false;
};

TEST(ConvertToDouble, IgnoresTheCLibraryNumericLocale) {
    // Declared first and so destroyed last: LOCPATH is already unset when the saved locale is
    // loaded again.
    const CLocaleGuard guard;
    bool changed = false;
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"}) {
        if (std::setlocale(LC_NUMERIC, name)) {
            changed = true;
            break;
        }
    }
    // Stays empty when an installed locale was found, so localedef runs only if needed. It lives
    // to the end of the test, keeping the folder while the locale is in use.
    std::optional<CompiledCommaLocale> compiled;
    if (!changed) {
        compiled.emplace();
        changed = compiled->made();
    }
    if (!changed) {
        GTEST_SKIP() << "no C locale with a decimal comma is installed, and localedef could "
                        "not make one (the locales package holds its sources)";
    }
    // Without a real decimal comma the checks below would pass and prove nothing.
    ASSERT_EQ(*std::localeconv()->decimal_point, ',');
    double value = kUntouched;
    // Under this locale strtod would stop at the point and read 1.
    EXPECT_EQ(convert_to_double("1.5", &value), 0);
    EXPECT_EQ(value, 1.5);
    EXPECT_NE(convert_to_double("1,5", &value), 0);
}

// Plain texts of every length around the 15 digits read without the library, with every
// number of decimals: each gives the value the C++ library reads, to the last bit.
TEST(ConvertToDouble, PlainTextsReadAsTheLibraryReadsThem) {
    // The fixed seed repeats the same texts on every run, so a failure can be reproduced.
    std::mt19937_64 random(20261222);
    for (int i = 0; i < 20000; ++i) {
        const int digitCount = 1 + i % 18;
        std::string text = random() % 2 == 0 ? "-" : "";
        // Zero means no point, so a text never starts or ends with one. With digitCount 3 and
        // point 1 the form is "d.dd".
        const int point = static_cast<int>(random() % static_cast<unsigned>(digitCount));
        for (int digit = 0; digit < digitCount; ++digit) {
            if (digit == point && point > 0) {
                text += '.';
            }
            text += static_cast<char>('0' + random() % 10);
        }
        double expected = 0.0;
        std::from_chars(text.data(), text.data() + text.size(), expected);
        double value = kUntouched;
        ASSERT_EQ(convert_to_double(text.c_str(), &value), 0) << text;
        ASSERT_EQ(value, expected) << text;
        // A text such as "-0" can come up, and the equality check would miss its sign.
        ASSERT_EQ(std::signbit(value), std::signbit(expected)) << text;
    }
}

} // namespace
