// The scripted user's cell actions and the grid lines of a dump.
#include "platform/scripted/script_grid.h"

#include <cstdio>

#include "platform/framework/afx_dialog.h"
#include "platform/gridkit/gx_grid_wnd.h"
#include "platform/scripted/script_transcript.h"

namespace {

// Makes the cell current and starts editing it, as a user's click and key do.
CActionResult EditCell(CGXGridCore& grid, ROWCOL row, ROWCOL col) {
    CString reason;
    if (!grid.CanSetCurrentCell(row, col, &reason)) {
        return CActionResult::Refused(reason.str());
    }
    if (!grid.SetCurrentCell(row, col)) {
        return CActionResult::Refused("the entry being edited was refused");
    }
    if (!grid.StartEditing()) {
        return CActionResult::Refused("cell cannot be edited");
    }
    return CActionResult::Done();
}

CActionResult TypeIntoCurrentCell(CGXGridCore& grid, const std::string& text) {
    ROWCOL row = 0;
    ROWCOL col = 0;
    if (!grid.GetCurrentCell(&row, &col)) {
        return CActionResult::Refused("no current cell");
    }
    if (!grid.IsEditing() && !grid.StartEditing()) {
        return CActionResult::Refused("cell cannot be edited");
    }
    grid.SetEditText(text.c_str());
    return CActionResult::Done();
}

CActionResult ClickSpin(CGXGridCore& grid, ROWCOL row, ROWCOL col, bool up) {
    CString reason;
    if (!grid.CanClickSpinButton(row, col, &reason)) {
        return CActionResult::Refused(reason.str());
    }
    if (!grid.ClickSpinButton(row, col, up)) {
        return CActionResult::Refused("the entry being edited was refused");
    }
    return CActionResult::Done();
}

std::string HexColor(COLORREF color) {
    char text[8];
    std::snprintf(text, sizeof text, "%02X%02X%02X", GetRValue(color), GetGValue(color),
                  GetBValue(color));
    return text;
}

} // namespace

CGXGridCore* FindDialogGrid(const CDialog& dialog) {
    for (CWnd* child : dialog.Children()) {
        if (const auto* handle = dynamic_cast<const CGXGridHandleWnd*>(child)) {
            if (handle->GetGrid() != nullptr) {
                return handle->GetGrid();
            }
        }
    }
    return nullptr;
}

CActionResult RunGridAction(CGXGridCore* grid, const ScriptAction& action) {
    if (grid == nullptr) {
        return CActionResult::Refused("no grid");
    }
    switch (action.kind) {
    case ScriptActionKind::Edit: {
        const CActionResult started = EditCell(*grid, action.row, action.col);
        if (!started) {
            return started;
        }
        grid->SetEditText(action.text.c_str());
        // Enter: the grid shows its own warning when it refuses the entry.
        grid->TransferCurrentCell();
        return CActionResult::Done();
    }
    case ScriptActionKind::Type:
        return TypeIntoCurrentCell(*grid, action.text);
    case ScriptActionKind::Start:
        return EditCell(*grid, action.row, action.col);
    case ScriptActionKind::Spin:
        return ClickSpin(*grid, action.row, action.col, action.up);
    default:
        return CActionResult::Refused("not a grid action");
    }
}

void DumpGrid(const CGXGridCore& grid, std::ostream& out) {
    const ROWCOL rows = grid.GetRowCount();
    const ROWCOL cols = grid.GetColCount();
    out << "grid: " << rows << " rows\n";
    for (ROWCOL row = 0; row <= rows; ++row) {
        for (ROWCOL col = 0; col <= cols; ++col) {
            const CGXStyle style = grid.ComposedStyle(row, col);
            out << "cell " << row << ' ' << col << ' '
                << QuotedTranscriptText(grid.GetValueRowCol(row, col).str())
                << " origin=" << TranscriptText(style.GetUserAttribute(ScriptOriginAttribute).str())
                << " color=" << HexColor(style.GetTextColor())
                << " enabled=" << (style.GetEnabled() ? 1 : 0) << '\n';
        }
    }
}
