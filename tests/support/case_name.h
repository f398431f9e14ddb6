// SPDX-License-Identifier: MIT
// Names of the cases of value-parameterised tests, made from what tells the cases apart,
// so that CTest's names of them are the same on every build and `ctest -R` can follow
// them: CaseName("on a", 15.5, CriteriaKind::Pressure) is "on_a_15Point5_Pressure".
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <type_traits>

#include "criteria/criteria_kind.h"
#include "criteria/range_table.h"

// One part of a name: ASCII letters and digits as they are, a blank as "_", a sign, a
// decimal point or a comma as a word ("Minus", "Plus", "Point", "Comma"), a tab as "Tab",
// any other byte as "x" and its two hex digits; the empty text as "Empty", none as "None".
std::string CaseNamePart(std::string_view text);
std::string CaseNamePart(const char* text);
inline std::string CaseNamePart(const std::string& text) {
    return CaseNamePart(std::string_view(text));
}
// A number in its shortest text ("15", "Minus459Point67", "1ePlus300").
std::string CaseNamePart(double number);
// A character as U and the hex digits of its code point ("U00E9").
std::string CaseNamePart(char32_t character);
std::string CaseNamePart(bool flag) = delete; // say what the flag means instead
std::string CaseNamePart(CriteriaKind kind);
std::string CaseNamePart(RangeColumn column);
std::string CaseNamePart(CellOrigin origin);
template <typename Integer>
requires std::is_integral_v<Integer> std::string CaseNamePart(Integer number) {
    return CaseNamePart(std::string_view(std::to_string(number)));
}

// The parts joined by "_".
template <typename First, typename... Rest>
std::string CaseName(const First& first, const Rest&... rest) {
    std::string name = CaseNamePart(first);
    ((name += "_" + CaseNamePart(rest)), ...);
    return name;
}

// The name generator of cases that are each one value (a text, a number).
struct CaseNameOfValue {
    template <typename Value>
    std::string operator()(const testing::TestParamInfo<Value>& info) const {
        return CaseName(info.param);
    }
};
