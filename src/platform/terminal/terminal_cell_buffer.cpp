// SPDX-License-Identifier: MIT
// The cell buffer: writing graphemes with their widths, and reading the text back.
#include "platform/terminal/terminal_cell_buffer.h"

#include <algorithm>
#include <stdexcept>

// Stores the cells of all rows one after another in a single vector and writes and reads text in
// it by grapheme. The writers clip to the buffer themselves, because access to a cell ends in At,
// which throws outside. Before text is replaced, BreakWideAt clears what would be left of a wide
// grapheme, so a cell of width 2 keeps its empty neighbour of width 0 on the right. The readers
// join the cells' texts, and that empty neighbour adds nothing. A negative size gives an empty
// buffer.
CCellBuffer::CCellBuffer(int width, int height, const CCellLook& fill)
    : width_(std::max(width, 0)), height_(std::max(height, 0)),
      cells_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_)) {
    for (CCell& cell : cells_) {
        cell.look = fill;
    }
}

const CCell& CCellBuffer::At(int x, int y) const {
    if (!IsInside(x, y)) {
        throw std::out_of_range("cell outside the buffer");
    }
    return cells_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                  static_cast<std::size_t>(x)];
}

// Shares the bounds check of At. Casting the const away is allowed because this method itself runs
// on a non-const buffer.
CCell& CCellBuffer::CellAt(int x, int y) {
    return const_cast<CCell&>(static_cast<const CCellBuffer&>(*this).At(x, y));
}

// Turns both halves into blanks of width 1 and leaves their looks alone. For a wide grapheme in
// columns 4 and 5, a call at 5 blanks 4 as its lead, then 5 itself. The place must be inside the
// buffer.
void CCellBuffer::BreakWideAt(int x, int y) {
    CCell& cell = CellAt(x, y);
    if (cell.width == 0 && x > 0) {
        CCell& lead = CellAt(x - 1, y);
        lead.text = " ";
        lead.width = 1;
    } else if (cell.width == 2 && x + 1 < width_) {
        CCell& rest = CellAt(x + 1, y);
        rest.text = " ";
        rest.width = 1;
    }
    cell.text = " ";
    cell.width = 1;
}

void CCellBuffer::Fill(const CCellRect& rect, const CCellLook& look) {
    for (int y = std::max(rect.top, 0); y < std::min(rect.Bottom(), height_); ++y) {
        for (int x = std::max(rect.left, 0); x < std::min(rect.Right(), width_); ++x) {
            // A wide grapheme across the rectangle's edge also loses its half outside, which
            // becomes a blank in its old look.
            BreakWideAt(x, y);
            CellAt(x, y).look = look;
        }
    }
}

bool CCellBuffer::PutGrapheme(int x, int y, const CTerminalGrapheme& grapheme,
                              const CCellLook& look) {
    // A width of 0 is taken as 1, because 0 in a cell marks the right half of a wide grapheme.
    const int width = std::max(grapheme.width, 1);
    if (!IsInside(x, y) || x + width > width_) {
        return false;
    }
    // Every cell to be covered is freed first. A wide grapheme put at 3 over another at 4 and 5
    // also blanks 5, which would otherwise stay as a half without its lead.
    for (int i = 0; i < width; ++i) {
        BreakWideAt(x + i, y);
    }
    CCell& cell = CellAt(x, y);
    cell.text = grapheme.text;
    cell.width = width;
    cell.look = look;
    if (width == 2) {
        CCell& rest = CellAt(x + 1, y);
        rest.text.clear();
        rest.width = 0;
        rest.look = look;
    }
    return true;
}

