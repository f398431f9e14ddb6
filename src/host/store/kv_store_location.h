// Where a store is: a file path, or the connection URI of a PostgreSQL server
// ("postgresql://..." or "postgres://...", as libpq reads it), and how to show a URI
// without its password.
#pragma once

#include <string>
#include <string_view>

// True when `location` names a store on a server rather than a file.
bool KvStore_IsServerLocation(std::string_view location);
// `location` as messages, logs and listings may show it: in a server URI the password
// of the user part ("user:secret@") and every "password=" parameter become "***"; a file
// path is unchanged.
std::string KvStore_MaskedLocation(std::string_view location);
