// SPDX-License-Identifier: MIT
// A criteria grid set up as a criteria dialog sets it up: created for a kind and units
// system, attached to a handle window with the grid control's size, initialised and
// laid out; with short ways to fill it, drive it as a user does and look at its cells.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "criteria/criteria_kind.h"
#include "criteria/range_table.h"
#include "grid/design_grid.h"
#include "platform/gridkit/gx_grid_wnd.h"

// The size of the grid control in both criteria dialogs, in dialog units.
inline constexpr LONG GridControlWidth = 382;
inline constexpr LONG GridControlHeight = 110;

// One range of a table: four texts and the origin of each.
struct RangeRow {
    std::string lower, upper, paramA, paramB;
    CellOrigin origin = CellOrigin::None;
};

// An origin as the grid and the table carry it: the decimal text of a cell's origin
// attribute ("2004" for Local), and the code in a list entry's data word.
std::string OriginText(CellOrigin origin);
constexpr std::uint32_t OriginCode(CellOrigin origin) {
    return static_cast<std::uint32_t>(origin);
}

// A range table of the rows, every entry with the row's origin.
RangeTable MakeTable(const std::vector<RangeRow>& rows);
// The five ranges 0-15, 15-115, 115-215, 215-315, 315 and up, parameters "10" and "1".
std::vector<RangeRow> FiveRanges(CellOrigin origin = CellOrigin::None);
// The texts of a list, in order.
std::vector<std::string> ListTexts(const CStrList& list);
std::vector<std::uint64_t> ListData(const CStrList& list);

class GridHarness {
public:
    explicit GridHarness(CriteriaKind kind = CriteriaKind::Pressure, UnitsSystem units = English,
                         unsigned rangeCount = 5,
                         CRect clientRect = CRect(0, 0, GridControlWidth, GridControlHeight));
    GridHarness(const GridHarness&) = delete;
    GridHarness& operator=(const GridHarness&) = delete;

    CDesignGrid& grid() { return *grid_; }
    CGXGridHandleWnd& handle() { return handle_; }

    // FillGrid with the table's count and columns; the result of FillGrid.
    int Fill(const RangeTable& table);
    // ReadGrid into a fresh table.
    RangeTable Read(int* result = nullptr);

    // A user's edit: makes the cell current, starts editing, types the text and commits.
    // False at the first step that is refused.
    bool Edit(ROWCOL row, ROWCOL col, const char* text);
    // Makes the cell current and starts editing it.
    bool Start(ROWCOL row, ROWCOL col);

    std::string Text(ROWCOL row, ROWCOL col) const;
    std::string Origin(ROWCOL row, ROWCOL col) const;
    COLORREF TextColor(ROWCOL row, ROWCOL col) const;
    bool Enabled(ROWCOL row, ROWCOL col) const;
    // The texts of the data cells of a row, columns 1 to 4.
    std::vector<std::string> RowTexts(ROWCOL row) const;

private:
    CGXGridHandleWnd handle_;
    CDesignGrid* grid_ = nullptr; // owned by handle_
};

// Switches the number locale for the life of the object; puts "en_US" back after.
class ScopedNumberLocale {
public:
    explicit ScopedNumberLocale(const char* name);
    ~ScopedNumberLocale();
    ScopedNumberLocale(const ScopedNumberLocale&) = delete;
    ScopedNumberLocale& operator=(const ScopedNumberLocale&) = delete;
};
