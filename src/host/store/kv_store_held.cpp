// SPDX-License-Identifier: MIT
// The values an object's chain holds, in one block of text.
#include "host/store/kv_store_held.h"

#include <cstring>

namespace kvstore {

void HeldAttributes::Clear() {
    bytes_.clear();
    entries_.clear();
    firstInBucket_.fill(0);
    lastInBucket_.fill(0);
}

namespace {

// Room for the attributes of a chain of a few objects without growing: two criteria tables
// with their names, counts and units.
constexpr std::size_t ExpectedEntries = 64;
constexpr std::size_t ExpectedBytes = ExpectedEntries * 48;

// The length of a name and its last byte in one word. The names of one table differ
// mostly in their last character (the range number), so that few names with the key of
// the one looked for are compared byte by byte.
std::uint32_t NameKey(std::string_view name) {
    const auto last = name.empty() ? 0U : static_cast<unsigned char>(name.back());
    return (static_cast<std::uint32_t>(name.size()) << 8U) | last;
}

} // namespace

void HeldAttributes::Keep(std::string_view text, std::uint32_t* at, char** into) {
    *at = static_cast<std::uint32_t>(*into - bytes_.data());
    if (!text.empty()) {
        std::memcpy(*into, text.data(), text.size());
    }
    *into += text.size() + 1; // the terminator, already there, so that each text is a C string
}

std::string_view HeldAttributes::Text(std::uint32_t at, std::uint32_t size) const {
    return std::string_view(bytes_).substr(at, size);
}

void HeldAttributes::Add(std::size_t depth, std::string_view name, bool isNumber, double number,
                         std::string_view units, std::string_view text) {
    if (entries_.empty()) {
        entries_.reserve(ExpectedEntries);
        bytes_.reserve(ExpectedBytes);
    }
    // The three texts go in one block, each followed by its terminator.
    const std::size_t start = bytes_.size();
    bytes_.resize(start + name.size() + units.size() + text.size() + 3);
    char* into = bytes_.data() + start;
    Entry entry{};
    entry.depth = depth;
    entry.nameKey = NameKey(name);
    Keep(name, &entry.nameAt, &into);
    entry.nameSize = static_cast<std::uint32_t>(name.size());
    Keep(units, &entry.unitsAt, &into);
    entry.unitsSize = static_cast<std::uint32_t>(units.size());
    Keep(text, &entry.textAt, &into);
    entry.textSize = static_cast<std::uint32_t>(text.size());
    entry.isNumber = isNumber;
    entry.number = number;
    entries_.push_back(entry);
    // The entry goes at the end of its bucket's list.
    const auto added = static_cast<std::uint32_t>(entries_.size());
    const std::size_t bucket = BucketOf(entry.nameKey);
    if (lastInBucket_[bucket] == 0) {
        firstInBucket_[bucket] = added;
    } else {
        entries_[lastInBucket_[bucket] - 1].nextInBucket = added;
    }
    lastInBucket_[bucket] = added;
}

std::size_t HeldAttributes::BucketOf(std::uint32_t nameKey) {
    return ((nameKey >> 8U) * 31U + (nameKey & 0xFFU)) % BucketCount;
}

const HeldAttributes::Entry* HeldAttributes::Find(std::string_view name,
                                                  std::size_t fromDepth) const {
    const std::uint32_t key = NameKey(name);
    for (std::uint32_t at = firstInBucket_[BucketOf(key)]; at != 0;) {
        const Entry& entry = entries_[at - 1];
        if (entry.nameKey == key && entry.depth >= fromDepth && entry.nameSize == name.size() &&
            Text(entry.nameAt, entry.nameSize) == name) {
            return &entry;
        }
        at = entry.nextInBucket;
    }
    return nullptr;
}

HeldValue HeldAttributes::ValueOf(const Entry& entry) const {
    return HeldValue{entry.isNumber, entry.number, Text(entry.unitsAt, entry.unitsSize),
                     Text(entry.textAt, entry.textSize)};
}

bool HeldAttributes::Own(std::string_view name, HeldValue* value) const {
    const Entry* const entry = Find(name, 0);
    if (entry == nullptr || entry->depth != 0) {
        return false;
    }
    *value = ValueOf(*entry);
    return true;
}

bool HeldAttributes::Nearest(std::string_view name, std::size_t fromDepth, HeldValue* value,
                             std::size_t* depth) const {
    const Entry* const entry = Find(name, fromDepth);
    if (entry == nullptr) {
        return false;
    }
    *value = ValueOf(*entry);
    *depth = entry->depth;
    return true;
}

void HeldAttributes::ForEach(const std::function<void(std::size_t depth, std::string_view name,
                                                      const HeldValue& value)>& visit) const {
    for (const Entry& entry : entries_) {
        visit(entry.depth, Text(entry.nameAt, entry.nameSize), ValueOf(entry));
    }
}

} // namespace kvstore
