// SPDX-License-Identifier: MIT
// Range checks: each range's checks in order, the blank-parameter warnings and the
// messages, word for word.
#include "table/range_check.h"

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "criteria/range_cells.h"
#include "host/text/kv_inter_util_locale.h"

namespace {

struct RangeValues {
    double lower;
    double upper;
    double paramA;
    double paramB;
    double previousUpper;
    double nextLower;
};

// All four lists must reach the index, because rangeCount is kept apart from the lists and can be
// larger than any of them.
bool HasEntry(const RangeTable& table, unsigned index) {
    return index < table.lowerLimits.GetLength() && index < table.upperLimits.GetLength() &&
           index < table.paramA.GetLength() && index < table.paramB.GetLength();
}

// The numbers of a table's cells, each converted from its text once although the checks
// of a range also look at its neighbours' limits, all in the locale in force when the
// check began.
class TableNumbers {
public:
    // The table is held by reference and must outlive this object. The symbols are fetched once
    // and shared ownership keeps them alive, so every cell is read with the same ones.
    explicit TableNumbers(const RangeTable& table)
        : table_(table), symbols_(CurrentNumberSymbols()) {}

    // The number of entry `index` of `column`; `blankValue` for a blank entry, one that
    // is not a number, or one the list does not have.
    double At(RangeColumn column, unsigned index, double blankValue) {
        const CStrList& list = table_.Column(column);
        if (index >= list.GetLength()) {
            return blankValue;
        }
        // Each column has its own cache, found by the numeric value of its RangeColumn. It is
        // sized on first use; the list has at least one entry here, so an empty cache can only
        // mean that the column has not been used yet.
        std::vector<Converted>& converted = converted_[static_cast<std::size_t>(column)];
        if (converted.empty()) {
            converted.resize(list.GetLength());
        }
        Converted& entry = converted[index];
        if (!entry.done) {
            entry.number = CellNumber(list.GetTextAt(static_cast<int>(index), nullptr), *symbols_);
            entry.done = true;
        }
        return entry.number.value_or(blankValue);
    }

private:
    struct Converted {
        bool done = false;
        std::optional<double> number;
    };

