// SPDX-License-Identifier: MIT
// Criteria documents: writing and reading the JSON form of an object's criteria.
#include "criteria_json.h"

#include <array>
#include <cmath>
#include <limits>

namespace {

using json = nlohmann::ordered_json;

// Pairs a document key with the member of tolvex::Range that it stands for. The writer and the
// reader both walk the table of these pairs, so a key added, renamed or dropped there changes both
// directions together.
struct ColumnKey {
    const char* key;
    tolvex::Value tolvex::Range::*member;
};
// The order matters for the output: ordered_json keeps keys as they were inserted, so a range is
// written as lower, upper, a, b. It also decides which bad field of a range is reported first.
constexpr std::array<ColumnKey, 4> ColumnKeys{{{"lower", &tolvex::Range::lower},
                                               {"upper", &tolvex::Range::upper},
                                               {"a", &tolvex::Range::paramA},
                                               {"b", &tolvex::Range::paramB}}};

// Origin::None leaves the switch and shares the last return with any value outside the
// enumeration. With no default label, a compiler can still warn when a new origin is not handled.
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
    // A blank is written as an explicit null, so "value" is present in each value object. Both
    // branches are wrapped in json because the conditional operator needs one common type.
    out["value"] = value.number ? json(*value.number) : json(nullptr);
    out["units"] = value.units;
    out["origin"] = OriginWord(value.origin);
    if (value.origin == tolvex::Origin::Inherited) {
        out["from"] = {{"name", value.sourceName}, {"scope", value.sourceScope}};
    }
    return out;
}

} // namespace

// Any kind other than Temperature gives "pressure". CriteriaFromJson compares the document's
// "kind" with these exact words, so changing one makes documents already written unreadable.
const char* KindWord(tolvex::Kind kind) {
    return kind == tolvex::Kind::Temperature ? "temperature" : "pressure";
}

