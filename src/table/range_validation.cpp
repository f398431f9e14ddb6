// Range validation: the checks of each range in order, the parameter warnings and the
// messages, word for word.
#include "table/range_validation.h"

#include <optional>

#include "grid/design_grid.h"
#include "platform/window_system.h"
#include "table/range_cells.h"

namespace {

constexpr ROWCOL ParamAColumn = 3;
constexpr ROWCOL ParamBColumn = 4;

struct RangeValues {
    double lower;
    double upper;
    double paramA;
    double paramB;
    double previousUpper;
    double nextLower;
};

bool HasEntry(const RangeTable& table, unsigned index) {
    return index < table.lowerLimits.GetLength() && index < table.upperLimits.GetLength() &&
           index < table.paramA.GetLength() && index < table.paramB.GetLength();
}

double EntryNumber(const CStrList& list, unsigned index, double blankValue) {
    if (index >= list.GetLength()) {
        return blankValue;
    }
    return CellNumber(ListEntryText(list, index), blankValue);
}

RangeValues ReadRange(const RangeTable& table, unsigned i, const KindTraits& traits) {
    const double blank = traits.blankValue;
    const double none = traits.noNeighbourValue;
    const bool last = i + 1 == table.rangeCount;
    return RangeValues{
        EntryNumber(table.lowerLimits, i, blank),
        EntryNumber(table.upperLimits, i, blank),
        EntryNumber(table.paramA, i, blank),
        EntryNumber(table.paramB, i, blank),
        i == 0 ? none : EntryNumber(table.upperLimits, i - 1, none),
        last ? none : EntryNumber(table.lowerLimits, i + 1, none),
    };
}

CString Message(const char* head, int number, const char* tail) {
    CString text;
    text.Format("%s%d%s", head, number, tail);
    return text;
}

CString Message(const char* head, int number, const char* middle, int other, const char* tail) {
    CString text;
    text.Format("%s%d%s%d%s", head, number, middle, other, tail);
    return text;
}

CString MissingLowerMessage(int n) {
    return Message("ERROR! Range ", n,
                   " Lower Limit does not have a value specified. Please correct.");
}

// The error of range n, if any, in the order the checks are made.
std::optional<CString> RangeError(const RangeValues& v, int n, bool last, const KindTraits& traits,
                                  double minimumValue) {
    const bool againstLowest = traits.limitsCheckedAgainstLowest;
    const double threshold = againstLowest ? minimumValue : 0.0;
    const bool lowerMissing =
        againstLowest ? v.lower < minimumValue - 1.0 : v.lower == traits.blankValue;
    const bool upperMissing = againstLowest ? v.upper < minimumValue : v.upper == traits.blankValue;

    if (lowerMissing) {
        return MissingLowerMessage(n);
    }
    if (!last && upperMissing) {
        return Message("ERROR! Range ", n,
                       " Upper Limit does not have a value specified. Please correct.");
    }
    if (!last && v.lower > v.upper) {
        return Message("ERROR! Range ", n,
                       " Lower Limit is Greater than the Upper Limit. Please correct.");
    }
    if (v.lower == v.upper) {
        return Message("ERROR! Range ", n,
                       " Lower Limit and Upper Limit are equal. Please correct.");
    }
    if (v.previousUpper > threshold && v.previousUpper != v.lower) {
        return Message("ERROR! Range ", n, " Lower Limit does not equal Range ", n - 1,
                       " Upper Limit.  Please correct.");
    }
    if (v.nextLower > threshold && v.nextLower != v.upper) {
        return Message("ERROR! Range ", n, " Upper Limit does not equal Range ", n + 1,
                       " Lower Limit.  Please correct.");
    }
    return std::nullopt;
}

// Announces blank parameters of range n, then sets them to 0 in the grid.
void WarnBlankParameters(const RangeValues& v, int n, const KindTraits& traits, CDesignGrid& grid) {
    const bool blankA = v.paramA == traits.blankValue;
    const bool blankB = v.paramB == traits.blankValue;
    const auto row = static_cast<ROWCOL>(n);
    const auto zero = [&](ROWCOL col) {
        grid.SetValueRange(CGXRange(row, col), 0.0, GxModifyReplace, 0, GxUpdateRedraw);
    };
    if (blankA && blankB) {
        AfxMessageBox(Message("WARNING! Parameters A and B for Range ", n,
                              " are blank and will be set to 0."),
                      0);
        zero(ParamAColumn);
        zero(ParamBColumn);
    } else if (blankA) {
        AfxMessageBox(
            Message("WARNING! Parameter A for Range ", n, " is blank and will be set to 0."), 0);
        zero(ParamAColumn);
    } else if (blankB) {
        AfxMessageBox(
            Message("WARNING! Parameter B for Range ", n, " is blank and will be set to 0."), 0);
        zero(ParamBColumn);
    }
}

} // namespace

int ValidateRanges(CriteriaKind kind, const RangeTable& table, CDesignGrid& grid) {
    const KindTraits& traits = KindTable(kind);
    for (unsigned i = 0; i < table.rangeCount; ++i) {
        const int n = static_cast<int>(i + 1);
        if (!HasEntry(table, i)) {
            AfxMessageBox(MissingLowerMessage(n), 0);
            return 1;
        }
        const RangeValues values = ReadRange(table, i, traits);
        const bool last = i + 1 == table.rangeCount;
        if (const auto error = RangeError(values, n, last, traits, grid.minimumValue)) {
            AfxMessageBox(*error, 0);
            return 1;
        }
        WarnBlankParameters(values, n, traits, grid);
    }
    return 0;
}
