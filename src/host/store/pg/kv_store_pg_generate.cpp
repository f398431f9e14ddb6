// SPDX-License-Identifier: MIT
// Filling an empty store on a server with many objects at once: parent chains with
// attributes on their roots, streamed with COPY in one transaction.
#include <algorithm>
#include <string>
#include <vector>

#include "host/store/kv_store_engine.h"
#include "host/store/pg/kv_store_pg_conn.h"

namespace kvstore {
namespace {

// Objects streamed between two progress reports.
constexpr unsigned long long BatchSize = 8192;

// A text as a field of COPY's text format: backslash, tab and line ends escaped.
void AppendField(std::string& line, const std::string& text) {
    for (char c : text) {
        switch (c) {
        case '\\':
            line += "\\\\";
            break;
        case '\t':
            line += "\\t";
            break;
        case '\n':
            line += "\\n";
            break;
        case '\r':
            line += "\\r";
            break;
        default:
            line += c;
        }
    }
}

class Filler {
public:
    Filler(PGconn* connection, const KvGenerateChainsPlan& plan)
        : connection_(connection), plan_(plan) {}

    // Runs a statement without parameters; false with the reason when refused.
    bool Exec(const char* sql, pg::Result* kept = nullptr) {
        pg::Result result(PQexec(connection_, sql));
        if (!pg::Succeeded(result.get()) && PQresultStatus(result.get()) != PGRES_COPY_IN) {
            reason_ = pg::Reason(connection_, result.get());
            return false;
        }
        if (kept != nullptr) {
            *kept = std::move(result);
        }
        return true;
    }

    // Streams the rows that `line` makes for objects 0 to count - 1 into a COPY.
    template <typename MakeLines>
    bool Copy(const char* copySql, MakeLines makeLines, KvGenerateProgress progress,
              void* context) {
        if (!Exec(copySql)) {
            return false;
        }
        std::string buffer;
        for (unsigned long long begin = 0; begin < plan_.objectCount; begin += BatchSize) {
            const unsigned long long end = std::min(plan_.objectCount, begin + BatchSize);
            buffer.clear();
            for (unsigned long long index = begin; index < end; ++index) {
                makeLines(index, buffer);
            }
            if (PQputCopyData(connection_, buffer.data(), static_cast<int>(buffer.size())) != 1) {
                reason_ = pg::OneLine(PQerrorMessage(connection_));
                return false;
            }
            if (progress != nullptr) {
                progress(end, plan_.objectCount, context);
            }
        }
        if (PQputCopyEnd(connection_, nullptr) != 1) {
            reason_ = pg::OneLine(PQerrorMessage(connection_));
            return false;
        }
        const pg::Result done(PQgetResult(connection_));
        // Drain what follows, so that the connection is ready for the next statement.
        for (pg::Result more(PQgetResult(connection_)); more;
             more.reset(PQgetResult(connection_))) {
        }
        if (!pg::Succeeded(done.get())) {
            reason_ = pg::Reason(connection_, done.get());
            return false;
        }
        return true;
    }

    bool Fill(std::int64_t firstId, KvGenerateProgress progress, void* context) {
        const std::string user = std::to_string(plan_.userInstance);
        std::string scope;
        AppendField(scope, plan_.scope);
        std::string prefix;
        AppendField(prefix, plan_.namePrefix);
        const unsigned long long depth = plan_.depth;
        const auto objectLine = [&](unsigned long long index, std::string& out) {
            const std::int64_t id = firstId + static_cast<std::int64_t>(index);
            out += std::to_string(id);
            out += '\t';
            out += user;
            out += '\t';
            out += prefix;
            out += std::to_string(index / depth + 1);
            out += '-';
            out += std::to_string(index % depth + 1);
            out += '\t';
            out += scope;
            out += '\t';
            out += index % depth == 0 ? std::string("\\N") : std::to_string(id - 1);
            out += '\n';
        };
        // Every root's attributes; the rest of each line is the same for every root.
        std::vector<std::string> attributeTails;
        for (const KvGeneratedAttribute& attribute : plan_.rootAttributes) {
            std::string tail = "\t";
            AppendField(tail, attribute.name);
            if (attribute.isNumber) {
                tail += "\tnumber\t" + pg::NumberText(attribute.number) + "\t";
                AppendField(tail, attribute.units);
                tail += "\t\\N\n";
            } else {
                tail += "\ttext\t\\N\t\t";
                AppendField(tail, attribute.text);
                tail += "\n";
            }
            attributeTails.push_back(std::move(tail));
        }
        const auto attributeLines = [&](unsigned long long index, std::string& out) {
            if (index % depth != 0) {
                return;
            }
            const std::string id = std::to_string(firstId + static_cast<std::int64_t>(index));
            for (const std::string& tail : attributeTails) {
                out += id;
                out += tail;
            }
        };
        return Copy("COPY tolvex.objects (id, user_instance, name, scope, parent_id) FROM STDIN",
                    objectLine, progress, context) &&
               Copy("COPY tolvex.attributes (object_id, name, kind, number, units, text)"
                    " FROM STDIN",
                    attributeLines, nullptr, nullptr);
    }

    const std::string& reason() const { return reason_; }

private:
    PGconn* connection_;
    const KvGenerateChainsPlan& plan_;
    std::string reason_;
};

} // namespace

bool GenerateServerChains(PGconn* connection, const std::string& label,
                          const std::string& localSettings, const KvGenerateChainsPlan& plan,
                          KvGenerateProgress progress, void* progressContext, std::string* error) {
    if (!CheckGeneratePlan(plan, error)) {
        return false;
    }
    Filler filler(connection, plan);
    const auto fail = [&](const std::string& reason) {
        pg::RollBack(connection);
        *error = reason;
        return false;
    };
    // The table is locked for the fill, so that no other process adds an object between
    // the check that the store is empty and the end of the fill.
    pg::Result empty;
    if (!filler.Exec("BEGIN") || (!localSettings.empty() && !filler.Exec(localSettings.c_str())) ||
        !filler.Exec("LOCK TABLE tolvex.objects IN EXCLUSIVE MODE") ||
        !filler.Exec("SELECT NOT EXISTS (SELECT 1 FROM tolvex.objects),"
                     " nextval(pg_get_serial_sequence('tolvex.objects', 'id'))",
                     &empty)) {
        return fail("could not save to " + label + ": " + filler.reason());
    }
    if (pg::Value(empty.get(), 0, 0) != "t") {
        return fail(label + " holds objects already");
    }
    const std::int64_t firstId = pg::Integer(empty.get(), 0, 1);
    if (!filler.Fill(firstId, progress, progressContext)) {
        return fail("could not save to " + label + ": " + filler.reason());
    }
    const std::string lastId =
        std::to_string(firstId + static_cast<std::int64_t>(plan.objectCount) - 1);
    const pg::Result moved(pg::Run(connection,
                                   "SELECT setval(pg_get_serial_sequence('tolvex.objects', 'id'),"
                                   " $1::bigint)",
                                   {lastId}));
    if (!pg::Succeeded(moved.get())) {
        return fail("could not save to " + label + ": " + pg::Reason(connection, moved.get()));
    }
    if (!filler.Exec("COMMIT")) {
        return fail("could not save to " + label + ": " + filler.reason());
    }
    // The planner's statistics still describe the empty tables; without new ones it would
    // scan whole tables for every load until the server's own analysis comes round.
    filler.Exec("ANALYZE tolvex.objects, tolvex.attributes");
    return true;
}

} // namespace kvstore
