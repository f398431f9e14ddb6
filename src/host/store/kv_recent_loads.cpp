// SPDX-License-Identifier: MIT
// The last loads of a store's objects, kept for the change records of saves over them.
#include "host/store/kv_recent_loads.h"

#include <cassert>

#include "host/store/kv_store_engine.h"

namespace kvstore {

void RecentLoads::Remember(const LoadedChain& read) {
    if (read.links.empty() || !read.heldRead) {
        return; // nothing stored, or only the links: nothing a record could be made from
    }
    RecentLoad load;
    load.id = read.links.front().id;
    load.revision = read.links.front().revision;
    load.historyHead = read.historyHead;
    read.held.ForEach([&load](std::size_t depth, std::string_view name, const HeldValue& value) {
        if (depth == 0) {
            load.own.Add(0, name, value.isNumber, value.number, value.units, value.text);
        }
    });
    const std::lock_guard lock(mutex_);
    // The object's last load goes, or else the oldest once the array is full; the ones
    // before it move down one place.
    std::size_t freed = 0;
    while (freed < count_ && loads_[freed].id != load.id) {
        ++freed;
    }
    if (freed == count_) {
        if (count_ < Capacity) {
            ++count_;
        }
        freed = count_ - 1;
    }
    for (std::size_t at = freed; at > 0; --at) {
        loads_[at] = std::move(loads_[at - 1]);
    }
    loads_[0] = std::move(load);
    assert(count_ >= 1 && count_ <= Capacity);
}

bool RecentLoads::Find(std::int64_t id, std::int64_t revision, RecentLoad* load) const {
    const std::lock_guard lock(mutex_);
    for (std::size_t at = 0; at < count_; ++at) {
        if (loads_[at].id == id && loads_[at].revision == revision) {
            *load = loads_[at];
            return true;
        }
    }
    return false;
}

} // namespace kvstore
