// SPDX-License-Identifier: MIT
// The header a host includes to call the exports of libtolvex.so: the dialogs of the
// design criteria, opened for an object of the host's object store.
#pragma once

#include <tolvex/entry/tolvex_exports.h>
