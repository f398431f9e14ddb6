// SPDX-License-Identifier: MIT
// Where a store is: a file path, or the connection URI of a PostgreSQL server
// ("postgresql://..." or "postgres://...", as libpq reads it), and how to show a URI
// without its password.
#pragma once

#include <string>
#include <string_view>

// True when `location` names a store on a server rather than a file.
bool KvStore_IsServerLocation(std::string_view location);
// The length of the server scheme ("postgresql://", "postgres://", in any case) that
// `location` starts with; 0 for a file path.
std::size_t KvStore_ServerSchemeLength(std::string_view location);
// `location` as messages, logs and listings may show it: a server URI rebuilt from
// libpq's own parse of it (through the engine's module), a password given anywhere in it
// shown as "user:***@", and only its scheme and "***" when libpq cannot read it; a file
// path is unchanged.
std::string KvStore_MaskedLocation(std::string_view location);
