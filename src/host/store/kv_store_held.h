// SPDX-License-Identifier: MIT
// What an object's inheritance chain holds, read once when the object is made: every
// attribute of every object on the chain, nearest object first, kept in one block of text
// (no allocation per value) and found by name.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kvstore {

// One held value; its texts point into the HeldAttributes it came from, stay valid until
// that is changed, and are followed by a terminator (data() is a C string).
struct HeldValue {
    bool isNumber = false;
    double number = 0.0;
    std::string_view units;
    std::string_view text;
};

class HeldAttributes {
public:
    void Clear();
    // Adds a value of the object `depth` steps up the chain (0 the object itself); the
    // objects are added nearest first.
    void Add(std::size_t depth, std::string_view name, bool isNumber, double number,
             std::string_view units, std::string_view text);

    // The object's own value of `name`; false when it holds none.
    bool Own(std::string_view name, HeldValue* value) const;
    // The value of `name` of the nearest object at least `fromDepth` steps up the chain
    // that holds one, and how many steps up that is; false when none does.
    bool Nearest(std::string_view name, std::size_t fromDepth, HeldValue* value,
                 std::size_t* depth) const;

    // Calls `visit` with every value held, in the order they were added.
    void ForEach(const std::function<void(std::size_t depth, std::string_view name,
                                          const HeldValue& value)>& visit) const;

private:
    struct Entry {
        std::size_t depth;
        std::uint32_t nameKey; // NameKey of the name, compared before the name itself
        std::uint32_t nameAt, nameSize;
        std::uint32_t unitsAt, unitsSize;
        std::uint32_t textAt, textSize;
        bool isNumber;
        double number;
        // The next entry whose name falls in the same bucket, as index + 1; 0 for none.
        std::uint32_t nextInBucket;
    };

    // The names are found through buckets by their key: each bucket lists its entries in
    // the order they were added (nearest object first), as indexes + 1 (0 for none).
    static constexpr std::size_t BucketCount = 64;
    static std::size_t BucketOf(std::uint32_t nameKey);

    // Copies `text` to `into`, inside bytes_, setting `at` to its offset and moving `into`
    // past it and its terminator.
    void Keep(std::string_view text, std::uint32_t* at, char** into);
    std::string_view Text(std::uint32_t at, std::uint32_t size) const;
    // The first entry of `name` whose depth is at least `fromDepth`; null when none.
    const Entry* Find(std::string_view name, std::size_t fromDepth) const;
    HeldValue ValueOf(const Entry& entry) const;

    std::string bytes_;
    std::vector<Entry> entries_;
    std::array<std::uint32_t, BucketCount> firstInBucket_{};
    std::array<std::uint32_t, BucketCount> lastInBucket_{};
};

} // namespace kvstore
