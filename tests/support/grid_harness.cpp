// SPDX-License-Identifier: MIT
// The criteria grid harness of the tests.
#include "support/grid_harness.h"

#include <gtest/gtest.h>

#include <memory>

#include "host/text/kv_inter_util.h"

// Builds range tables and drives a criteria grid inside a handle window. A table is filled row by
// row, one entry in each of four lists, so the lists stay equally long and an index means the same
// range in all of them. The harness constructor sets up window and grid; afterwards its methods
// fill, edit and read that same grid, so what one call changes the next one sees.
RangeTable MakeTable(const std::vector<RangeRow>& rows) {
    RangeTable table;
    table.rangeCount = static_cast<unsigned>(rows.size());
    for (const RangeRow& row : rows) {
        const auto origin = static_cast<std::uint64_t>(row.origin);
        table.lowerLimits.AppendText(row.lower.c_str(), origin);
        table.upperLimits.AppendText(row.upper.c_str(), origin);
        table.paramA.AppendText(row.paramA.c_str(), origin);
        table.paramB.AppendText(row.paramB.c_str(), origin);
    }
    return table;
}

std::string OriginText(CellOrigin origin) {
    return std::to_string(OriginCode(origin));
}

std::vector<RangeRow> FiveRanges(CellOrigin origin) {
    // Each lower limit repeats the upper limit before it, and the empty last limit leaves the top
    // range open.
    return {{"0", "15", "10", "1", origin},
            {"15", "115", "10", "1", origin},
            {"115", "215", "10", "1", origin},
            {"215", "315", "10", "1", origin},
            {"315", "", "10", "1", origin}};
}

std::vector<std::string> ListTexts(const CStrList& list) {
    std::vector<std::string> texts;
    for (unsigned long i = 0; i < list.GetLength(); ++i) {
        texts.emplace_back(list.GetTextAt(static_cast<int>(i), nullptr));
    }
    return texts;
}

std::vector<std::uint64_t> ListData(const CStrList& list) {
    std::vector<std::uint64_t> data;
    for (unsigned long i = 0; i < list.GetLength(); ++i) {
        // Starts at 0 so that an entry whose word is not written adds 0, not an indeterminate
        // value.
        std::uint64_t word = 0;
        list.GetTextAt(static_cast<int>(i), &word);
        data.push_back(word);
    }
    return data;
}

GridHarness::GridHarness(CriteriaKind kind, UnitsSystem units, unsigned rangeCount,
                         CRect clientRect) {
    handle_.SetDlgCtrlID(1000);
    // Normalised so that a rectangle with swapped corners still gives a positive width and height;
    // the default size ends up at (7, 66) to (389, 176).
    CRect place = clientRect;
    place.NormalizeRect();
    handle_.MoveWindow(CRect(7, 66, 7 + place.Width(), 66 + place.Height()));
    auto grid = std::make_unique<CDesignGrid>(
        rangeCount, &handle_, CkvString(UnitsText(kind, units)), LowestValue(kind, units));
    // The plain pointer is taken before the move empties the unique_ptr; it is valid only while
    // handle_ keeps the grid.
    grid_ = grid.get();
    handle_.AttachGrid(std::move(grid));
    handle_.Initialize();
    grid_->LayoutGrid(clientRect);
}

int GridHarness::Fill(const RangeTable& table) {
    return grid_->FillGrid(table.rangeCount, table.lowerLimits, table.upperLimits, table.paramA,
                           table.paramB);
}

RangeTable GridHarness::Read(int* result) {
    RangeTable table;
    const int read = grid_->ReadGrid(&table.rangeCount, table.lowerLimits, table.upperLimits,
                                     table.paramA, table.paramB);
    if (result != nullptr) {
        *result = read;
    }
    return table;
}

bool GridHarness::Start(ROWCOL row, ROWCOL col) {
    // Editing starts in the current cell, so a refused move must stop here or another cell would
    // be edited.
    return grid_->SetCurrentCell(row, col) && grid_->StartEditing();
}

bool GridHarness::Edit(ROWCOL row, ROWCOL col, const char* text) {
    // A refused step skips the later ones, but nothing here cancels the edit already begun.
    return Start(row, col) && grid_->SetEditText(text) && grid_->TransferCurrentCell();
}

std::string GridHarness::Text(ROWCOL row, ROWCOL col) const {
    return grid_->GetValueRowCol(row, col).str();
}

std::string GridHarness::Origin(ROWCOL row, ROWCOL col) const {
    // Gives the attribute's text, to be compared with OriginText.
    return grid_->ComposedStyle(row, col).GetUserAttribute(OriginAttribute).str();
}

COLORREF GridHarness::TextColor(ROWCOL row, ROWCOL col) const {
    return grid_->ComposedStyle(row, col).GetTextColor();
}

bool GridHarness::Enabled(ROWCOL row, ROWCOL col) const {
    return grid_->ComposedStyle(row, col).GetEnabled() != FALSE;
}

std::vector<std::string> GridHarness::RowTexts(ROWCOL row) const {
    return {Text(row, 1), Text(row, 2), Text(row, 3), Text(row, 4)};
}

ScopedNumberLocale::ScopedNumberLocale(const char* name) {
    std::string error;
    // A refused locale fails the test without ending it, and the destructor still runs.
    EXPECT_TRUE(KvInterUtil_SetLocale(name, &error)) << name << ": " << error;
}

ScopedNumberLocale::~ScopedNumberLocale() {
    // Sets a fixed locale, not the one found at the start: when an inner scope ends, the rest of
    // an outer one runs under "en_US" too.
    KvInterUtil_SetLocale("en_US", nullptr);
}