json CriteriaToJson(const tolvex::ObjectId& object, const tolvex::Criteria& criteria) {
    json ranges = json::array();
    for (std::size_t index = 0; index < criteria.ranges.size(); ++index) {
        // Ranges are numbered from 1 here, while error paths count from 0: the item written with
        // "range": 1 is ranges[0] in a message.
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

namespace {

// Reading a document field by field; each check names the field by its path in the
// document (`ranges[2].lower.value`) and says what it must be.
class DocumentReader {
public:
    // The string is borrowed, not owned: it must outlive the reader and must not be null, as Fail
    // writes through it unchecked.
    explicit DocumentReader(std::string* error) : error_(error) {}

    // Returns false so that a check can end with `return reader.Fail(...)`. Each call overwrites
    // the message, so callers stop at the first failure to keep the one that names the cause.
    bool Fail(const std::string& path, const std::string& what) {
        *error_ = "\"" + path + "\" " + what;
        return false;
    }
    // A number is shown by its digits, since its type alone would not explain the refusal: 1.5 for
    // a whole number gives "must be a whole number, not 1.5".
    bool WrongType(const std::string& path, const char* wanted, const json& found) {
        return Fail(path, std::string("must be ") + wanted + ", not " +
                              (found.is_number() ? found.dump() : DescribedType(found)));
    }

    // A text, when present.
    bool OptionalText(const json& parent, const char* key, const std::string& path,
                      std::optional<std::string>* text) {
        const auto found = parent.find(key);
        // A missing key succeeds and leaves *text as it was, so the caller's empty optional means
        // "not given". An explicit null is not missing: it is refused as the wrong type.
        if (found == parent.end()) {
            return true;
        }
        if (!found->is_string()) {
            return WrongType(path, "a text", *found);
        }
        *text = found->get<std::string>();
        return true;
    }

    // A whole number from `lowest` to `highest`, when present.
    bool OptionalWhole(const json& parent, const char* key, const std::string& path,
                       std::int64_t lowest, std::int64_t highest,
                       std::optional<std::int64_t>* number) {
        const auto found = parent.find(key);
        if (found == parent.end()) {
            return true;
        }
        // True for signed and unsigned integers alike, but not for 2.0, which the parser holds as
        // a floating-point number.
        if (!found->is_number_integer()) {
            return WrongType(path, "a whole number", *found);
        }
        // The parser holds non-negative integers as unsigned. They are compared as such because a
        // conversion to int64 could turn a huge one negative: 18446744073709551615 would become
        // -1. `highest` must not be negative, as it is cast to unsigned.
        const bool fits =
            found->is_number_unsigned()
                ? found->get<std::uint64_t>() <= static_cast<std::uint64_t>(highest)
                : found->get<std::int64_t>() >= lowest && found->get<std::int64_t>() <= highest;
        if (!fits) {
            return Fail(path, "is " + found->dump() + "; it must be from " +
                                  std::to_string(lowest) + " to " + std::to_string(highest));
        }
        *number = found->get<std::int64_t>();
        return true;
    }

    // An object, when present.
    bool OptionalObject(const json& parent, const char* key, const std::string& path) {
        const auto found = parent.find(key);
        // The order of the terms matters: `found` may be dereferenced only once it is known to
        // exist, and WrongType, which writes the message and returns false, runs only when both
        // earlier terms fail.
        return found == parent.end() || found->is_object() || WrongType(path, "an object", *found);
    }

private:
    static const char* DescribedType(const json& value) {
        switch (value.type()) {
        case json::value_t::null:
            return "null";
        case json::value_t::boolean:
            return "true or false";
        case json::value_t::string:
            return "a text";
        case json::value_t::array:
            return "a list";
        case json::value_t::object:
            return "an object";
        default:
            return value.type_name();
        }
    }

    std::string* error_;
};

// A number of the table as the document gives it: a number, null (blank), or an object
// {"value": number or null, "units", "origin", "from"} as `criteria show` writes it. A
// missing value is blank.
bool ValueFromJson(DocumentReader& reader, const json& range, const char* key,
                   const std::string& path, const std::string& units,
                   std::optional<double>* number) {
    const auto found = range.find(key);
    if (found == range.end() || found->is_null()) {
        *number = std::nullopt;
        return true;
    }
    // `value` and `valuePath` move together, so the checks at the end serve both forms and still
    // name the right field: `ranges[2].lower` for a bare number, `ranges[2].lower.value` for an
    // object.
    const json* value = &*found;
    std::string valuePath = path;
    if (found->is_object()) {
        std::optional<std::string> shownUnits;
        std::optional<std::string> origin;
        // "origin" and "from" are checked for their type only; their contents are not used.
        if (!reader.OptionalText(*found, "units", path + ".units", &shownUnits) ||
            !reader.OptionalText(*found, "origin", path + ".origin", &origin) ||
            !reader.OptionalObject(*found, "from", path + ".from")) {
            return false;
        }
        // The texts must match exactly; nothing is converted. A bare number, or an object without
        // "units", is taken to be in `units`.
        if (shownUnits && *shownUnits != units) {
            return reader.Fail(path + ".units", "is \"" + *shownUnits +
                                                    "\"; the value must be in " + units +
                                                    ", as the document's units say");
        }
        const auto inner = found->find("value");
        // Comes after the units check, so a blank with the wrong units is still refused.
        if (inner == found->end() || inner->is_null()) {
            *number = std::nullopt;
            return true;
        }
        value = &*inner;
        valuePath = path + ".value";
    }
    if (!value->is_number()) {
        return reader.WrongType(valuePath, "a number or null", *value);
    }
    const double read = value->get<double>();
    // JSON text cannot spell NaN or infinity, but a json value built in code can hold them.
    if (!std::isfinite(read)) {
        return reader.Fail(valuePath, "must be a finite number");
    }
    *number = read;
    return true;
}

// Checks only the shape of "object". It is not compared with the object being set, so a document
// shown for one object can be applied to another.
bool CheckObjectField(DocumentReader& reader, const json& document) {
    if (!reader.OptionalObject(document, "object", "object")) {
        return false;
    }
    const auto object = document.find("object");
    if (object == document.end()) {
        return true;
    }
    std::optional<std::string> text;
    if (!reader.OptionalText(*object, "name", "object.name", &text) ||
        !reader.OptionalText(*object, "scope", "object.scope", &text)) {
        return false;
    }
    // A user instance is the host's unsigned long: any whole number from 0.
    const auto user = object->find("user");
    if (user != object->end() && !user->is_number_unsigned()) {
        return reader.WrongType("object.user", "a whole number from 0", *user);
    }
    return true;
}

// Clears the ranges and refills them one by one, so after a failure `criteria` holds only the
// ranges before the bad one and must not be used.
bool RangesFromJson(DocumentReader& reader, const json& ranges, tolvex::Criteria* criteria) {
    criteria->ranges.clear();
    for (std::size_t index = 0; index < ranges.size(); ++index) {
        const std::string path = "ranges[" + std::to_string(index) + "]";
        const json& item = ranges[index];
        if (!item.is_object()) {
            return reader.WrongType(path, "an object", item);
        }
        std::optional<std::int64_t> number;
        if (!reader.OptionalWhole(item, "range", path + ".range", 1, 5, &number)) {
            return false;
        }
        // The position decides which range an item is; "range" only confirms it. A second item
        // with "range": 3 is refused, which catches a list that was reordered by hand.
        if (number && *number != static_cast<std::int64_t>(index) + 1) {
            return reader.Fail(path + ".range", "is " + std::to_string(*number) +
                                                    ", but the ranges stand in order: this is "
                                                    "range " +
                                                    std::to_string(index + 1));
        }
        tolvex::Range range;
        for (const ColumnKey& column : ColumnKeys) {
            // paramA is a percentage whatever the units of the table; the other three columns are
            // in the criteria's own units.
            const std::string units =
                column.member == &tolvex::Range::paramA ? std::string("%") : criteria->units;
            // Only `number` is filled in; the other members of the value stay as a new
            // tolvex::Range has them.
            if (!ValueFromJson(reader, item, column.key, path + "." + column.key, units,
                               &(range.*column.member).number)) {
                return false;
            }
        }
        criteria->ranges.push_back(range);
    }
    return true;
}

} // namespace

// Checks run from the whole to the detail, the schema before the fields that depend on it.
// `criteria` supplies the expected kind and units and is not changed until RangesFromJson runs, so
// an earlier refusal leaves it intact.
bool CriteriaFromJson(const json& document, tolvex::Criteria* criteria, std::string* error) {
    DocumentReader reader(error);
    if (!document.is_object()) {
        *error = "not a criteria document: it must be a JSON object, as 'criteria show "
                 "--format json' writes it";
        return false;
    }
    if (!document.contains("ranges")) {
        *error = "not a criteria document: no \"ranges\"";
        return false;
    }
    if (!document.contains("schema")) {
        *error = "not a criteria document of schema " + std::to_string(CriteriaSchemaVersion) +
                 ": no \"schema\"";
        return false;
    }
    // operator[] on a const json requires the key to exist, so the contains checks above must stay
    // ahead of this line and of the read of "ranges".
    const json& schema = document["schema"];
    if (!schema.is_number_integer()) {
        return reader.WrongType("schema", "a whole number", schema);
    }
    // Compared as json values, so a parsed unsigned 1 equals the int constant, and a huge number
    // is not narrowed first.
    if (schema != json(CriteriaSchemaVersion)) {
        return reader.Fail("schema", "is " + schema.dump() +
                                         "; this program reads criteria "
                                         "documents of schema " +
                                         std::to_string(CriteriaSchemaVersion));
    }
    std::optional<std::string> kind;
    std::optional<std::string> units;
    std::optional<std::int64_t> unitsSystem;
    if (!reader.OptionalText(document, "kind", "kind", &kind) ||
        !reader.OptionalText(document, "units", "units", &units) ||
        !reader.OptionalWhole(document, "unitsSystem", "unitsSystem",
                              std::numeric_limits<int>::min(), std::numeric_limits<int>::max(),
                              &unitsSystem) ||
        !CheckObjectField(reader, document)) {
        return false;
    }
    if (const auto defaults = document.find("defaults");
        defaults != document.end() && !defaults->is_boolean()) {
        return reader.WrongType("defaults", "true or false", *defaults);
    }
    // A known but different kind gets advice instead of a field error: a "temperature" document
    // read for pressure says to pass --kind temperature. A document without "kind" is accepted.
    if (kind && *kind != KindWord(criteria->kind)) {
        if (*kind != "pressure" && *kind != "temperature") {
            return reader.Fail("kind", "is \"" + *kind + "\"; it must be pressure or temperature");
        }
        *error = "the document holds " + *kind + " criteria; pass --kind " + *kind;
        return false;
    }
    // Numbers are taken over unconverted, so a mismatch here would store them in the wrong units.
    if (units && *units != criteria->units) {
        *error = "the document's values are in " + *units + ", not " + criteria->units +
                 "; pass the --units they were shown in";
        return false;
    }
    const json& ranges = document["ranges"];
    if (!ranges.is_array()) {
        return reader.WrongType("ranges", "a list of 5 ranges", ranges);
    }
    if (ranges.size() != 5) {
        return reader.Fail("ranges",
                           "must be a list of 5 ranges, not " + std::to_string(ranges.size()));
    }
    return RangesFromJson(reader, ranges, criteria);
}
