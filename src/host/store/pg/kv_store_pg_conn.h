// SPDX-License-Identifier: MIT
// Our own RAII wrappers of libpq, the PostgreSQL server's client library: a connection
// finished when it goes out of scope, a result cleared when it does, and statements run
// with their values bound as parameters (never spliced into the SQL).
#pragma once

#include <libpq-fe.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kvstore::pg {

struct ConnectionFinisher {
    void operator()(PGconn* connection) const { PQfinish(connection); }
};
using Connection = std::unique_ptr<PGconn, ConnectionFinisher>;

struct ResultClearer {
    void operator()(PGresult* result) const { PQclear(result); }
};
using Result = std::unique_ptr<PGresult, ResultClearer>;

// The values of a statement's parameters $1, $2...; nothing stands for SQL's NULL.
using Parameters = std::vector<std::optional<std::string>>;

// Runs one statement with its parameters as texts, in one round trip. The result is
// null only when libpq could not send it at all. It counts as
// one round trip (CountServerRoundTrip).
Result Run(PGconn* connection, const char* sql, const Parameters& parameters);
// Ends the connection's open transaction after a statement in it failed, whose error is
// the one reported: the rollback's own result is freed unread.
void RollBack(PGconn* connection);
// True when the result is one of success (rows, or a command done).
bool Succeeded(const PGresult* result);
// The server's SQLSTATE code of a failed statement ("55P03"); empty when it gave none.
std::string SqlState(const PGresult* result);
// The server's reason (its primary message, without the statement it quotes) or libpq's,
// in one line.
std::string Reason(PGconn* connection, const PGresult* result);
// libpq's text of a failure in one line: its lines joined with "; ".
std::string OneLine(std::string_view message);

// True when `text` is valid UTF-8 (what a database of encoding UTF8 takes).
bool IsUtf8(std::string_view text);
// `text` for a message, every byte outside printable ASCII written as \xNN.
std::string EscapedText(std::string_view text);

// A value of a result; empty for SQL's NULL.
std::string Value(const PGresult* result, int row, int column);
bool IsNull(const PGresult* result, int row, int column);
std::int64_t Integer(const PGresult* result, int row, int column);
double Number(const PGresult* result, int row, int column);

// The text form the server reads back exactly: integers and doubles (shortest exact).
std::string IntegerText(std::int64_t value);
std::string NumberText(double value);
// An array literal of texts ('{"a","b"}'), built one element at a time straight into its
// text (a save's arrays are made once, without a copy of each value first); read by the
// server as data, whatever the texts hold.
class ArrayText {
public:
    // Room for a save's longest array (its names) from the start, so that building it
    // does not move it again and again as it grows.
    ArrayText() {
        text_.reserve(1024);
        text_ += '{';
    }

    void Add(std::string_view value);
    void AddNull();
    // The literal; the builder is empty afterwards.
    std::string Take();

private:
    std::string text_;
};
// The array literal of `values`, nothing in it standing for NULL.
std::string TextArray(const std::vector<std::optional<std::string>>& values);

} // namespace kvstore::pg
