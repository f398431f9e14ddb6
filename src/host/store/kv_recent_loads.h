// SPDX-License-Identifier: MIT
// What the objects of one store held when they were last loaded, by id and revision: a
// save over its load makes its change record from them (what its writes replace), so that
// a store on a server can send the save without reading the object first. Nothing outside
// src/host includes this.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>

#include "host/store/kv_store_held.h"

namespace kvstore {

struct LoadedChain;

// An object's own values and history head as a load read them at one revision.
struct RecentLoad {
    std::int64_t id = 0;
    std::int64_t revision = 0;
    HeldAttributes own; // depth 0 only
    std::string historyHead;
};

// The last few loads of a store's objects, newest first; one per object. Every revision
// names one state of an object (each change advances it), so a load found at the revision a
// save expects holds what the object holds when that save commits.
class RecentLoads {
public:
    // How many objects are remembered: a process edits a few at a time.
    static constexpr std::size_t Capacity = 16;

    // Remembers the load `read` (its chain read in full), replacing the object's last one.
    void Remember(const LoadedChain& read);
    // The load of the object `id` at `revision`; false when none is remembered.
    bool Find(std::int64_t id, std::int64_t revision, RecentLoad* load) const;

private:
    mutable std::mutex mutex_;
    // Newest first; the first `count_` are kept. (A fixed array, moved by hand, so that no
    // container's template code is made here and offered by the library.)
    std::array<RecentLoad, Capacity> loads_;
    std::size_t count_ = 0;
};

} // namespace kvstore
