// SPDX-License-Identifier: MIT
// Loading criteria: the five stored ranges of the criteria object, inherited values
// marked as such and every value that carries units (limits and parameter B) converted
// from the stored base units to the units shown, or the default ranges when no object of
// the inheritance holds the count attribute.
#include <array>
#include <cstring>
#include <optional>
#include <string>

#include "criteria/criteria_binding.h"
#include "criteria/number_text.h"
#include "criteria/stored_units.h"
#include "host/text/kv_inter_util.h"

namespace {

// The units the stored values carry: the base-units attribute, or null when there is
// none (or it is blank), for values then taken to be in the units shown.
std::optional<std::string> StoredBaseUnits(CkvGenericObject& object, const KindTraits& traits) {
    char buffer[128];
    std::memset(buffer, 0, sizeof buffer);
    if (!object.GetValueWithInheritance(traits.baseUnitsAttribute, buffer, nullptr) ||
        CkvString(buffer).IsBlank()) {
        return std::nullopt;
    }
    return std::string(buffer);
}

// The attribute name of a stored range slot's value, made once per process for both kinds.
const std::string& StoredSlotName(CriteriaKind kind, RangeColumn column, int range) {
    using KindNames = std::array<std::array<std::string, StoredRangeSlots>, AllRangeColumns.size()>;
    static const std::array<KindNames, 2> names = [] {
        std::array<KindNames, 2> table;
        for (const CriteriaKind each : {CriteriaKind::Pressure, CriteriaKind::Temperature}) {
            for (const RangeColumn slotColumn : AllRangeColumns) {
                for (int slot = 1; slot <= StoredRangeSlots; ++slot) {
                    table[static_cast<std::size_t>(each)][static_cast<std::size_t>(slotColumn)]
                         [static_cast<std::size_t>(slot - 1)] =
                             RangeAttributeName(each, slotColumn, slot);
                }
            }
        }
        return table;
    }();
    return names[static_cast<std::size_t>(kind)][static_cast<std::size_t>(column)]
                [static_cast<std::size_t>(range - 1)];
}

} // namespace

int CriteriaBinding::LoadCriteria(CriteriaOutcome* outcome) {
    return ReportOutcome(Load(), outcome);
}

CriteriaOutcome CriteriaBinding::Load() {
    CriteriaOutcome loaded;
    CkvSlot slot(nullptr, 0);
    const std::unique_ptr<CkvGenericObject> object = OpenCriteriaObject();
    if (!object->IsValid()) {
        loaded.kind = CriteriaOutcome::Kind::ObjectNotObtained;
        return loaded;
    }
    slot.Clear();
    if (object->GetValueWithInheritance(KindTable(kind).countAttribute, slot, nullptr)) {
        loaded = ReadStoredRanges(*object, slot);
        tableFromDefaults = false;
    } else {
        GenerateDefaultRanges(*object, slot);
        loaded.kind = CriteriaOutcome::Kind::DefaultRangesMade;
        tableFromDefaults = true;
    }
    // Known from the object's lookup: the load does not refuse a name the store lacks.
    loaded.objectStored = object->Exists() != 0;
    rangesChangedByUser = false;
    loadedRevisions = object->Revisions();
    return loaded;
}

CriteriaOutcome CriteriaBinding::ReadStoredRanges(CkvGenericObject& object, CkvSlot& slot) {
    const KindTraits& traits = KindTable(kind);
    for (RangeColumn column : AllRangeColumns) {
        table.Column(column).RemoveAll();
    }
    table.rangeCount = StoredRangeSlots;

    const std::optional<std::string> baseUnits = StoredBaseUnits(object, traits);
    const StoredUnitsChange change(baseUnits ? baseUnits->c_str() : nullptr,
                                   UnitsText(kind, unitsSystem));
    bool shownUnconverted = false;
    const std::string decimalSymbol = KvInterUtil_DecimalSymbol();

    for (int range = 1; range <= StoredRangeSlots; ++range) {
        // Parameter A of the range, read before B; blank or not a number counts as 0.
        double paramA = 0.0;
        for (RangeColumn column : AllRangeColumns) {
            const std::string& name = StoredSlotName(kind, column, range);
            CStrList& list = table.Column(column);
            // A read that finds the value fills the whole slot; one that does not is not
            // looked at.
            int inherited = 0;
            if (!object.GetValueWithInheritance(name.c_str(), slot, &inherited) ||
                !slot.IsNumber()) {
                list.AppendText("", static_cast<std::uint64_t>(CellOrigin::None));
                continue;
            }
            double value = slot.Number();
            switch (column) {
            case RangeColumn::Lower:
            case RangeColumn::Upper:
                value = change.Absolute(value);
                shownUnconverted = shownUnconverted || !change.Known();
                break;
            case RangeColumn::ParamA:
                paramA = value;
                break;
            case RangeColumn::ParamB:
                value = change.ParameterB(value, paramA);
                shownUnconverted = shownUnconverted || !change.Known();
                break;
            }
            const CellOrigin origin = inherited != 0 ? CellOrigin::Inherited : CellOrigin::Own;
            list.AppendText(LocalizedFixed(value, decimalSymbol),
                            static_cast<std::uint64_t>(origin));
        }
    }
    CriteriaOutcome read;
    read.kind = CriteriaOutcome::Kind::StoredRangesRead;
    if (shownUnconverted) {
        read.kind = CriteriaOutcome::Kind::StoredRangesUnconverted;
        read.storedUnits = change.StoredUnits();
    }
    return read;
}
