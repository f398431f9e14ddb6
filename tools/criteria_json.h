// The criteria of an object as JSON, as `criteria show --format json` writes them and
// `criteria set --from` reads them back: numbers as numbers, a blank as null, each value
// with its units and origin, and a schema version.
#pragma once

#include <nlohmann/json.hpp>

#include <string>

#include "criteria_api/tolvex_criteria.h"

// The version of the criteria document that this program writes and reads.
inline constexpr int CriteriaSchemaVersion = 1;

const char* KindWord(tolvex::Kind kind);
nlohmann::ordered_json CriteriaToJson(const tolvex::ObjectId& object,
                                      const tolvex::Criteria& criteria);
// The ranges of a criteria document into `criteria`, whose kind and units system are
// already set. False, with `error` saying what is wrong, for a document that is not one
// of this schema, of another kind or units, or without five ranges.
bool CriteriaFromJson(const nlohmann::ordered_json& document, tolvex::Criteria* criteria,
                      std::string* error);
