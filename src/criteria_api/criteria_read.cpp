// SPDX-License-Identifier: MIT
// Reading an object's criteria as the dialog loads them, each value with its origin.
#include <map>

#include "criteria_api/criteria_table.h"
#include <tolvex/host/store/kv_store.h>

namespace tolvex {

namespace {

// A cell's data word says only that a value is inherited, not from where, so the giver's name and
// scope are looked up separately and held here.
struct Source {
    std::string name;
    std::string scope;
};

// The object each inherited attribute of the object comes from, by attribute name.
std::map<std::string, Source> InheritedSources(const ObjectId& object) {
    // Only inherited attributes are entered, so a miss in this map means that no source is known
    // for the name.
    std::map<std::string, Source> sources;
    std::vector<KvSeenAttribute> attributes;
    std::string ignored;
    // A failed listing does not fail the read: the map comes back empty, and inherited values keep
    // their origin but have a blank source name and scope.
    if (!KvStore_ListSeenAttributes(object.user, object.name.c_str(), ScopeOf(object).c_str(),
                                    &attributes, &ignored)) {
        return sources;
    }
    for (const KvSeenAttribute& attribute : attributes) {
        if (attribute.inherited) {
            sources[attribute.name] = Source{attribute.sourceName, attribute.sourceScope};
        }
    }
    return sources;
}

// The defaults flag outranks the data word, so in a default table even a cell marked Own reports
// Default. Edited, Local and unknown codes all come out as None.
Origin OriginOf(std::uint64_t data, bool fromDefaults) {
    if (fromDefaults) {
        return Origin::Default;
    }
    switch (static_cast<CellOrigin>(static_cast<std::uint32_t>(data))) {
    case CellOrigin::Own:
        return Origin::Own;
    case CellOrigin::Inherited:
        return Origin::Inherited;
    default:
        return Origin::None;
    }
}

} // namespace

bool ReadCriteria(const ObjectId& object, Kind kind, int unitsSystem, Criteria* criteria,
                  std::string* error) {
    const std::unique_ptr<CriteriaBinding> binding = LoadBinding(object, kind, unitsSystem, error);
    if (!binding) {
        return false;
    }
    const std::map<std::string, Source> sources = InheritedSources(object);
    const CriteriaKind criteriaKind = ToCriteriaKind(kind);
    // Built aside and moved to the caller only at the end, so a failed load leaves `*criteria` as
    // it was.
    Criteria result;
    result.kind = kind;
    result.unitsSystem = unitsSystem;
    result.units = UnitsText(kind, unitsSystem);
    result.fromDefaults = binding->tableFromDefaults;
    const RangeTable& table = binding->table;
    for (unsigned index = 0; index < table.rangeCount; ++index) {
        Range range;
        for (RangeColumn column : AllRangeColumns) {
            std::uint64_t data = 0;
            const char* text = table.Column(column).GetTextAt(static_cast<int>(index), &data);
            Value value;
            value.number = CellNumberOf(text);
            value.origin = OriginOf(data, binding->tableFromDefaults);
            // Parameter A is a percentage in every units system; the limits and B carry the kind's
            // units.
            value.units = column == RangeColumn::ParamA ? "%" : result.units;
            if (value.origin == Origin::Inherited) {
                // Attribute names count ranges from 1 while the table counts from 0, so index 2
                // looks up the attribute of range 3.
                const auto found = sources.find(
                    RangeAttributeName(criteriaKind, column, static_cast<int>(index) + 1));
                if (found != sources.end()) {
                    value.sourceName = found->second.name;
                    value.sourceScope = found->second.scope;
                }
            }
            ColumnValue(range, column) = value;
        }
        result.ranges.push_back(range);
    }
    *criteria = std::move(result);
    return true;
}

} // namespace tolvex
