// SPDX-License-Identifier: MIT
// The off-screen buffer of character cells that the terminal window system draws into
// and the screen only copies out, so that what a user sees can be read back in tests.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/framework/afx_types.h"
#include "platform/terminal_text/terminal_text.h"

// How a cell looks: its colours as the framework's COLORREF and its attributes. The
// screen shows each colour as the nearest one the terminal has.
struct CCellLook {
    COLORREF foreground = RGB(192, 192, 192);
    COLORREF background = RGB(0, 0, 0);
    bool bold = false;
    bool dim = false;
    bool reverse = false;
    bool underline = false;
    bool operator==(const CCellLook&) const = default;
};

// One cell: a grapheme and its width. A wide grapheme takes its cell and the one to its
// right, which holds no text and has the width 0.
struct CCell {
    std::string text = " ";
    int width = 1;
    CCellLook look;
};

// A rectangle of cells: left and top included, width and height counted in cells.
struct CCellRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    int Right() const { return left + width; }  // just outside
    int Bottom() const { return top + height; } // just outside
    bool Contains(int x, int y) const {
        return x >= left && x < Right() && y >= top && y < Bottom();
    }
    bool IsEmpty() const { return width <= 0 || height <= 0; }
    bool operator==(const CCellRect&) const = default;
};

// A place in the buffer.
struct CCellPoint {
    int x = 0;
    int y = 0;
    bool operator==(const CCellPoint&) const = default;
};

class CCellBuffer {
public:
    CCellBuffer(int width, int height, const CCellLook& fill = {});

    int Width() const { return width_; }
    int Height() const { return height_; }
    // The cell at a place inside the buffer.
    const CCell& At(int x, int y) const;

    // Blanks every cell of the rectangle (clipped to the buffer) with the look.
    void Fill(const CCellRect& rect, const CCellLook& look);
    // Writes the text from (x, y) along the row, at most `maxWidth` cells and never past
    // the buffer's edge; a wide grapheme that does not fit whole becomes a blank. Returns
    // the cells written.
    int PutText(int x, int y, std::string_view text, const CCellLook& look, int maxWidth = 1 << 30);
    // Writes one grapheme at (x, y); false when it does not fit.
    bool PutGrapheme(int x, int y, const CTerminalGrapheme& grapheme, const CCellLook& look);
    // Changes the look of the cells of the rectangle and keeps their text.
    void ChangeLook(const CCellRect& rect, const CCellLook& look);
    // Copies every cell of `source` with its top-left cell at `at`, as far as this buffer
    // reaches (`at` may be left of or above it); a wide grapheme cut by an edge becomes a
    // blank. The cursor stays as it is.
    void CopyFrom(const CCellBuffer& source, CCellPoint at);

    // Where the terminal's cursor stands; none hides it.
    void SetCursor(int x, int y) { cursor_ = CCellPoint{x, y}; }
    void HideCursor() { cursor_.reset(); }
    const std::optional<CCellPoint>& Cursor() const { return cursor_; }

    // ---- reading back ----
    // The text of a row: each cell's grapheme once, blanks included.
    std::string RowText(int y) const;
    // The text of the cells of a rectangle, rows joined by '\n'.
    std::string TextIn(const CCellRect& rect) const;
    // Every row's text.
    std::vector<std::string> Lines() const;
    // The first place (row by row) where the text starts; none when it is not shown.
    std::optional<CCellPoint> Find(std::string_view text) const;

private:
    bool IsInside(int x, int y) const { return x >= 0 && x < width_ && y >= 0 && y < height_; }
    CCell& CellAt(int x, int y);
    // Blanks whatever half of a wide grapheme stands at (x, y), so that no half is left.
    void BreakWideAt(int x, int y);

    int width_;
    int height_;
    std::vector<CCell> cells_;
    std::optional<CCellPoint> cursor_;
};
