// SPDX-License-Identifier: MIT
// The thread's change context: what the changes it commits are, kept per thread.
#include "host/store/kv_change_context.h"

namespace {

// Empty: named by no context.
thread_local std::string t_what;
thread_local std::string t_kind;

} // namespace

KvChangeContext::KvChangeContext(const char* what, const char* kind)
    : outerWhat_(t_what), outerKind_(t_kind) {
    if (t_what.empty() && what != nullptr) {
        t_what = what;
    }
    if (t_kind.empty() && kind != nullptr) {
        t_kind = kind;
    }
}

KvChangeContext::~KvChangeContext() {
    t_what = std::move(outerWhat_);
    t_kind = std::move(outerKind_);
}

std::string KvChangeContext_What() {
    return t_what.empty() ? std::string("save") : t_what;
}

std::string KvChangeContext_Kind() {
    return t_kind;
}
