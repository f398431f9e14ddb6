// SPDX-License-Identifier: MIT
// Telling a server URI from a file path, and showing a URI without its password.
#include <tolvex/host/store/kv_store_location.h>

#include <array>
#include <cctype>

#include "host/store/kv_store_server.h"

namespace {

// Kept in lower case, because StartsWithNoCase folds only the location's letters before comparing.
constexpr std::array<std::string_view, 2> ServerSchemes{"postgresql://", "postgres://"};

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) {
        return false;
    }
    for (std::size_t index = 0; index < prefix.size(); ++index) {
        if (std::tolower(static_cast<unsigned char>(text[index])) != prefix[index]) {
            return false;
        }
    }
    return true;
}

} // namespace

std::size_t KvStore_ServerSchemeLength(std::string_view location) {
    for (std::string_view scheme : ServerSchemes) {
        if (StartsWithNoCase(location, scheme)) {
            return scheme.size();
        }
    }
    return 0;
}

bool KvStore_IsServerLocation(std::string_view location) {
    return KvStore_ServerSchemeLength(location) != 0;
}

std::string KvStore_MaskedLocation(std::string_view location) {
    // A file path returns here, before the call that would load the server engine's module.
    if (KvStore_ServerSchemeLength(location) == 0) {
        return std::string(location);
    }
    return kvstore::ShownServerLocation(std::string(location));
}
