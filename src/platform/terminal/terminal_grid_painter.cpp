// SPDX-License-Identifier: MIT
// Painting a grid: column edges and row lines from the grid's sizes, then every shown
// cell with its text, separator, spin arrows and highlight.
#include "platform/terminal/terminal_grid_painter.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/gridkit/gx_row_in_view.h"
#include "platform/terminal/terminal_layout.h"
#include "platform/terminal/terminal_looks.h"
#include "platform/terminal/terminal_text_layout.h"
#include "platform/terminal_text/terminal_text.h"

namespace {

// Paints a grid's header row and the data rows from the first one shown, cell by cell, until the
// area is full. PaintGrid turns the grid's sizes into column edges and row heights, settles the
// first row and stores it in the view, so the scroll position lasts to the next painting.
// PaintCell then draws one cell: background, separator, arrows, and either the text being edited
// or the laid-out value. It also records the click areas and places the cursor when the grid has
// the focus.
constexpr const char* Separator = "\u2502";

// Where each column starts, relative to the grid's left edge, and where the last ends.
std::vector<int> ColumnEdges(const CGXGridCore& grid) {
    std::vector<int> edges{0};
    int units = 0;
    for (ROWCOL col = 0; col <= grid.GetColCount(); ++col) {
        // The running total is converted, not each width by itself, so rounding errors do not add
        // up across columns. Column 0 is included: a column count of 2 gives three columns and
        // four edges.
        units += grid.GetColWidth(col);
        edges.push_back(DialogUnitsToColumn(units));
    }
    return edges;
}

int RowLines(const CGXGridCore& grid, ROWCOL row) {
    // A row takes at least one line, however small its height, so each painted row moves the next
    // one down.
    return std::max(1, DialogUnitsToLine(grid.GetRowHeight(row)));
}

// What a cell shows and how, besides its place.
struct CellPaint {
    const CGXGridCore& grid;
    ROWCOL row;
    ROWCOL col;
    bool current;
    bool editing;
    bool focused;
    CTerminalCaret& caret;
};

CCellLook CellLook(const CGXStyle& style, bool dataCell) {
    CCellLook look = terminal_looks::Look(style.GetTextColor(), style.GetInterior().GetColor());
    // Only data cells are dimmed when disabled; headers and separators pass false and stay as they
    // are.
    look.dim = dataCell && !style.GetEnabled();
    return look;
}

// The text being edited, scrolled so that the caret is shown; the cursor goes to the
// caret when the grid has the focus.
void PaintEditText(CCellBuffer& buffer, int left, int line, int width, const CellPaint& paint,
                   const CCellLook& look) {
    const std::string text = paint.grid.GetEditText().str();
    const CTerminalFieldText field =
        FieldTextAroundCaret(text, paint.caret.Offset(text), width - 1, width);
    int x = left;
    for (const CTerminalGrapheme& grapheme : field.shown) {
        buffer.PutGrapheme(x, line, grapheme, look);
        // Moves by the grapheme's own width, so the next one starts beyond both cells of a wide
        // one.
        x += grapheme.width;
    }
    if (paint.focused) {
        buffer.SetCursor(left + field.caretColumn, line);
    }
}

void PaintCell(CCellBuffer& buffer, const CCellRect& rect, const CellPaint& paint, int handleId,
               CTerminalHitMap& hits) {
    const CGXStyle style = paint.grid.ComposedStyle(paint.row, paint.col);
    const bool dataCell = paint.row > 0 && paint.col > 0;
    CCellLook look = CellLook(style, dataCell);
    // The cell's last column belongs to the separator. A cell one column wide shows nothing else,
    // but it can still be clicked.
    const int contentWidth = rect.width - 1;
    // The focused current cell is reversed only until editing starts; then the underline marks it
    // instead.
    if (paint.current && paint.focused && !paint.editing) {
        look.reverse = true;
    }
    if (paint.editing) {
        look.underline = true;
    }
    buffer.Fill(CCellRect{rect.left, rect.top, std::max(contentWidth, 0), rect.height}, look);
    CCellLook separator = CellLook(style, false);
    separator.foreground = terminal_looks::GridLines;
    for (int line = rect.top; line < rect.Bottom(); ++line) {
        buffer.PutText(rect.left + contentWidth, line, Separator, separator, 1);
    }
    hits.Add(rect, CTerminalHit{TerminalTarget::GridCell, handleId, paint.row, paint.col, false});
    if (contentWidth < 1) {
        return;
    }

    // The arrows need four cells of content, so that text keeps some room beside them. With
    // exactly four and left alignment, one goes to padding and two to the arrows, which leaves one
    // for text.
    const bool spin = dataCell && style.GetControl() == GxControlSpinEdit && contentWidth >= 4;
    const DWORD alignment = style.GetHorizontalAlignment();
    const int padding = dataCell && alignment == GxAlignLeft && contentWidth >= 3 ? 1 : 0;
    const int textLeft = rect.left + padding;
    const int textWidth = contentWidth - padding - (spin ? 2 : 0);
    if (spin) {
        const int arrows = rect.left + contentWidth - 2;
        // The middle line of the cell, or the upper of the two middle ones: offset 1 for a height
        // of 3, offset 0 for a height of 2.
        const int line = rect.top + (rect.height - 1) / 2;
        buffer.PutText(arrows, line, TerminalSpinUp, look, 1);
        buffer.PutText(arrows + 1, line, TerminalSpinDown, look, 1);
        // The arrows' areas lie inside the cell's own area, which was added before them.
        hits.Add(CCellRect{arrows, line, 1, 1},
                 CTerminalHit{TerminalTarget::GridSpin, handleId, paint.row, paint.col, true});
        hits.Add(CCellRect{arrows + 1, line, 1, 1},
                 CTerminalHit{TerminalTarget::GridSpin, handleId, paint.row, paint.col, false});
    }
    // Edited text is drawn on one line and replaces the stored value, so the layout below and its
    // cursor step are skipped.
    if (paint.editing) {
        PaintEditText(buffer, textLeft, rect.top + (rect.height - 1) / 2, textWidth, paint, look);
        return;
    }

    const std::vector<std::string> lines = LayOutCellText(
        paint.grid.GetValueRowCol(paint.row, paint.col).str(), textWidth, rect.height);
    const int count = static_cast<int>(lines.size());
    int top = rect.top;
    if (style.GetVerticalAlignment() == GxAlignVCenter) {
        // Two lines in a cell four high start (4 - 2) / 2 = 1 line down. Without centre or bottom
        // alignment, the text stays at the top.
        top += (rect.height - count) / 2;
    } else if (style.GetVerticalAlignment() == GxAlignBottom) {
        top += rect.height - count;
    }
    for (int i = 0; i < count; ++i) {
        const std::string& text = lines[static_cast<std::size_t>(i)];
        const int width = TerminalTextWidth(text);
        int x = textLeft;
        if (alignment == GxAlignCenter) {
            x += (textWidth - width) / 2;
        } else if (alignment == GxAlignRight) {
            x += textWidth - width;
        }
        buffer.PutText(x, top + i, text, look, textWidth);
    }
    if (paint.current && paint.focused) {
        buffer.SetCursor(textLeft, rect.top + (rect.height - 1) / 2);
    }
}

} // namespace

