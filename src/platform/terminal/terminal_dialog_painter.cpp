// SPDX-License-Identifier: MIT
// Painting a dialog: the frame, then buttons, edit boxes, up-down arrows, static texts,
// pictures and grids at the cells their places in dialog units map to.
#include "platform/terminal/terminal_dialog_painter.h"

#include <algorithm>
#include <vector>

#include "platform/framework/afx_access_key.h"
#include "platform/framework/afx_controls.h"
#include "platform/framework/afx_module_state.h"
#include "platform/gridkit/gx_dialog_input.h"
#include "platform/gridkit/gx_grid_wnd.h"
#include "platform/terminal/terminal_grid_painter.h"
#include "platform/terminal/terminal_layout.h"
#include "platform/terminal/terminal_looks.h"
#include "platform/terminal/terminal_text_layout.h"
#include "platform/terminal_text/terminal_text.h"

namespace {

// Draws a dialog and its visible children into the cell buffer and records the areas a click can
// reach. PaintDialog measures the dialog, paints the frame, collects the places that static texts
// must avoid, then picks a painter for each child by its kind. The frame comes first because it
// fills the whole area and would wipe out controls painted before it. The painters share one
// DialogPaint and turn a control's dialog units into cells shifted by the dialog's origin. The
// focused control may also place the buffer's cursor.
constexpr DWORD StaticAlignmentMask = 0x3;
constexpr DWORD StaticCentered = 0x1;
constexpr DWORD StaticRight = 0x2;

// The dialog being painted: where it stands and what it is.
struct DialogPaint {
    // The references let painters draw and add hits through a const DialogPaint, since its
    // constness does not reach the objects referred to. They must outlive it, which holds because
    // it exists only during one PaintDialog call.
    CCellBuffer& buffer;
    CCellPoint origin;
    CTerminalDialogView& view;
    CTerminalHitMap& hits;
    CCellSize size;
};

CCellRect CellsOf(const DialogPaint& paint, const CWnd& window) {
    CCellRect rect = DialogUnitsToCells(window.GetWindowRect());
    rect.left += paint.origin.x;
    rect.top += paint.origin.y;
    return rect;
}

// Controls drawn on a single line take their line from here and only their left edge and width
// from CellsOf.
int LineOf(const DialogPaint& paint, const CWnd& window) {
    return paint.origin.y + ControlLine(window.GetWindowRect());
}

bool HasFocus(const DialogPaint& paint, const CWnd& window) {
    return paint.view.Dialog().GetFocusedControl() == &window;
}

void PaintFrame(const DialogPaint& paint) {
    CCellBuffer& buffer = paint.buffer;
    const int left = paint.origin.x;
    const int top = paint.origin.y;
    const int width = paint.size.width;
    const int height = paint.size.height;
    buffer.Fill(CCellRect{left, top, width, height}, terminal_looks::FaceLook());

    const CCellLook caption = terminal_looks::CaptionLook();
    buffer.Fill(CCellRect{left, top, width, 1}, caption);
    // Eight cells are kept back so that the centred title stays clear of the close box. In a
    // dialog 40 wide the title has at most 32 cells, starts at column 4 or later and ends before
    // column 36, where the box starts.
    const std::string title = CutToWidth(paint.view.Dialog().GetWindowText().str(), width - 8);
    const int titleWidth = TerminalTextWidth(title);
    buffer.PutText(left + (width - titleWidth) / 2, top, title, caption);
    const int closeLeft = left + width - 4;
    buffer.PutText(closeLeft, top, "[x]", caption);
    paint.hits.Add(CCellRect{closeLeft, top, 3, 1}, CTerminalHit{TerminalTarget::CloseBox});

    const CCellLook frame = terminal_looks::FaceLook();
    // The sides run only between the caption line and the bottom line. The caption stands in for a
    // top border, and the corners are drawn with the bottom line.
    for (int y = top + 1; y < top + height - 1; ++y) {
        buffer.PutText(left, y, "\u2502", frame);
        buffer.PutText(left + width - 1, y, "\u2502", frame);
    }
    const int bottom = top + height - 1;
    buffer.PutText(left, bottom, "\u2514", frame);
    for (int x = left + 1; x < left + width - 1; ++x) {
        buffer.PutText(x, bottom, "\u2500", frame);
    }
    buffer.PutText(left + width - 1, bottom, "\u2518", frame);
}

void PaintButton(const DialogPaint& paint, const CWnd& button) {
    const CCellRect rect = CellsOf(paint, button);
    const int line = LineOf(paint, button);
    const bool focused = HasFocus(paint, button);
    const bool isDefault = (button.GetStyle() & BS_DEFPUSHBUTTON) != 0;
    CCellLook look = terminal_looks::FaceLook();
    if (!button.IsWindowEnabled()) {
        look = terminal_looks::DisabledLook();
    } else if (focused) {
        look = terminal_looks::FocusLook();
    }
    // Bold marks the default button only while it is enabled; a bold already in the chosen look is
    // kept.
    look.bold = look.bold || (isDefault && button.IsWindowEnabled());
    // Both brackets need a cell, so even a narrower place is painted two cells wide. The label
    // then has no room.
    const int width = std::max(rect.width, 2);
    paint.buffer.Fill(CCellRect{rect.left, line, width, 1}, look);
    paint.buffer.PutText(rect.left, line, isDefault ? "<" : "[", look);
    paint.buffer.PutText(rect.left + width - 1, line, isDefault ? ">" : "]", look);

    const std::string label =
        CutToWidth(TerminalButtonLabel(button.GetWindowText().str()), width - 2);
    // Centres the label between the brackets. A button at column 10, 10 wide, has them at 10 and
    // 19; the label "OK" gets (10 - 2 - 2) / 2 = 3 cells before it and starts at 14.
    const int labelLeft = rect.left + 1 + (width - 2 - TerminalTextWidth(label)) / 2;
    paint.buffer.PutText(labelLeft, line, label, look);
    // The area covers the brackets as well and is added whether or not the button is enabled.
    paint.hits.Add(CCellRect{rect.left, line, width, 1},
                   CTerminalHit{TerminalTarget::Button, button.GetDlgCtrlID()});
    if (focused) {
        paint.buffer.SetCursor(labelLeft, line);
    }
}

void PaintEditBox(const DialogPaint& paint, const CWnd& edit) {
    const CCellRect rect = CellsOf(paint, edit);
    const int line = LineOf(paint, edit);
    const bool focused = HasFocus(paint, edit);
    const CCellLook look =
        edit.IsWindowEnabled() ? terminal_looks::FieldLook() : terminal_looks::DisabledLook();
    paint.buffer.Fill(CCellRect{rect.left, line, rect.width, 1}, look);
    paint.hits.Add(CCellRect{rect.left, line, rect.width, 1},
                   CTerminalHit{TerminalTarget::EditBox, edit.GetDlgCtrlID()});

    const std::string text = edit.GetWindowText().str();
    // The part of the text shown: the end of it, or up to the caret when it stands
    // further left, so that the caret is always inside the box.
    const int room = std::max(rect.width - 1, 1);
    // The view makes a caret on the first request for a control. A caret not yet set, or set in a
    // different text, gives the end of the text as its offset.
    const CTerminalFieldText field = FieldTextAroundCaret(
        text, paint.view.EditCaret(edit.GetDlgCtrlID()).Offset(text), room, room);
    std::string shown;
    for (const CTerminalGrapheme& grapheme : field.shown) {
        shown += grapheme.text;
    }
    const bool alignRight = (edit.GetExStyle() & WS_EX_RIGHT) != 0;
    // Right-aligned text ends just before the cell held back for the caret. For a box at column 5,
    // 10 wide, room is 9, so a text of 4 cells starts at 5 + 9 - 4 = 10 and the last cell, 14,
    // stays free.
    const int textLeft = alignRight ? rect.left + room - field.shownWidth : rect.left;
    paint.buffer.PutText(textLeft, line, shown, look, room);
    if (focused) {
        paint.buffer.SetCursor(textLeft + field.caretColumn, line);
    }
}

void PaintUpDown(const DialogPaint& paint, const CWnd& spin) {
    const CCellRect rect = CellsOf(paint, spin);
    const int line = LineOf(paint, spin);
    const CCellLook look =
        spin.IsWindowEnabled() ? terminal_looks::FaceLook() : terminal_looks::DisabledLook();
    // Centres the pair of arrows: a place 4 wide leaves one cell on each side. In a place narrower
    // than two cells they start at its left edge.
    const int left = rect.left + std::max(rect.width - 2, 0) / 2;
    paint.buffer.PutText(left, line, TerminalSpinUp, look, 1);
    paint.buffer.PutText(left + 1, line, TerminalSpinDown, look, 1);
    // Both arrows carry the same control id, and only the last value tells them apart: true for
    // up, false for down. The two zeros stand where a grid's hits give row and column.
    paint.hits.Add(CCellRect{left, line, 1, 1},
                   CTerminalHit{TerminalTarget::SpinArrow, spin.GetDlgCtrlID(), 0, 0, true});
    paint.hits.Add(CCellRect{left + 1, line, 1, 1},
                   CTerminalHit{TerminalTarget::SpinArrow, spin.GetDlgCtrlID(), 0, 0, false});
}

void PaintPicture(const DialogPaint& paint, const CStatic& picture) {
    const CCellRect rect = CellsOf(paint, picture);
    const CBitmapResource* bitmap = AfxFindBitmap(picture.GetBitmapId());
    // A bitmap that is not found, or has no text form, is shown by its number, such as "[bitmap
    // 12]", so the picture's place does not stay blank.
    const std::string form = bitmap != nullptr && !bitmap->textForm.empty()
                                 ? bitmap->textForm
                                 : "[bitmap " + std::to_string(picture.GetBitmapId()) + "]";
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t found; (found = form.find('\n', start)) != std::string::npos;
         start = found + 1) {
        lines.push_back(form.substr(start, found - start));
    }
    // The piece after the last line break is added here, so a form without breaks still gives one
    // line.
    lines.push_back(form.substr(start));
    int blockWidth = 0;
    for (const std::string& line : lines) {
        blockWidth = std::max(blockWidth, TerminalTextWidth(line));
    }
    // The block is centred as a whole by its widest line, so the lines keep their positions
    // relative to each other. In a place 20 wide, a block 12 wide moves 4 cells in. A block too
    // large starts at the top left and is cut at the right and bottom.
    const int left = rect.left + std::max(rect.width - blockWidth, 0) / 2;
    const int top = rect.top + std::max(rect.height - static_cast<int>(lines.size()), 0) / 2;
    const int shown = std::min(static_cast<int>(lines.size()), rect.height);
    for (int i = 0; i < shown; ++i) {
        paint.buffer.PutText(left, top + i, lines[static_cast<std::size_t>(i)],
                             terminal_looks::FaceLook(), rect.Right() - left);
    }
}

