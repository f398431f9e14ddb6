// What names the object that holds the criteria in the host's object store.
#pragma once

#include "host/kv_string.h"

struct CriteriaObjectRef {
    unsigned userInstance = 0;
    CkvString objectName;
    // Empty or blank: the scope "Design Criteria" is used in its place.
    CkvString objectScope;
};