void PaintGrid(CCellBuffer& buffer, const CCellRect& area, const CGXGridCore& grid,
               CTerminalGridView& view, bool focused, int handleId, CTerminalHitMap& hits) {
    buffer.Fill(area, terminal_looks::Look(terminal_looks::Text, terminal_looks::GridBackground));
    const std::vector<int> edges = ColumnEdges(grid);
    const int headerLines = RowLines(grid, 0);
    // The header's lines are taken off the height, since only data rows scroll. The row count
    // passed on is at least 1 even for a grid without data rows.
    const GxShownRows shown{view.firstRow, std::max<ROWCOL>(grid.GetRowCount(), 1),
                            area.height - headerLines};
    view.firstRow = GxFirstRowShowingCurrentCell(
        grid, shown, [&grid](ROWCOL row) { return RowLines(grid, row); });

    ROWCOL currentRow = 0;
    ROWCOL currentCol = 0;
    const bool hasCurrent = grid.GetCurrentCell(&currentRow, &currentCol);
    // Row 0 is always painted first, so the header stays in place while the data rows below it
    // scroll.
    std::vector<ROWCOL> rows{0};
    for (ROWCOL row = view.firstRow; row <= grid.GetRowCount(); ++row) {
        rows.push_back(row);
    }

    int top = area.top;
    for (const ROWCOL row : rows) {
        if (top >= area.Bottom()) {
            break;
        }
        // The last row that starts inside the area is cut to the lines left there.
        const int height = std::min(RowLines(grid, row), area.Bottom() - top);
        for (ROWCOL col = 0; col + 1 < edges.size(); ++col) {
            const int left = area.left + edges[col];
            // Cuts a column at the area's right edge. With the area from column 2 to 10 and edges
            // 5 and 12, the column starts at 7 and gets 3 cells instead of 7. The columns after it
            // would start even further right, so the row ends there.
            const int width = std::min(edges[col + 1] - edges[col], area.Right() - left);
            if (width <= 0) {
                break;
            }
            const bool current = hasCurrent && row == currentRow && col == currentCol;
            // The grid's editing state is passed on only for its current cell, so other cells show
            // their stored values.
            const CellPaint paint{grid,    row,       col, current, current && grid.IsEditing(),
                                  focused, view.caret};
            PaintCell(buffer, CCellRect{left, top, width, height}, paint, handleId, hits);
        }
        top += height;
    }
}
