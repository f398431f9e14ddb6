// SPDX-License-Identifier: MIT
// The server floor's two statements, prepared once on its connection.
#include "server_floor.h"

#include <algorithm>
#include <cstddef>

namespace {

std::string TextArray(const std::vector<std::string>& values) {
    std::string array = "{";
    for (const std::string& value : values) {
        array += array.size() == 1 ? "\"" : ",\"";
        for (char c : value) {
            if (c == '"' || c == '\\') {
                array += '\\';
            }
            array += c;
        }
        array += '"';
    }
    return array + "}";
}

struct Clear {
    void operator()(PGresult* result) const { PQclear(result); }
};
using Result = std::unique_ptr<PGresult, Clear>;

Result RunPrepared(PGconn* connection, const char* name,
                   const std::vector<std::string>& parameters) {
    std::vector<const char*> values;
    values.reserve(parameters.size());
    for (const std::string& parameter : parameters) {
        values.push_back(parameter.c_str());
    }
    return Result(PQexecPrepared(connection, name, static_cast<int>(values.size()), values.data(),
                                 nullptr, nullptr, 0));
}

// The load: the chain walked by key, each object's attributes looked up by its key, with
// the links' revisions: the same rows the product reads.
constexpr const char* LoadSql =
    "WITH RECURSIVE chain (depth, id, parent_id, revision) AS ("
    " SELECT 0, id, parent_id, revision FROM tolvex.objects"
    "  WHERE user_instance = 1 AND name = $1::text AND scope = $2::text"
    " UNION ALL SELECT chain.depth + 1, o.id, o.parent_id, o.revision FROM chain"
    "  JOIN tolvex.objects o ON o.id = chain.parent_id WHERE chain.depth < 256)"
    " SELECT c.depth, c.id, c.revision, a.name, a.kind, a.number, a.units, a.text FROM chain c"
    " LEFT JOIN LATERAL (SELECT h.name, h.kind, h.number, h.units, h.text FROM tolvex.attributes h"
    "  WHERE h.object_id = c.id OFFSET 0) a ON true ORDER BY c.depth";

// The save: the revisions of the chain checked ($3 ids, $4 revisions: each link looked up
// by its key, as the load does, so that a small store's plan does not hash the whole
// objects table), the object's
// revision and history head ($7) advanced and the values put ($5 names, $6 texts, $10 the
// numbers, null for a text), with the change record the
// store writes: a row in changes and one per changed value ($8 names, $9 texts), in one
// statement. The floor's records take revisions below zero, so that they never meet the
// store's own (which count up from the object's revision); their hashes are not real ones.
constexpr const char* SaveSql =
    "WITH target AS (UPDATE tolvex.objects SET revision = revision + 1, history_head = $7::text"
    "  WHERE user_instance = 1 AND name = $1::text AND scope = $2::text"
    "   AND NOT EXISTS (SELECT 1 FROM unnest($3::bigint[], $4::bigint[]) AS e (id, revision)"
    "    LEFT JOIN LATERAL (SELECT h.revision FROM tolvex.objects h WHERE h.id = e.id OFFSET 0)"
    "     o ON true WHERE o.revision IS DISTINCT FROM e.revision)"
    "  RETURNING id),"
    " put AS (INSERT INTO tolvex.attributes (object_id, name, kind, number, units, text)"
    "  SELECT target.id, v.name, CASE WHEN v.number IS NULL THEN 'text' ELSE 'number' END,"
    "   v.number, '', CASE WHEN v.number IS NULL THEN v.text END FROM target,"
    "   unnest($5::text[], $6::text[], $10::float8[]) AS v (name, text, number)"
    "  ON CONFLICT (object_id, name) DO UPDATE SET kind = excluded.kind,"
    "   number = excluded.number, units = excluded.units, text = excluded.text RETURNING 1),"
    " change AS (INSERT INTO tolvex.changes (object_id, revision, kind, what, time_ms, program,"
    "   version, previous_hash, hash)"
    "  SELECT t.id, coalesce((SELECT min(c.revision) FROM tolvex.changes c"
    "   WHERE c.object_id = t.id), 0) - 1, 'pressure', 'save', 0, 'tolvex_bench', '1', $7::text,"
    "   $7::text FROM target t RETURNING id)"
    " INSERT INTO tolvex.change_attributes (change_id, name, before_kind, before_units,"
    "  before_text, after_kind, after_units, after_text)"
    " SELECT change.id, v.name, 'text', '', v.text, 'text', '', v.text FROM change,"
    "  unnest($8::text[], $9::text[]) AS v (name, text)";

// A hash's length of hex, as the store's head and records hold.
const std::string FloorHash(64, 'f');
// An edit of a limit changes two values: it and the neighbouring limit.
constexpr std::size_t ChangedByAnEdit = 2;

} // namespace

ServerFloor::ServerFloor(const std::string& uri, const std::vector<std::string>& names)
    : names_(TextArray(names)), connection_(PQconnectdb(uri.c_str())) {
    if (PQstatus(connection_.get()) != CONNECTION_OK) {
        error_ = PQerrorMessage(connection_.get());
        return;
    }
    const Result load(PQprepare(connection_.get(), "floor_load", LoadSql, 0, nullptr));
    const Result save(PQprepare(connection_.get(), "floor_save", SaveSql, 0, nullptr));
    if (PQresultStatus(load.get()) != PGRES_COMMAND_OK ||
        PQresultStatus(save.get()) != PGRES_COMMAND_OK) {
        error_ = PQerrorMessage(connection_.get());
    }
}

int ServerFloor::ReadNearest(const std::string& object, const std::string& scope) {
    const Result result = RunPrepared(connection_.get(), "floor_load", {object, scope});
    if (PQresultStatus(result.get()) != PGRES_TUPLES_OK) {
        return -1;
    }
    // The chain's revisions are what the save checks.
    ids_.clear();
    revisions_.clear();
    for (int row = 0; row < PQntuples(result.get()); ++row) {
        const std::string id = PQgetvalue(result.get(), row, 1);
        if (ids_.empty() || ids_.back() != id) {
            ids_.push_back(id);
            revisions_.push_back(PQgetvalue(result.get(), row, 2));
        }
    }
    return PQntuples(result.get());
}

bool ServerFloor::Save(const std::string& object, const std::string& scope, const Values& values) {
    std::vector<std::string> names;
    std::vector<std::string> texts;
    std::string numbers = "{";
    for (const Value& value : values) {
        names.push_back(value.name);
        texts.push_back(value.text);
        numbers += numbers.size() == 1 ? "" : ",";
        numbers += value.isNumber ? value.text : "NULL";
    }
    numbers += "}";
    const std::vector<std::string> changedNames(
        names.begin(),
        names.begin() + static_cast<std::ptrdiff_t>(std::min(ChangedByAnEdit, names.size())));
    const std::vector<std::string> changedTexts(
        texts.begin(),
        texts.begin() + static_cast<std::ptrdiff_t>(std::min(ChangedByAnEdit, texts.size())));
    const Result result = RunPrepared(connection_.get(), "floor_save",
                                      {object, scope, TextArray(ids_), TextArray(revisions_),
                                       TextArray(names), TextArray(texts), FloorHash,
                                       TextArray(changedNames), TextArray(changedTexts), numbers});
    const bool stored = PQresultStatus(result.get()) == PGRES_COMMAND_OK &&
                        std::string(PQcmdTuples(result.get())) != "0";
    if (stored && !revisions_.empty()) {
        revisions_.front() = std::to_string(std::stoll(revisions_.front()) + 1);
    }
    return stored;
}
