// The values an object's chain holds, in one block of text.
#include "host/store/kv_store_held.h"

namespace kvstore {

void HeldAttributes::Clear() {
    bytes_.clear();
    entries_.clear();
}

std::uint32_t HeldAttributes::Keep(std::string_view text) {
    const auto at = static_cast<std::uint32_t>(bytes_.size());
    bytes_.append(text);
    bytes_.push_back('\0'); // so that each text can be handed on as a C string
    return at;
}

std::string_view HeldAttributes::Text(std::uint32_t at, std::uint32_t size) const {
    return std::string_view(bytes_).substr(at, size);
}

void HeldAttributes::Add(std::size_t depth, std::string_view name, bool isNumber, double number,
                         std::string_view units, std::string_view text) {
    Entry entry{};
    entry.depth = depth;
    entry.nameAt = Keep(name);
    entry.nameSize = static_cast<std::uint32_t>(name.size());
    entry.unitsAt = Keep(units);
    entry.unitsSize = static_cast<std::uint32_t>(units.size());
    entry.textAt = Keep(text);
    entry.textSize = static_cast<std::uint32_t>(text.size());
    entry.isNumber = isNumber;
    entry.number = number;
    entries_.push_back(entry);
}

const HeldAttributes::Entry* HeldAttributes::Find(std::string_view name,
                                                  std::size_t fromDepth) const {
    // The names of one table differ mostly in their last character (the range number), so
    // it is compared before the whole name.
    for (const Entry& entry : entries_) {
        if (entry.depth >= fromDepth && entry.nameSize == name.size() &&
            (name.empty() || bytes_[entry.nameAt + entry.nameSize - 1] == name.back()) &&
            Text(entry.nameAt, entry.nameSize) == name) {
            return &entry;
        }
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

bool HeldAttributes::Inherited(std::string_view name, HeldValue* value) const {
    const Entry* const entry = Find(name, 1);
    if (entry == nullptr) {
        return false;
    }
    *value = ValueOf(*entry);
    return true;
}

} // namespace kvstore
