// Escape in a dialog with grids: the cell being edited first, then the dialog.
#include "platform/gridkit/gx_dialog_input.h"

#include "platform/framework/afx_dialog.h"
#include "platform/gridkit/gx_grid_wnd.h"

void GxPressEscape(CDialog& dialog) {
    for (CWnd* child : dialog.Children()) {
        const auto* handle = dynamic_cast<const CGXGridHandleWnd*>(child);
        CGXGridCore* grid = handle != nullptr ? handle->GetGrid() : nullptr;
        if (grid != nullptr && grid->IsEditing()) {
            grid->CancelEditing();
            return;
        }
    }
    dialog.PressEscape();
}