// The places of the controls a static text must not run into.
std::vector<CCellRect> Obstacles(const DialogPaint& paint) {
    std::vector<CCellRect> rects;
    for (const CWnd* child : paint.view.Dialog().Children()) {
        const auto* label = dynamic_cast<const CStatic*>(child);
        // Hidden controls take no room, and text labels do not count as obstacles to one another.
        // Pictures do count, although they are CStatic too.
        if (!child->IsWindowVisible() || (label != nullptr && !label->IsPicture())) {
            continue;
        }
        rects.push_back(CellsOf(paint, *child));
    }
    return rects;
}

// A static text on its line. A terminal shows every character a whole cell wide, so a
// text may need more cells than its place gives; it then runs on over the free face to
// its right, or moves left into free face, and is cut with the mark only when even that
// room is too small.
void PaintStaticText(const DialogPaint& paint, const CWnd& label,
                     const std::vector<CCellRect>& obstacles) {
    const CCellRect rect = CellsOf(paint, label);
    const int line = LineOf(paint, label);
    // The limits start just inside the side borders, and the obstacles on this line then narrow
    // them. The right limit is the first column the text may not use.
    int leftLimit = paint.origin.x + 1;
    int rightLimit = paint.origin.x + paint.size.width - 1;
    for (const CCellRect& other : obstacles) {
        if (line < other.top || line >= other.Bottom()) {
            continue;
        }
        // An obstacle starting at or after the text's place bounds it on the right, and one ending
        // at or before the place bounds it on the left. One that starts further left and reaches
        // into the place changes neither limit.
        if (other.left >= rect.left) {
            rightLimit = std::min(rightLimit, other.left);
        } else if (other.Right() <= rect.left) {
            leftLimit = std::max(leftLimit, other.Right());
        }
    }
    const std::string text = label.GetWindowText().str();
    const int width = TerminalTextWidth(text);
    int left = rect.left;
    const DWORD alignment = label.GetStyle() & StaticAlignmentMask;
    if (alignment == StaticCentered) {
        // The difference is negative when the text is wider than its place, so the text spreads to
        // both sides: 14 cells in a place of 10 start 2 cells further left.
        left += (rect.width - width) / 2;
    } else if (alignment == StaticRight) {
        left = rect.Right() - width;
    }
    // For a text of 12 cells at column 10 with the right limit at 18, the start moves to 6. If the
    // left limit is 8, the next step puts it back to 8, and the text is cut to the 10 cells that
    // remain. The left limit must come last, or the text could cover the control before it.
    if (left + width > rightLimit) {
        left = rightLimit - width;
    }
    left = std::max(left, leftLimit);
    const CCellLook look =
        label.IsWindowEnabled() ? terminal_looks::FaceLook() : terminal_looks::DisabledLook();
    paint.buffer.PutText(left, line, CutToWidth(text, rightLimit - left), look);
}

