// The range table's columns by their column name.
#include "criteria/range_table.h"

CStrList& RangeTable::Column(RangeColumn column) {
    switch (column) {
    case RangeColumn::Lower:
        return lowerLimits;
    case RangeColumn::Upper:
        return upperLimits;
    case RangeColumn::ParamA:
        return paramA;
    case RangeColumn::ParamB:
        break;
    }
    return paramB;
}

const CStrList& RangeTable::Column(RangeColumn column) const {
    return const_cast<RangeTable*>(this)->Column(column);
}
