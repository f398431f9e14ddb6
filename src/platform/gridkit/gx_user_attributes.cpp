// The user attributes of a cell style, kept in order of id.
#include "platform/gridkit/gx_user_attributes.h"

#include <algorithm>
#include <iterator>
#include <utility>

CGXUserAttributes::CGXUserAttributes(const CGXUserAttributes& other)
    : inlineCount_(other.inlineCount_), spilled_(other.spilled_) {
    std::copy_n(other.inline_.begin(), inlineCount_, inline_.begin());
}

CGXUserAttributes& CGXUserAttributes::operator=(const CGXUserAttributes& other) {
    if (this == &other) {
        return *this;
    }
    std::copy_n(other.inline_.begin(), other.inlineCount_, inline_.begin());
    // Entries no longer in use are emptied, as a fresh set holds them.
    for (std::size_t i = other.inlineCount_; i < inlineCount_; ++i) {
        inline_[i] = Entry{};
    }
    inlineCount_ = other.inlineCount_;
    if (!spilled_.empty() || !other.spilled_.empty()) {
        spilled_ = other.spilled_;
    }
    return *this;
}

CGXUserAttributes::Entry* CGXUserAttributes::LowerBound(WORD id) {
    Entry* const first = MutableBegin();
    return std::lower_bound(first, first + size(), id,
                            [](const Entry& entry, WORD wanted) { return entry.id < wanted; });
}

const CString* CGXUserAttributes::Find(WORD id) const {
    for (const Entry& entry : *this) {
        if (entry.id == id) {
            return &entry.text;
        }
        if (entry.id > id) {
            break;
        }
    }
    return nullptr;
}

void CGXUserAttributes::Set(WORD id, CString text) {
    Entry* const at = LowerBound(id);
    if (at != end() && at->id == id) {
        at->text = std::move(text);
        return;
    }
    if (!spilled_.empty()) {
        spilled_.insert(spilled_.begin() + (at - spilled_.data()), Entry{id, std::move(text)});
        return;
    }
    if (inlineCount_ < InlineCapacity) {
        // Shift the entries after the place up by one and put the new one in.
        Entry* const last = inline_.data() + inlineCount_;
        std::move_backward(at, last, last + 1);
        *at = Entry{id, std::move(text)};
        ++inlineCount_;
        return;
    }
    // One more than fits inside: every entry moves to the heap.
    const auto place = at - inline_.data();
    spilled_.reserve(InlineCapacity * 2);
    std::move(inline_.begin(), inline_.end(), std::back_inserter(spilled_));
    spilled_.insert(spilled_.begin() + place, Entry{id, std::move(text)});
    inline_ = {};
    inlineCount_ = 0;
}

void CGXUserAttributes::Remove(WORD id) {
    Entry* const at = LowerBound(id);
    if (at == end() || at->id != id) {
        return;
    }
    if (!spilled_.empty()) {
        spilled_.erase(spilled_.begin() + (at - spilled_.data()));
        return;
    }
    Entry* const last = inline_.data() + inlineCount_;
    std::move(at + 1, last, at);
    *(last - 1) = Entry{};
    --inlineCount_;
}

bool CGXUserAttributes::operator==(const CGXUserAttributes& other) const {
    return std::equal(begin(), end(), other.begin(), other.end());
}
