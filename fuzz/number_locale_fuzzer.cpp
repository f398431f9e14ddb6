// SPDX-License-Identifier: MIT
// Fuzz target: the five number-localisation functions in several locales. On any text
// they end without harm and leave a text that is not a number in their form as it is; a
// number formatted with "%f" and put into the locale's form comes back as the same number
// through the save's steps (digit groups out, US form), also after the steps a cell
// shows it with (digit groups in, trailing zeros out); a number typed in the locale's form
// becomes a US number with the same value either way.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "base/number_scan.h"
#include "fuzz_check.h"
#include "host/text/kv_inter_util.h"
#include "host/text/kv_inter_util_locale.h"
#include "host/text/util32.h"

namespace {

// Decimal symbols "." and ","; group symbols ",", ".", a no-break space, a typographic
// apostrophe; groups of three and of two (en_IN); symbols of more than one byte (ar_EG).
constexpr const char* Locales[] = {"en_US", "de_DE", "fr_FR", "de_CH", "en_IN",
                                   "it_IT", "pt_BR", "sv_SE", "pl_PL", "ar_EG"};

void UseLocale(std::size_t index) {
    static std::size_t current = std::size(Locales);
    if (index == current) {
        return;
    }
    if (!KvInterUtil_SetLocale(Locales[index], nullptr)) {
        std::fprintf(stderr, "ICU does not know %s\n", Locales[index]);
        std::abort();
    }
    current = index;
}

// The save's steps: digit groups out, then the US form.
std::string ToUSForm(const std::string& text) {
    CString value(text);
    KvInterUtil_DelDigitGroupSymbol(value);
    KvInterUtil_TranslateLocalizedNumberToUSVersion(value);
    return value.str();
}

// The steps a cell shows an accepted entry with: digit groups in, trailing zeros out.
std::string AsShown(const std::string& text) {
    CString value(text);
    KvInterUtil_AddDigitGroupSymbol(value);
    KvInterUtil_DelTrailingZeroes(value);
    return value.str();
}

// Every function on the text, each on a copy: none may fail; a text that is not a number
// in the form a function expects stays as it is.
void EachFunctionEndsWell(const std::string& text) {
    const auto symbols = CurrentNumberSymbols();
    const bool usNumber = ScanUSNumberText(text).has_value();
    const bool localNumber =
        ScanNumberText(text, symbols->decimalSymbol, symbols->acceptedGroupSymbols).has_value();

    CString toLocal(text);
    KvInterUtil_TranslateUSVersionToLocalizedNumber(toLocal);
    FuzzRequire(usNumber || toLocal.str() == text,
                "the US-to-locale step leaves a text that is no US number as it is", text);
    void (*const localSteps[])(CString&) = {
        KvInterUtil_DelDigitGroupSymbol, KvInterUtil_TranslateLocalizedNumberToUSVersion,
        KvInterUtil_AddDigitGroupSymbol, KvInterUtil_DelTrailingZeroes};
    for (auto* step : localSteps) {
        CString value(text);
        step(value);
        FuzzRequire(localNumber || value.str() == text,
                    "a locale step leaves a text that is no number of the locale as it is", text);
    }
}

// A number the locale's form can hold (any finite double), from eight bytes.
bool NumberFrom(const std::string& bytes, double* number) {
    if (bytes.size() < sizeof(double)) {
        return false;
    }
    std::memcpy(number, bytes.data(), sizeof(double));
    return std::isfinite(*number);
}

void FormattedNumberComesBack(double number) {
    char formatted[512];
    std::snprintf(formatted, sizeof formatted, "%f", number);
    const std::string usText = formatted;
    const double expected = std::strtod(formatted, nullptr);

    CString local(usText);
    KvInterUtil_TranslateUSVersionToLocalizedNumber(local);
    for (const std::string& shown : {local.str(), AsShown(local.str())}) {
        double back = 0.0;
        FuzzRequire(convert_to_double(ToUSForm(shown).c_str(), &back) == 0,
                    "a \"%f\" text in the locale's form converts after the save's steps", shown);
        FuzzRequire(back == expected,
                    "a \"%f\" text in the locale's form keeps its number through the save's steps",
                    shown);
    }
}

void TypedNumberBecomesUSNumber(const std::string& text) {
    const auto symbols = CurrentNumberSymbols();
    if (!ScanNumberText(text, symbols->decimalSymbol, symbols->acceptedGroupSymbols)) {
        return;
    }
    const std::string usForm = ToUSForm(text);
    FuzzRequire(ScanUSNumberText(usForm).has_value(),
                "a number in the locale's form is a US number after the save's steps", text);
    double typed = 0.0;
    if (convert_to_double(usForm.c_str(), &typed) != 0) {
        return; // beyond what a double holds
    }
    double shown = 0.0;
    FuzzRequire(convert_to_double(ToUSForm(AsShown(text)).c_str(), &shown) == 0,
                "a typed number shown in a cell still converts", text);
    FuzzRequire(shown == typed, "a typed number shown in a cell keeps its value", text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    UseLocale(data[0] % std::size(Locales));
    const std::string text = FuzzText(data + 1, size - 1);
    EachFunctionEndsWell(text);
    TypedNumberBecomesUSNumber(text);
    double number = 0.0;
    if (NumberFrom(text, &number)) {
        FormattedNumberComesBack(number);
    }
    return 0;
}
