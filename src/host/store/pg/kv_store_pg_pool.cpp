// SPDX-License-Identifier: MIT
// Taking the store's own `pool` parameter out of a server URI's query.
#include "host/store/pg/kv_store_pg_pool.h"

#include <tolvex/host/store/kv_store_location.h>

namespace kvstore::pg {

PooledLocation SplitPooling(std::string_view location) {
    PooledLocation split;
    const std::size_t query = location.find('?');
    // A key=value string or a URI without a query goes back unchanged, with the pooling a new
    // PooledLocation starts with.
    if (KvStore_ServerSchemeLength(location) == 0 || query == std::string_view::npos) {
        split.libpqLocation = std::string(location);
        return split;
    }
    std::string kept(location.substr(0, query));
    // It stays '?' until a parameter is kept, so "?pool=transaction&sslmode=require" becomes
    // "?sslmode=require", and a query of pool alone leaves no '?' behind.
    char separator = '?';
    std::size_t start = query + 1;
    // The last pair sets `end` to the size and `start` one past it, which ends the loop. An '&' at
    // the end gives one more, empty pair, which is dropped.
    while (start <= location.size()) {
        std::size_t end = location.find('&', start);
        if (end == std::string_view::npos) {
            end = location.size();
        }
        const std::string_view pair = location.substr(start, end - start);
        start = end + 1;
        const std::size_t equals = pair.find('=');
        // Without '=' the whole pair is the key, since substr accepts npos as a length.
        const std::string_view key = pair.substr(0, equals);
        if (key != PoolParameter) {
            if (!pair.empty()) {
                kept += separator;
                kept += pair;
                separator = '&';
            }
            continue;
        }
        const std::string_view value =
            equals == std::string_view::npos ? std::string_view() : pair.substr(equals + 1);
        if (value == TransactionPooling) {
            split.pooling = Pooling::Transaction;
        } else if (value == SessionPooling) {
            split.pooling = Pooling::None;
        } else {
            // The parameter is still left out of the kept text, and a later valid one does not
            // clear the problem.
            split.problem = "its parameter pool takes transaction (a pooler in transaction "
                            "mode stands before the server) or session";
        }
    }
    split.libpqLocation = std::move(kept);
    return split;
}

} // namespace kvstore::pg
