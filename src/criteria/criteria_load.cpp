// Loading criteria: the five stored ranges of the criteria object, inherited values
// marked as such and stored temperature limits converted to the units shown, or the
// default ranges when no object of the inheritance holds the count attribute.
#include <cstring>

#include "criteria/criteria_binding.h"
#include "criteria/number_text.h"
#include "host/units/unit32.h"
#include "platform/window_system.h"

namespace {

// The units of stored temperature limits: the base-units attribute, or the units the
// dialog shows when there is none.
CkvString StoredBaseUnits(CkvGenericObject& object, const KindTraits& traits, UnitsSystem units) {
    char buffer[128];
    std::memset(buffer, 0, sizeof buffer);
    if (object.GetValueWithInheritance(traits.baseUnitsAttribute, buffer, nullptr)) {
        return CkvString(buffer);
    }
    return CkvString(units != 0 ? "DEG C" : "DEG F");
}

// A stored limit in the units shown: English and metric convert when the stored units
// differ; any other units code converts nothing.
double LimitInShownUnits(double value, const CkvString& baseUnits, UnitsSystem units) {
    const char* target = nullptr;
    if (units == English && baseUnits.Compare("DEG F", 1) != 0) {
        target = "DEG F";
    } else if (units == Metric && baseUnits.Compare("DEG C", 1) != 0) {
        target = "DEG C";
    }
    if (target == nullptr) {
        return value;
    }
    double result = value;
    char scratch[128] = {};
    units_adjust(baseUnits.Text(), target, &value, &result, scratch, "", "b");
    return result;
}

bool IsLimit(RangeColumn column) {
    return column == RangeColumn::Lower || column == RangeColumn::Upper;
}

} // namespace

int CriteriaBinding::LoadCriteria() {
    CkvSlot slot(nullptr, 0);
    const std::unique_ptr<CkvGenericObject> object = OpenCriteriaObject();
    if (!object->IsValid()) {
        AfxMessageBox(ObjectErrorMessage, MB_OK);
        return 0;
    }
    slot.Clear();
    if (object->GetValueWithInheritance(KindTable(kind).countAttribute, slot, nullptr)) {
        ReadStoredRanges(*object, slot);
        tableFromDefaults = false;
    } else {
        GenerateDefaultRanges(*object, slot);
        tableFromDefaults = true;
    }
    rangesChangedByUser = false;
    loadedRevisions = object->Revisions();
    return 1;
}

void CriteriaBinding::ReadStoredRanges(CkvGenericObject& object, CkvSlot& slot) {
    const KindTraits& traits = KindTable(kind);
    for (RangeColumn column : AllRangeColumns) {
        table.Column(column).RemoveAll();
    }
    table.rangeCount = StoredRangeSlots;

    CkvString baseUnits;
    if (traits.convertsStoredLimits) {
        baseUnits = StoredBaseUnits(object, traits, unitsSystem);
    }

    for (int range = 1; range <= StoredRangeSlots; ++range) {
        for (RangeColumn column : AllRangeColumns) {
            const std::string name = RangeAttributeName(kind, column, range);
            CStrList& list = table.Column(column);
            slot.Clear();
            int inherited = 0;
            if (!object.GetValueWithInheritance(name.c_str(), slot, &inherited) ||
                !slot.IsNumber()) {
                list.AppendText("", static_cast<std::uint64_t>(CellOrigin::None));
                continue;
            }
            double value = slot.Number();
            if (traits.convertsStoredLimits && IsLimit(column)) {
                value = LimitInShownUnits(value, baseUnits, unitsSystem);
            }
            const CellOrigin origin = inherited != 0 ? CellOrigin::Inherited : CellOrigin::Own;
            list.AppendText(LocalizedFixed(value), static_cast<std::uint64_t>(origin));
        }
    }
}
