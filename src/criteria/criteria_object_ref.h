// SPDX-License-Identifier: MIT
// What names the object that holds the criteria in the host's object store.
#pragma once

#include <tolvex/host/text/kv_string.h>

struct CriteriaObjectRef {
    // The host's user instance, whole: a legacy caller's unsigned long is never cut down,
    // so that it cannot name another user's object.
    unsigned long userInstance = 0;
    CkvString objectName;
    // Empty or blank: the scope "Design Criteria" is used in its place.
    CkvString objectScope;
};
