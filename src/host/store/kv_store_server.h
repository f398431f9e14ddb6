// SPDX-License-Identifier: MIT
// The PostgreSQL store engine's module: libtolvex_store_pg.so of the module folder,
// loaded at the first opening of a server store so that a process whose store is a file
// never loads libpq and the libraries it needs.
#pragma once

#include <memory>
#include <string>

#include "host/store/kv_store_engine.h"

namespace kvstore {

// The module's file name, in the folder of the host library (build folder and installed).
inline constexpr const char* ServerEngineModule = "libtolvex_store_pg.so";
// The function the module exports, of type OpenServerEngine.
inline constexpr const char* ServerEngineFunction = "tolvex_open_server_store";

// The module's function that gives a server location as messages show it, of type
// ShowServerLocation.
inline constexpr const char* ShowLocationFunction = "tolvex_show_server_location";

// Opens a store on a PostgreSQL server into `engine`, as OpenServerStore tells.
using OpenServerEngine = void (*)(const std::string& uri, OpenMode mode,
                                  std::shared_ptr<Engine>* engine, bool* created,
                                  std::string* error, KvStoreOpenRefusal* refusal);

// Gives `location` as messages may show it into `shown` (libpq's parse of it, rebuilt
// without its password).
using ShowServerLocation = void (*)(const std::string& location, std::string* shown);

// A server location as messages show it, through the module, which is loaded for it (a
// process whose store is a file never shows a server location but in its usage): the
// location rebuilt from libpq's parse of it with any password masked, or the scheme and
// "***" alone when the module cannot be loaded or libpq cannot read it.
std::string ShownServerLocation(const std::string& location);

} // namespace kvstore
