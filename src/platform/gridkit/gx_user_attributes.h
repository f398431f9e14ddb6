// The user attributes of a cell style: texts by id, in order of id. The few a cell
// carries are kept inside the style itself, so that copying a style, which the grid does
// for every cell it stores or fetches, allocates nothing for them.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "platform/framework/afx_string.h"
#include "platform/framework/afx_types.h"

class CGXUserAttributes {
public:
    struct Entry {
        WORD id = 0;
        CString text;
        bool operator==(const Entry&) const = default;
    };

    CGXUserAttributes() = default;
    // Copies only the entries in use.
    CGXUserAttributes(const CGXUserAttributes& other);
    CGXUserAttributes& operator=(const CGXUserAttributes& other);
    CGXUserAttributes(CGXUserAttributes&&) noexcept = default;
    CGXUserAttributes& operator=(CGXUserAttributes&&) noexcept = default;
    ~CGXUserAttributes() = default;

    // The text of `id`; null when it is not set.
    const CString* Find(WORD id) const;
    void Set(WORD id, CString text);
    void Remove(WORD id);

    std::size_t size() const { return spilled_.empty() ? inlineCount_ : spilled_.size(); }
    bool empty() const { return size() == 0; }
    const Entry* begin() const { return spilled_.empty() ? inline_.data() : spilled_.data(); }
    const Entry* end() const { return begin() + size(); }

    bool operator==(const CGXUserAttributes& other) const;

private:
    // Up to this many attributes stay inside; beyond, all of them move to spilled_.
    static constexpr std::size_t InlineCapacity = 4;

    Entry* MutableBegin() { return spilled_.empty() ? inline_.data() : spilled_.data(); }
    // The first entry whose id is not below `id`.
    Entry* LowerBound(WORD id);

    std::array<Entry, InlineCapacity> inline_;
    std::size_t inlineCount_ = 0;
    std::vector<Entry> spilled_;
};
