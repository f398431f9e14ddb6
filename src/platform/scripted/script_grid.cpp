// SPDX-License-Identifier: MIT
// The scripted user's cell actions, carried out by the grid kit, and the grid lines of a
// dump.
#include "platform/scripted/script_grid.h"

#include <cstdio>

#include "platform/gridkit/gx_cell_input.h"
#include "platform/gridkit/gx_grid_core.h"
#include "platform/scripted/script_transcript.h"

namespace {

// Carries out the script's cell actions through the grid kit and writes a grid's cells as
// transcript lines. RunGridAction passes the grid kit's result back unchanged, so the caller
// reports a refusal. DumpGrid only reads: the value comes from the grid itself, the colour and
// enabled state from the composed style.
std::string HexColor(COLORREF color) {
    char text[8];
    std::snprintf(text, sizeof text, "%02X%02X%02X", GetRValue(color), GetGValue(color),
                  GetBValue(color));
    return text;
}

} // namespace

CActionResult RunGridAction(CGXGridCore* grid, const ScriptAction& action) {
    if (grid == nullptr) {
        return CActionResult::Refused("no grid");
    }
    switch (action.kind) {
    case ScriptActionKind::Edit:
        return GxEnterCellText(*grid, action.row, action.col, action.text.c_str());
    case ScriptActionKind::Type:
        return GxTypeIntoCurrentCell(*grid, action.text.c_str());
    case ScriptActionKind::Start:
        return GxEditCell(*grid, action.row, action.col);
    case ScriptActionKind::Spin:
        return GxClickSpin(*grid, action.row, action.col, action.up);
    // Click, set, escape and dump concern the dialog and are not handled here.
    default:
        return CActionResult::Refused("not a grid action");
    }
}

void DumpGrid(const CGXGridCore& grid, std::optional<WORD> originAttribute, std::ostream& out) {
    const ROWCOL rows = grid.GetRowCount();
    const ROWCOL cols = grid.GetColCount();
    out << "grid: " << rows << " rows\n";
    // Both loops include their upper bound because row 0 and column 0 are the headers: 2 rows and
    // 3 columns give 12 cell lines.
    for (ROWCOL row = 0; row <= rows; ++row) {
        for (ROWCOL col = 0; col <= cols; ++col) {
            const CGXStyle style = grid.ComposedStyle(row, col);
            // Without an attribute the line still carries "origin=", with nothing after it, so its
            // fields stay the same.
            const std::string origin =
                originAttribute ? style.GetUserAttribute(*originAttribute).str() : std::string();
            out << "cell " << row << ' ' << col << ' '
                << QuotedTranscriptText(grid.GetValueRowCol(row, col).str())
                << " origin=" << TranscriptText(origin)
                << " color=" << HexColor(style.GetTextColor())
                << " enabled=" << (style.GetEnabled() ? 1 : 0) << '\n';
        }
    }
}
