// SPDX-License-Identifier: MIT
// The user attributes of a cell style, kept in order of id.
#include "platform/gridkit/gx_user_attributes.h"

#include <cstring>

// Holds attributes sorted by id in one of two places, a small array inside the object or a heap
// vector, and whether the vector is empty decides which one is read. LowerBound and At hide that
// choice from the lookups and the comparison. Set moves everything to the heap when an attribute
// does not fit inside. Nothing moves back while the vector has entries, but removing its last one
// makes the object an empty inline set again.
CGXUserAttributes::View CGXUserAttributes::At(std::size_t index) const {
    if (!spilled_.empty()) {
        return View{spilled_[index].id, spilled_[index].text};
    }
    const Inline& entry = inline_[index];
    return View{entry.id, std::string_view(entry.text, entry.size)};
}

// With ids 5 and 9 stored, 7 gives place 1 and 10 gives place 2, which equals size() and so is no
// valid index for At.
std::size_t CGXUserAttributes::LowerBound(WORD id) const {
    std::size_t index = 0;
    if (spilled_.empty()) {
        while (index < inlineCount_ && inline_[index].id < id) {
            ++index;
        }
        return index;
    }
    while (index < spilled_.size() && spilled_[index].id < id) {
        ++index;
    }
    return index;
}

std::optional<std::string_view> CGXUserAttributes::Find(WORD id) const {
    const std::size_t index = LowerBound(id);
    if (index == size() || At(index).id != id) {
        return std::nullopt;
    }
    return At(index).text;
}

void CGXUserAttributes::Spill() {
    spilled_.reserve(InlineCapacity * 2);
    for (std::size_t index = 0; index < inlineCount_; ++index) {
        const Inline& entry = inline_[index];
        spilled_.push_back(Spilled{entry.id, std::string(entry.text, entry.size)});
    }
    inline_ = {};
    inlineCount_ = 0;
}

void CGXUserAttributes::Set(WORD id, std::string_view text) {
    const std::size_t index = LowerBound(id);
    const bool present = index < size() && At(index).id == id;
    // Replacing a text needs no free slot: with four attributes inside, a known id still fits,
    // while a fifth id does not.
    const bool fitsInside =
        text.size() <= InlineTextCapacity && (present || inlineCount_ < InlineCapacity);
    // Settled before Spill runs, because spilling an empty set leaves the vector empty. Testing it
    // afterwards would send a first text of 40 bytes to the 29-byte array.
    const bool onHeap = !spilled_.empty() || !fitsInside;
    if (spilled_.empty() && !fitsInside) {
        Spill();
    }
    if (onHeap) {
        if (present) {
            spilled_[index].text.assign(text);
        } else {
            // The index found before a spill still holds, since Spill keeps the order.
            spilled_.insert(spilled_.begin() + static_cast<std::ptrdiff_t>(index),
                            Spilled{id, std::string(text)});
        }
        return;
    }
    if (!present) {
        // The attributes after the place move up by one.
        for (std::size_t at = inlineCount_; at > index; --at) {
            inline_[at] = inline_[at - 1];
        }
        ++inlineCount_;
    }
    Inline& entry = inline_[index];
    entry.id = id;
    entry.size = static_cast<std::uint8_t>(text.size());
    if (!text.empty()) {
        std::memmove(entry.text, text.data(), text.size()); // the text may be this one's own
    }
}

void CGXUserAttributes::Remove(WORD id) {
    const std::size_t index = LowerBound(id);
    if (index == size() || At(index).id != id) {
        return;
    }
    if (!spilled_.empty()) {
        spilled_.erase(spilled_.begin() + static_cast<std::ptrdiff_t>(index));
        return;
    }
    for (std::size_t at = index; at + 1 < inlineCount_; ++at) {
        inline_[at] = inline_[at + 1];
    }
    --inlineCount_;
    inline_[inlineCount_] = Inline{};
}

bool CGXUserAttributes::operator==(const CGXUserAttributes& other) const {
    if (size() != other.size()) {
        return false;
    }
    // Comparing through At makes a set on the heap equal to an inline one with the same ids and
    // texts.
    for (std::size_t index = 0; index < size(); ++index) {
        const View mine = At(index);
        const View theirs = other.At(index);
        if (mine.id != theirs.id || mine.text != theirs.text) {
            return false;
        }
    }
    return true;
}
