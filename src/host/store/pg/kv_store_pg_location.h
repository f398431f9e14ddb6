// SPDX-License-Identifier: MIT
// A server store's location as libpq reads it: its options parsed by libpq itself, the
// form that messages may show (no password), and the options a connection is opened
// with (a default connect timeout, and a session pinned to the store's schema).
#pragma once

#include <libpq-fe.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/store/pg/kv_store_pg_pool.h"

namespace kvstore::pg {

struct OptionsFreer {
    void operator()(PQconninfoOption* options) const { PQconninfoFree(options); }
};
using ParsedOptions = std::unique_ptr<PQconninfoOption, OptionsFreer>;

// How long a connection waits for each host to answer when neither the URI
// (connect_timeout) nor the environment (PGCONNECT_TIMEOUT) says: a host that takes TCP
// but never answers then gives way to the next host, or to a one-line failure.
inline constexpr const char* DefaultConnectTimeoutSeconds = "5";
// The session's search path, given in the connection's startup packet (no round trip),
// over any set on the database or the role: the server's own catalog, and temporary
// objects after it, so that none stands in for one of the catalog. No other schema is
// searched, the store's own included (every statement names its tables with their
// schema): a function or operator that whoever may create one put in a schema, even one
// that fits the arguments better than the catalog's, never runs in a load or a save.
inline constexpr const char* PinnedSearchPath = "-csearch_path=pg_catalog,pg_temp";

// `location` as libpq must be given it: a URI's scheme in lower case (libpq matches it
// case-sensitively, and reads any other text as key=value pairs); other text unchanged.
std::string LibpqLocation(std::string_view location);

// libpq's parse of a URI or a key=value string; null, with libpq's reason filtered
// (FilteredParseError) in `reason`, when libpq cannot read it.
ParsedOptions ParseLocation(std::string_view location, std::string* reason);

// The value of one option of a parse; nothing when it is not given (or empty).
std::optional<std::string> OptionValue(const PQconninfoOption* options, std::string_view keyword);

// How messages show a location: a server URI rebuilt from libpq's parse of it, its
// password (wherever it was given) shown as "***"; a URI that libpq cannot read shows its
// scheme and "***" alone, for any part of it may hold the password.
std::string ShownServerLocation(std::string_view location);

// The options of a connection to `parsed`, as PQconnectdbParams takes them (with
// expand_dbname 0): those of the location, a connect timeout when none is given, and the
// pinned search path after any options the location or PGOPTIONS give. Through a pooler
// in transaction mode no session options are sent (a pooler refuses them, and they would
// not hold for the next transaction): each transaction pins the search path itself.
class ConnectOptions {
public:
    ConnectOptions(const PQconninfoOption* parsed, Pooling pooling);
    const char* const* keywords() const { return keywordPointers_.data(); }
    const char* const* values() const { return valuePointers_.data(); }

private:
    std::vector<std::string> keywords_;
    std::vector<std::string> values_;
    std::vector<const char*> keywordPointers_;
    std::vector<const char*> valuePointers_;
};

// How long a connection goes on trying the hosts of a location that lists more than one
// (a cluster failing over: its primary gone, a standby not yet promoted) before it gives
// up: each host's connect timeout (the URI's connect_timeout, else PGCONNECT_TIMEOUT,
// else DefaultConnectTimeoutSeconds; 2 at least, as libpq waits), once per host. 0 for a
// location of one host, where there is nothing to wait for.
int FailoverWaitSeconds(const PQconninfoOption* parsed);

// A host name as messages show it: a name that holds '@' (the rest of a password that held
// one, which libpq took for the start of the host) shows what follows the last '@' alone.
std::string ShownHost(std::string_view host);

// libpq's text of a failed connection or statement as users may see it: every text the
// location holds as its password, and every part of a host name that ShownHost leaves
// out, replaced by "***".
std::string FilteredLibpqText(std::string text, const PQconninfoOption* parsed);

} // namespace kvstore::pg
