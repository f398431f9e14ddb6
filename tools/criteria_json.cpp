// Criteria documents: writing and reading the JSON form of an object's criteria.
#include "criteria_json.h"

#include <array>

namespace {

using json = nlohmann::ordered_json;

struct ColumnKey {
    const char* key;
    tolvex::Value tolvex::Range::*member;
};
constexpr std::array<ColumnKey, 4> ColumnKeys{{{"lower", &tolvex::Range::lower},
                                               {"upper", &tolvex::Range::upper},
                                               {"a", &tolvex::Range::paramA},
                                               {"b", &tolvex::Range::paramB}}};

const char* OriginWord(tolvex::Origin origin) {
    switch (origin) {
    case tolvex::Origin::Own:
        return "own";
    case tolvex::Origin::Inherited:
        return "inherited";
    case tolvex::Origin::Default:
        return "default";
    case tolvex::Origin::None:
        break;
    }
    return "none";
}

json ValueToJson(const tolvex::Value& value) {
    json out;
    out["value"] = value.number ? json(*value.number) : json(nullptr);
    out["units"] = value.units;
    out["origin"] = OriginWord(value.origin);
    if (value.origin == tolvex::Origin::Inherited) {
        out["from"] = {{"name", value.sourceName}, {"scope", value.sourceScope}};
    }
    return out;
}

// A value as the document gives it: {"value": N or null, ...}, or N or null alone.
bool ValueFromJson(const json& item, std::optional<double>* number) {
    const json& value = item.is_object() ? item.value("value", json(nullptr)) : item;
    if (value.is_null()) {
        *number = std::nullopt;
        return true;
    }
    if (!value.is_number()) {
        return false;
    }
    *number = value.get<double>();
    return true;
}

} // namespace

const char* KindWord(tolvex::Kind kind) {
    return kind == tolvex::Kind::Temperature ? "temperature" : "pressure";
}

json CriteriaToJson(const tolvex::ObjectId& object, const tolvex::Criteria& criteria) {
    json ranges = json::array();
    for (std::size_t index = 0; index < criteria.ranges.size(); ++index) {
        json range{{"range", index + 1}};
        for (const ColumnKey& column : ColumnKeys) {
            range[column.key] = ValueToJson(criteria.ranges[index].*column.member);
        }
        ranges.push_back(range);
    }
    return json{{"schema", CriteriaSchemaVersion},
                {"object", {{"name", object.name}, {"scope", object.scope}, {"user", object.user}}},
                {"kind", KindWord(criteria.kind)},
                {"units", criteria.units},
                {"unitsSystem", criteria.unitsSystem},
                {"defaults", criteria.fromDefaults},
                {"ranges", ranges}};
}

bool CriteriaFromJson(const json& document, tolvex::Criteria* criteria, std::string* error) {
    if (!document.is_object() || !document.contains("ranges")) {
        *error = "not a criteria document: no \"ranges\"";
        return false;
    }
    const json schema = document.value("schema", json(nullptr));
    if (!schema.is_number_integer() || schema.get<int>() != CriteriaSchemaVersion) {
        *error = "not a criteria document of schema " + std::to_string(CriteriaSchemaVersion) +
                 " (\"schema\" is " + schema.dump() + ")";
        return false;
    }
    const std::string kind = document.value("kind", std::string(KindWord(criteria->kind)));
    if (kind != KindWord(criteria->kind)) {
        *error = "the document holds " + kind + " criteria; pass --kind " + kind;
        return false;
    }
    const std::string units = document.value("units", criteria->units);
    if (units != criteria->units) {
        *error = "the document's values are in " + units + ", not " + criteria->units +
                 "; pass the --units they were shown in";
        return false;
    }
    const json& ranges = document["ranges"];
    if (!ranges.is_array() || ranges.size() != 5) {
        *error = "\"ranges\" must be a list of 5 ranges";
        return false;
    }
    criteria->ranges.clear();
    for (std::size_t index = 0; index < ranges.size(); ++index) {
        tolvex::Range range;
        for (const ColumnKey& column : ColumnKeys) {
            const json& item = ranges[index].is_object()
                                   ? ranges[index].value(column.key, json(nullptr))
                                   : json(nullptr);
            if (!ranges[index].is_object() ||
                !ValueFromJson(item, &(range.*column.member).number)) {
                *error = "range " + std::to_string(index + 1) + ": \"" + column.key +
                         "\" must be a number or null";
                return false;
            }
        }
        criteria->ranges.push_back(range);
    }
    return true;
}
