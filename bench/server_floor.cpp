// SPDX-License-Identifier: MIT
// The server floor's two statements.
#include "server_floor.h"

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

Result Run(PGconn* connection, const char* sql, const std::vector<std::string>& parameters) {
    std::vector<const char*> values;
    values.reserve(parameters.size());
    for (const std::string& parameter : parameters) {
        values.push_back(parameter.c_str());
    }
    return Result(PQexecParams(connection, sql, static_cast<int>(values.size()), nullptr,
                               values.data(), nullptr, nullptr, 0));
}

constexpr const char* NearestSql =
    "WITH RECURSIVE chain (depth, id, parent_id) AS ("
    " SELECT 0, id, parent_id FROM tolvex.objects"
    "  WHERE user_instance = 1 AND name = $1 AND scope = $2"
    " UNION ALL SELECT chain.depth + 1, o.id, o.parent_id FROM chain"
    "  JOIN tolvex.objects o ON o.id = chain.parent_id WHERE chain.depth < 256)"
    " SELECT DISTINCT ON (a.name) a.name, a.text FROM chain"
    " JOIN tolvex.attributes a ON a.object_id = chain.id AND a.name = ANY ($3::text[])"
    " ORDER BY a.name, chain.depth";

constexpr const char* SaveSql =
    "WITH target AS (UPDATE tolvex.objects SET revision = revision + 1"
    "  WHERE user_instance = 1 AND name = $1 AND scope = $2 RETURNING id)"
    " INSERT INTO tolvex.attributes (object_id, name, kind, units, text)"
    " SELECT target.id, v.name, 'text', '', v.text FROM target,"
    "  unnest($3::text[], $4::text[]) AS v (name, text)"
    " ON CONFLICT (object_id, name) DO UPDATE SET kind = excluded.kind,"
    "  number = NULL, units = excluded.units, text = excluded.text";

} // namespace

ServerFloor::ServerFloor(const std::string& uri, const std::vector<std::string>& names)
    : names_(TextArray(names)), connection_(PQconnectdb(uri.c_str())) {
    if (PQstatus(connection_.get()) != CONNECTION_OK) {
        error_ = PQerrorMessage(connection_.get());
    }
}

int ServerFloor::ReadNearest(const std::string& object, const std::string& scope) {
    const Result result = Run(connection_.get(), NearestSql, {object, scope, names_});
    return PQresultStatus(result.get()) == PGRES_TUPLES_OK ? PQntuples(result.get()) : -1;
}

bool ServerFloor::Save(const std::string& object, const std::string& scope, const Values& values) {
    std::vector<std::string> names;
    std::vector<std::string> texts;
    for (const auto& [name, text] : values) {
        names.push_back(name);
        texts.push_back(text);
    }
    const Result result =
        Run(connection_.get(), SaveSql, {object, scope, TextArray(names), TextArray(texts)});
    return PQresultStatus(result.get()) == PGRES_COMMAND_OK;
}