    const RangeTable& table_;
    const std::shared_ptr<const LocaleNumberSymbols> symbols_;
    std::array<std::vector<Converted>, AllRangeColumns.size()> converted_;
};

RangeValues ReadRange(TableNumbers& numbers, const RangeTable& table, unsigned i,
                      const KindTraits& traits) {
    const double blank = traits.blankValue;
    const double none = traits.noNeighbourValue;
    // Without this test, lists longer than rangeCount would supply the last range with a next
    // lower limit from beyond the table.
    const bool last = i + 1 == table.rangeCount;
    return RangeValues{
        numbers.At(RangeColumn::Lower, i, blank),
        numbers.At(RangeColumn::Upper, i, blank),
        numbers.At(RangeColumn::ParamA, i, blank),
        numbers.At(RangeColumn::ParamB, i, blank),
        i == 0 ? none : numbers.At(RangeColumn::Upper, i - 1, none),
        last ? none : numbers.At(RangeColumn::Lower, i + 1, none),
    };
}

std::string Error(int n, const char* tail) {
    return "ERROR! Range " + std::to_string(n) + tail;
}

// Builds on the shorter form, so the spaces around both numbers must come from the text pieces: 2,
// " Lower Limit does not equal Range ", 1 and " Upper Limit." give "ERROR! Range 2 Lower Limit
// does not equal Range 1 Upper Limit."
std::string Error(int n, const char* middle, int other, const char* tail) {
    return Error(n, middle) + std::to_string(other) + tail;
}

RangeFinding LowerMissing(int n) {
    return {RangeFindingKind::LowerMissing,
            n,
            Error(n, " Lower Limit does not have a value specified. Please correct."),
            {{n, RangeColumn::Lower}}};
}

// The error of range n, if any, in the order the checks are made.
std::optional<RangeFinding> RangeError(const RangeValues& v, int n, bool last,
                                       const KindTraits& traits, double minimumValue) {
    // Kinds checked against the lowest value treat anything below a bound as missing; the others
    // look for the blank value exactly. With a minimumValue of 0, a lower limit of -0.5 passes and
    // -1.5 is missing, while an upper limit of -0.5 is already missing.
    const bool againstLowest = traits.limitsCheckedAgainstLowest;
    const double threshold = againstLowest ? minimumValue : 0.0;
    const bool lowerMissing =
        againstLowest ? v.lower < minimumValue - 1.0 : v.lower == traits.blankValue;
    const bool upperMissing = againstLowest ? v.upper < minimumValue : v.upper == traits.blankValue;
    const RangeCell lower{n, RangeColumn::Lower};
    const RangeCell upper{n, RangeColumn::Upper};

    if (lowerMissing) {
        return LowerMissing(n);
    }
    if (!last && upperMissing) {
        return RangeFinding{
            RangeFindingKind::UpperMissing,
            n,
            Error(n, " Upper Limit does not have a value specified. Please correct."),
            {upper}};
    }
    if (!last && v.lower > v.upper) {
        return RangeFinding{
            RangeFindingKind::LowerAboveUpper,
            n,
            Error(n, " Lower Limit is Greater than the Upper Limit. Please correct."),
            {lower, upper}};
    }
    if (v.lower == v.upper) {
        return RangeFinding{RangeFindingKind::LimitsEqual,
                            n,
                            Error(n, " Lower Limit and Upper Limit are equal. Please correct."),
                            {lower, upper}};
    }
    // A gap is normally reported by the earlier range: with a threshold of 0, ranges 5 to 10 and
    // 12 to 20 already fail at range 1, whose next lower limit 12 is not 10. This check catches
    // what that one passes over, such as a range 2 starting at -5, which is not above the
    // threshold.
    if (v.previousUpper > threshold && v.previousUpper != v.lower) {
        return RangeFinding{
            RangeFindingKind::LowerNotPreviousUpper,
            n,
            Error(n, " Lower Limit does not equal Range ", n - 1, " Upper Limit.  Please correct."),
            {{n - 1, RangeColumn::Upper}, lower}};
    }
    if (v.nextLower > threshold && v.nextLower != v.upper) {
        return RangeFinding{
            RangeFindingKind::UpperNotNextLower,
            n,
            Error(n, " Upper Limit does not equal Range ", n + 1, " Lower Limit.  Please correct."),
            {upper, {n + 1, RangeColumn::Lower}}};
    }
    return std::nullopt;
}

// The warning about range n's blank parameters, if any.
std::optional<RangeFinding> BlankParameters(const RangeValues& v, int n, const KindTraits& traits) {
    // Blank is recognised by value, so a parameter text that is not a number, which reads as the
    // blank value, is also warned about and set to 0.
    const bool blankA = v.paramA == traits.blankValue;
    const bool blankB = v.paramB == traits.blankValue;
    const std::string range = std::to_string(n);
    const RangeCell a{n, RangeColumn::ParamA};
    const RangeCell b{n, RangeColumn::ParamB};
    // The case of both must come first, so that a range gives one warning with two cells and not
    // one that names A alone.
    if (blankA && blankB) {
        return RangeFinding{RangeFindingKind::ParametersBlank,
                            n,
                            "WARNING! Parameters A and B for Range " + range +
                                " are blank and will be set to 0.",
                            {a, b}};
    }
    if (blankA) {
        return RangeFinding{RangeFindingKind::ParamABlank,
                            n,
                            "WARNING! Parameter A for Range " + range +
                                " is blank and will be set to 0.",
                            {a}};
    }
    if (blankB) {
        return RangeFinding{RangeFindingKind::ParamBBlank,
                            n,
                            "WARNING! Parameter B for Range " + range +
                                " is blank and will be set to 0.",
                            {b}};
    }
    return std::nullopt;
}

} // namespace

// Collects warnings until the first error ends the checks. If range 1 has a blank B and range 2
// has its limits reversed, the result holds one warning and the error of range 2. A range with an
// error adds no warning of its own, and a rangeCount of 0 is valid.
RangeCheck CheckRanges(CriteriaKind kind, const RangeTable& table, double minimumValue) {
    const KindTraits& traits = KindTable(kind);
    RangeCheck check;
    TableNumbers numbers(table);
    for (unsigned i = 0; i < table.rangeCount; ++i) {
        const int n = static_cast<int>(i + 1);
        // A range lacking an entry in any list, even only in a parameter list, is reported as
        // missing its lower limit.
        if (!HasEntry(table, i)) {
            check.error = LowerMissing(n);
            return check;
        }
        const RangeValues values = ReadRange(numbers, table, i, traits);
        const bool last = i + 1 == table.rangeCount;
        check.error = RangeError(values, n, last, traits, minimumValue);
        if (check.error) {
            return check;
        }
        if (auto warning = BlankParameters(values, n, traits)) {
            // The cells are copied before the warning is moved into the list, since the move may
            // leave its cell vector empty.
            check.cellsToZero.insert(check.cellsToZero.end(), warning->cells.begin(),
                                     warning->cells.end());
            check.warnings.push_back(std::move(*warning));
        }
    }
    return check;
}