void PaintGridHost(const DialogPaint& paint, const CWnd& host) {
    const CCellRect rect = CellsOf(paint, host);
    const CGXGridCore* grid = GxGridOf(host);
    // This painter gets each visible child that no other kind matched. Without a grid behind it, a
    // bordered one is drawn as an empty field and another is left as bare face.
    if (grid == nullptr) {
        if ((host.GetStyle() & WS_BORDER) != 0) {
            paint.buffer.Fill(rect, terminal_looks::FieldLook());
        }
        return;
    }
    const int id = host.GetDlgCtrlID();
    PaintGrid(paint.buffer, rect, *grid, paint.view.GridView(id), HasFocus(paint, host), id,
              paint.hits);
}

} // namespace

std::string TerminalButtonLabel(const std::string& text) {
    return AfxAccessKeyText(text).shown;
}

CCellSize DialogSizeInCells(const CDialog& dialog) {
    const CRect& rect = dialog.GetWindowRect();
    return DialogCellSize(rect.Width(), rect.Height());
}

void PaintDialog(CCellBuffer& buffer, CCellPoint origin, CTerminalDialogView& view,
                 CTerminalHitMap& hits) {
    const DialogPaint paint{buffer, origin, view, hits, DialogSizeInCells(view.Dialog())};
    PaintFrame(paint);
    // Collected before the loop, so a text also avoids controls that are painted after it.
    const std::vector<CCellRect> obstacles = Obstacles(paint);
    for (const CWnd* child : view.Dialog().Children()) {
        if (!child->IsWindowVisible()) {
            continue;
        }
        if (AfxIsButton(*child)) {
            PaintButton(paint, *child);
        } else if (AfxIsEditBox(*child)) {
            PaintEditBox(paint, *child);
        } else if (dynamic_cast<const CSpinButtonCtrl*>(child) != nullptr) {
            PaintUpDown(paint, *child);
        } else if (const auto* label = dynamic_cast<const CStatic*>(child)) {
            // Pictures and texts share the class CStatic, so the class alone does not settle which
            // painter is right.
            if (label->IsPicture()) {
                PaintPicture(paint, *label);
            } else {
                PaintStaticText(paint, *child, obstacles);
            }
        } else {
            PaintGridHost(paint, *child);
        }
    }
}
