// SPDX-License-Identifier: MIT
// Range-table helpers of the criteria tests.
#include "criteria_test_support.h"

// Turns the four parallel column lists of a range table into rows that tests can compare whole,
// and back. Each cell is a text with a 64-bit number beside it that carries the cell's origin:
// FillTable writes both, TextsOf reads the texts and OriginsOf the numbers. TextsOf takes its row
// count from the lower limits, not from rangeCount.
std::vector<RangeTexts> TextsOf(const RangeTable& table) {
    std::vector<RangeTexts> out;
    const RangeTable& t = table;
    for (unsigned long i = 0; i < t.lowerLimits.GetLength(); ++i) {
        const int index = static_cast<int>(i);
        out.push_back({t.lowerLimits.GetTextAt(index, nullptr),
                       t.upperLimits.GetTextAt(index, nullptr), t.paramA.GetTextAt(index, nullptr),
                       t.paramB.GetTextAt(index, nullptr)});
    }
    return out;
}

std::vector<CellOrigin> OriginsOf(const RangeTable& table, RangeColumn column) {
    std::vector<CellOrigin> out;
    const CStrList& list = table.Column(column);
    for (unsigned long i = 0; i < list.GetLength(); ++i) {
        std::uint64_t data = 0;
        list.GetTextAt(static_cast<int>(i), &data);
        out.push_back(static_cast<CellOrigin>(data));
    }
    return out;
}

void FillTable(RangeTable& table, const std::vector<RangeTexts>& ranges, CellOrigin origin) {
    // Emptying every column first makes the new rows replace the old ones and keeps the four lists
    // in step.
    for (RangeColumn column : AllRangeColumns) {
        table.Column(column).RemoveAll();
    }
    const auto data = static_cast<std::uint64_t>(origin);
    for (const RangeTexts& range : ranges) {
        table.lowerLimits.AppendText(range.lower.c_str(), data);
        table.upperLimits.AppendText(range.upper.c_str(), data);
        table.paramA.AppendText(range.a.c_str(), data);
        table.paramB.AppendText(range.b.c_str(), data);
    }
    // The count is a field of its own beside the lists, so it is set to match them.
    table.rangeCount = static_cast<unsigned>(ranges.size());
}
