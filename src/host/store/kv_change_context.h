// SPDX-License-Identifier: MIT
// What a write is, as its change record names it: a save, a reset, a revert, a set, of
// which kind of criteria. The code that writes sets it for the scope of the write; the
// store takes it when it commits. A thread that set none records a "save" of no kind.
#pragma once

#include <string>

// Names the changes the thread commits while it lives. An outer context names the change:
// one set inside it (the criteria save called by a tool's revert) only fills in what the
// outer one left empty, so that the caller that knows most has the last word.
class KvChangeContext {
public:
    // `what`: "save", "reset", "revert", "set"...; `kind`: "pressure", "temperature". An
    // empty text leaves the outer context's.
    KvChangeContext(const char* what, const char* kind);
    ~KvChangeContext();
    KvChangeContext(const KvChangeContext&) = delete;
    KvChangeContext& operator=(const KvChangeContext&) = delete;

private:
    std::string outerWhat_;
    std::string outerKind_;
};

// What the thread's changes are now: "save" when no context named it.
std::string KvChangeContext_What();
// Of which kind; empty when no context named one.
std::string KvChangeContext_Kind();