int CCellBuffer::PutText(int x, int y, std::string_view text, const CCellLook& look, int maxWidth) {
    if (y < 0 || y >= height_) {
        return 0;
    }
    // The first column not written. It counts from x even when x is negative: x = -2 with maxWidth
    // 5 gives 3, so only columns 0 to 2 can be filled.
    const int limit = std::min(x + maxWidth, width_);
    int at = x;
    for (std::size_t next = 0; next < text.size() && at < limit;) {
        const CTerminalGraphemeAt found = GraphemeAt(text, next);
        const CTerminalGrapheme& grapheme = found.grapheme;
        next = found.end;
        // With the limit at 10, a wide grapheme due at 9 would end at 11, so column 9 gets a blank
        // and writing stops.
        if (at + grapheme.width > limit) {
            // A wide grapheme that would stand half outside: a blank in its place.
            if (at >= 0) {
                PutGrapheme(at, y, {" ", 1}, look);
            }
            ++at;
            break;
        }
        if (at >= 0) {
            PutGrapheme(at, y, grapheme, look);
        }
        at += grapheme.width;
    }
    return std::max(at - std::max(x, 0), 0);
}

void CCellBuffer::ChangeLook(const CCellRect& rect, const CCellLook& look) {
    for (int y = std::max(rect.top, 0); y < std::min(rect.Bottom(), height_); ++y) {
        for (int x = std::max(rect.left, 0); x < std::min(rect.Right(), width_); ++x) {
            CellAt(x, y).look = look;
        }
    }
}

void CCellBuffer::CopyFrom(const CCellBuffer& source, CCellPoint at) {
    const int left = std::max(at.x, 0);
    const int right = std::min(at.x + source.Width(), width_);
    // Without this return, an empty overlap would send BreakWideAt to a column outside the buffer,
    // and At would throw.
    if (left >= right) {
        return;
    }
    for (int y = std::max(at.y, 0); y < std::min(at.y + source.Height(), height_); ++y) {
        // No half of a wide grapheme of this buffer is left beside the copy.
        BreakWideAt(left, y);
        BreakWideAt(right - 1, y);
        for (int x = left; x < right; ++x) {
            const CCell& from = source.At(x - at.x, y - at.y);
            // A right half in the first copied column has its lead outside the copy, and a lead in
            // the last copied column has its right half outside. Either becomes a blank below but
            // keeps the look copied from the source.
            const bool cutLead = from.width == 0 && x == left;
            const bool cutRest = from.width == 2 && x + 1 >= right;
            CCell& to = CellAt(x, y);
            to = from;
            if (cutLead || cutRest) {
                to.text = " ";
                to.width = 1;
            }
        }
    }
}

std::string CCellBuffer::RowText(int y) const {
    return TextIn(CCellRect{0, y, width_, 1});
}

std::string CCellBuffer::TextIn(const CCellRect& rect) const {
    std::string text;
    for (int y = std::max(rect.top, 0); y < std::min(rect.Bottom(), height_); ++y) {
        // The break goes before each row but the first one read, so the text does not end with an
        // extra one.
        if (y > std::max(rect.top, 0)) {
            text += '\n';
        }
        for (int x = std::max(rect.left, 0); x < std::min(rect.Right(), width_); ++x) {
            text += At(x, y).text;
        }
    }
    return text;
}

std::vector<std::string> CCellBuffer::Lines() const {
    std::vector<std::string> lines;
    lines.reserve(static_cast<std::size_t>(std::max(height_, 0)));
    for (int y = 0; y < height_; ++y) {
        lines.push_back(RowText(y));
    }
    return lines;
}

std::optional<CCellPoint> CCellBuffer::Find(std::string_view text) const {
    if (text.empty()) {
        return std::nullopt;
    }
    for (int y = 0; y < height_; ++y) {
        // The row's text, and the column at which each of its bytes starts.
        std::string row;
        std::vector<int> columns;
        for (int x = 0; x < width_; ++x) {
            const std::string& cellText = At(x, y).text;
            row += cellText;
            // One entry for each byte turns the byte offset of a match into a column. A wide
            // grapheme of three bytes at column 0 and a letter after it give 0, 0, 0, 2, so the
            // letter found at byte 3 is reported at column 2. Rows are searched one at a time, so
            // a match cannot run over a row's end.
            columns.insert(columns.end(), cellText.size(), x);
        }
        if (const std::size_t found = row.find(text); found != std::string::npos) {
            return CCellPoint{columns[found], y};
        }
    }
    return std::nullopt;
}
