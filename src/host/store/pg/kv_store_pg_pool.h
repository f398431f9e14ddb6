// SPDX-License-Identifier: MIT
// The store URI's own parameter `pool`, which libpq does not know: `pool=transaction`
// tells that a connection pooler in transaction mode (such as PgBouncer's) stands between
// the store and its server. It is taken out of the URI before libpq reads the rest.
#pragma once

#include <string>
#include <string_view>

namespace kvstore::pg {

// How the server sessions that a connection reaches are kept.
enum class Pooling {
    None,        // one server session of our own for the connection's life
    Transaction, // a pooler hands each transaction whichever server session is free
};

// The URI parameter and its values.
inline constexpr std::string_view PoolParameter = "pool";
inline constexpr std::string_view TransactionPooling = "transaction";
inline constexpr std::string_view SessionPooling = "session";

// A location split into how it is pooled and the rest, as libpq reads it.
struct PooledLocation {
    Pooling pooling = Pooling::None;
    std::string libpqLocation; // the location without the pool parameter
    std::string problem;       // why the pool parameter is refused; empty when fine
};

// Takes the pool parameter (`pool=transaction`, or `pool=session`, the same as none)
// out of the query of a URI; a key=value location is left as it is.
PooledLocation SplitPooling(std::string_view location);

} // namespace kvstore::pg
