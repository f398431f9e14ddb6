// SPDX-License-Identifier: MIT
// Running statements through libpq with bound parameters, and reading their results.
#include "host/store/pg/kv_store_pg_conn.h"

#include <charconv>
#include <cstdlib>

#include "base/utf8.h"
#include "host/store/kv_store_engine.h"

namespace kvstore::pg {

// Passes statements and their values to a PostgreSQL server as text, and turns its replies into
// C++ values or one-line messages. A caller runs a statement, tests the result with Succeeded,
// then reads its cells by row and column, or asks Reason why it failed. The number and array
// helpers work the other way, writing texts fit to be bound as parameters.
Result Run(PGconn* connection, const char* sql, const Parameters& parameters) {
    std::vector<const char*> values;
    values.reserve(parameters.size());
    for (const std::optional<std::string>& parameter : parameters) {
        // These pointers borrow from `parameters`, which must stay unchanged until the call below
        // returns; a null pointer sends NULL, unlike an empty string.
        values.push_back(parameter ? parameter->c_str() : nullptr);
    }
    CountServerRoundTrip();
    return Result(PQexecParams(connection, sql, static_cast<int>(values.size()), nullptr,
                               values.data(), nullptr, nullptr, 0));
}

void RollBack(PGconn* connection) {
    PQclear(PQexec(connection, "ROLLBACK"));
}

// A COPY that has just started counts as false here, so the fill's Exec tests PGRES_COPY_IN
// itself.
bool Succeeded(const PGresult* result) {
    if (result == nullptr) {
        return false;
    }
    const ExecStatusType status = PQresultStatus(result);
    return status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK;
}

std::string OneLine(std::string_view message) {
    std::string line;
    bool pendingBreak = false;
    for (char c : message) {
        if (c == '\n' || c == '\r') {
            // The break is only noted, and written once more text follows: leading and trailing
            // breaks vanish and a run of them gives one separator, so "a\r\n b\n" becomes "a; b".
            pendingBreak = !line.empty();
            continue;
        }
        if (pendingBreak) {
            line += "; ";
            pendingBreak = false;
            if (c == '\t' || c == ' ') {
                continue;
            }
        }
        line += c == '\t' ? ' ' : c;
    }
    return line;
}

std::string SqlState(const PGresult* result) {
    const char* state = result != nullptr ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    return state != nullptr ? state : "";
}

std::string Reason(PGconn* connection, const PGresult* result) {
    // The server's own message alone: its full text adds the statement's line and a caret
    // under it, which say nothing to a user.
    const char* primary =
        result != nullptr ? PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    if (primary != nullptr && *primary != '\0') {
        return OneLine(primary);
    }
    const char* message = result != nullptr ? PQresultErrorMessage(result) : "";
    // With no result, or one without a text, the reason can only come from the connection.
    if (message == nullptr || *message == '\0') {
        message = PQerrorMessage(connection);
    }
    std::string reason = OneLine(message != nullptr ? message : "");
    if (reason.rfind("ERROR:  ", 0) == 0) {
        reason.erase(0, 8);
    }
    return reason.empty() ? std::string("the server gave no reason") : reason;
}

bool IsUtf8(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const Utf8Character character = DecodeUtf8At(text, at);
        if (!character.wellFormed) {
            return false;
        }
        at += character.length;
    }
    return true;
}

std::string EscapedText(std::string_view text) {
    static constexpr char Digits[] = "0123456789ABCDEF";
    std::string escaped;
    for (char c : text) {
        // Where char is signed, a byte such as 0xC3 would be negative and index before Digits;
        // unsigned, it gives 12 and 3, written \xC3.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F) {
            escaped += c;
            continue;
        }
        escaped += "\\x";
        escaped += Digits[byte >> 4];
        escaped += Digits[byte & 0xF];
    }
    return escaped;
}

std::string Value(const PGresult* result, int row, int column) {
    return std::string(PQgetvalue(result, row, column),
                       static_cast<std::size_t>(PQgetlength(result, row, column)));
}

bool IsNull(const PGresult* result, int row, int column) {
    return PQgetisnull(result, row, column) != 0;
}

// NULL reads as 0, since its text is empty; IsNull tells the two apart.
std::int64_t Integer(const PGresult* result, int row, int column) {
    return std::strtoll(PQgetvalue(result, row, column), nullptr, 10);
}

double Number(const PGresult* result, int row, int column) {
    // from_chars does not follow the process's locale, whose decimal symbol may be a comma.
    const char* text = PQgetvalue(result, row, column);
    const char* end = text + PQgetlength(result, row, column);
    double value = 0.0;
    // On text that does not parse, or on NULL, `value` keeps its 0.0.
    std::from_chars(text, end, value);
    return value;
}

std::string IntegerText(std::int64_t value) {
    return std::to_string(value);
}

std::string NumberText(double value) {
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, written.ptr);
}

void ArrayText::Add(std::string_view value) {
    // The opening brace is always there, so a size above 1 means an element precedes and a comma
    // is due.
    text_ += text_.size() > 1 ? ",\"" : "\"";
    // Only a quote and a backslash are escaped: the runs between them go in whole.
    std::size_t run = 0;
    for (std::size_t at = 0; at < value.size(); ++at) {
        if (value[at] == '"' || value[at] == '\\') {
            text_.append(value.substr(run, at - run));
            text_ += '\\';
            // The next run starts at the escaped character itself, so it is copied after its
            // backslash: a"b goes in as a, \, then "b.
            run = at;
        }
    }
    text_.append(value.substr(run));
    text_ += '"';
}

void ArrayText::AddNull() {
    // Unquoted, the word is a null element; Add's quotes keep a text spelling NULL a text.
    text_ += text_.size() > 1 ? ",NULL" : "NULL";
}

std::string ArrayText::Take() {
    text_ += '}';
    std::string literal = std::move(text_);
    // A moved-from string has no specified content, so the brace is set afresh for the next array.
    text_.assign(1, '{');
    return literal;
}

std::string TextArray(const std::vector<std::optional<std::string>>& values) {
    ArrayText array;
    for (const std::optional<std::string>& value : values) {
        if (value) {
            array.Add(*value);
        } else {
            array.AddNull();
        }
    }
    return array.Take();
}

} // namespace kvstore::pg
