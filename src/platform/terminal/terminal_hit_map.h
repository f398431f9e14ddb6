// SPDX-License-Identifier: MIT
// What lies under each place of the screen that a mouse click can reach: the buttons,
// edit boxes, spin arrows and grid cells of the topmost dialog, or the OK button of the
// topmost message box. Painting fills it; a click looks its place up.
#pragma once

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/gridkit/gx_types.h"
#include "platform/terminal/terminal_cell_buffer.h"

enum class TerminalTarget {
    Button,    // a push button of the dialog: controlId
    EditBox,   // an edit box: controlId
    SpinArrow, // an arrow of an up-down control: controlId, up
    GridCell,  // a cell of a grid: controlId (its handle window), row, col
    GridSpin,  // a spin button of a grid cell: controlId, row, col, up
    CloseBox,  // the close box of the dialog's caption
    BoxButton, // the OK button of a message box
};

struct CTerminalHit {
    TerminalTarget target = TerminalTarget::Button;
    int controlId = 0;
    ROWCOL row = 0;
    ROWCOL col = 0;
    bool up = false;
    bool operator==(const CTerminalHit&) const = default;
};

class CTerminalHitMap {
public:
    // A place added later lies over the ones added before.
    void Add(const CCellRect& rect, const CTerminalHit& hit) { regions_.push_back({rect, hit}); }
    void Clear() { regions_.clear(); }
    bool IsEmpty() const { return regions_.empty(); }
    // What lies uppermost at the place; none when nothing does.
    std::optional<CTerminalHit> At(int x, int y) const {
        const Region* region = RegionAt(x, y);
        return region != nullptr ? std::optional<CTerminalHit>(region->hit) : std::nullopt;
    }
    // The place of what lies uppermost at (x, y); none when nothing does.
    std::optional<CCellRect> PlaceAt(int x, int y) const {
        const Region* region = RegionAt(x, y);
        return region != nullptr ? std::optional<CCellRect>(region->rect) : std::nullopt;
    }
    // The places moved by (dx, dy) and cut to `visible`: what a click can reach of a
    // layer painted apart and shown moved. A place wholly outside is left out.
    CTerminalHitMap Moved(int dx, int dy, const CCellRect& visible) const {
        CTerminalHitMap moved;
        for (const Region& region : regions_) {
            const int left = std::max(region.rect.left + dx, visible.left);
            const int top = std::max(region.rect.top + dy, visible.top);
            const int right = std::min(region.rect.Right() + dx, visible.Right());
            const int bottom = std::min(region.rect.Bottom() + dy, visible.Bottom());
            const CCellRect rect{left, top, right - left, bottom - top};
            if (!rect.IsEmpty()) {
                moved.Add(rect, region.hit);
            }
        }
        return moved;
    }
    // The first place of a target, to click it in tests and scripts; none when absent.
    std::optional<CCellRect> Find(const CTerminalHit& hit) const {
        for (const Region& region : regions_) {
            if (region.hit == hit) {
                return region.rect;
            }
        }
        return std::nullopt;
    }

private:
    struct Region {
        CCellRect rect;
        CTerminalHit hit;
    };
    const Region* RegionAt(int x, int y) const {
        for (auto region = regions_.rbegin(); region != regions_.rend(); ++region) {
            if (region->rect.Contains(x, y)) {
                return &*region;
            }
        }
        return nullptr;
    }

    std::vector<Region> regions_;
};
