// SPDX-License-Identifier: MIT
// The criteria of an object as JSON, as `criteria show --format json` writes them and
// `criteria set --from` reads them back: numbers as numbers, a blank as null, each value
// with its units and origin, and a schema version.
#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <optional>
#include <string>

#include <tolvex/criteria_api/tolvex_criteria.h>

// The version of the criteria document that this program writes and reads.
inline constexpr int CriteriaSchemaVersion = 1;
// The most a criteria document may hold: one is a few kilobytes; anything this long is
// refused rather than read without end (/dev/zero, a runaway generator).
inline constexpr std::size_t CriteriaDocumentSizeLimit = std::size_t{16} * 1024 * 1024;
// The deepest nesting of arrays and objects a criteria document may have: a document is
// five deep at most (a value's "from" inside a value inside a range inside "ranges"); a
// deeper one is refused while it is parsed, before any of it is built.
inline constexpr int CriteriaDocumentDepthLimit = 16;

const char* KindWord(tolvex::Kind kind);
nlohmann::ordered_json CriteriaToJson(const tolvex::ObjectId& object,
                                      const tolvex::Criteria& criteria);

// The criteria document at `from` ("-": standard input), read and parsed: at most
// CriteriaDocumentSizeLimit bytes of a regular file, a pipe or standard input, nested at
// most CriteriaDocumentDepthLimit deep. Nothing, with `error` saying what is wrong (a
// closed or empty standard input, a folder or a device, too large, too deep, the line and
// column of a syntax error), when it is none.
std::optional<nlohmann::ordered_json> ReadCriteriaDocument(const std::string& from,
                                                           std::string* error);

// The ranges of a criteria document into `criteria`, whose kind and units system are
// already set. False, with `error` naming the field by its path (`ranges[2].lower`) and
// saying what is wrong, for a document that is not one of this schema (a field of the
// wrong type or out of range), of another kind or units, or without five ranges.
bool CriteriaFromJson(const nlohmann::ordered_json& document, tolvex::Criteria* criteria,
                      std::string* error);
