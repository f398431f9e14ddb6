// SPDX-License-Identifier: MIT
// The user attributes of a cell style: texts by id, in order of id. The few short texts a
// cell carries are kept inside the style itself in plain bytes, so that copying a style,
// which the grid does for every cell it stores or fetches, is a copy of bytes; a style
// with more, or longer, texts keeps them all on the heap instead.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/framework/afx_types.h"

class CGXUserAttributes {
public:
    // One attribute as read: its id and a view of its text, valid until the set changes.
    struct View {
        WORD id = 0;
        std::string_view text;
    };

    // The text of `id`; nothing when it is not set.
    std::optional<std::string_view> Find(WORD id) const;
    void Set(WORD id, std::string_view text);
    void Remove(WORD id);

    std::size_t size() const { return spilled_.empty() ? inlineCount_ : spilled_.size(); }
    bool empty() const { return size() == 0; }
    // Attribute `index` (0 to size() - 1), in order of id.
    View At(std::size_t index) const;

    bool operator==(const CGXUserAttributes& other) const;

private:
    // Up to this many attributes of texts up to InlineTextCapacity bytes stay inside.
    static constexpr std::size_t InlineCapacity = 4;
    static constexpr std::size_t InlineTextCapacity = 29;

    struct Inline {
        WORD id;
        std::uint8_t size;
        char text[InlineTextCapacity];
    };
    struct Spilled {
        WORD id;
        std::string text;
    };

    // The place of `id` in order: the first attribute whose id is not below it.
    std::size_t LowerBound(WORD id) const;
    // Moves every attribute to the heap, where any number of any length fit.
    void Spill();

    std::array<Inline, InlineCapacity> inline_{};
    std::size_t inlineCount_ = 0;
    std::vector<Spilled> spilled_; // all attributes once they do not fit inside
};
