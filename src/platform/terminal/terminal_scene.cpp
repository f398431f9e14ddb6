// SPDX-License-Identifier: MIT
// Painting the screen: dialogs centred one over the other, message boxes over them, the
// notice line, or the request for a larger terminal.
#include "platform/terminal/terminal_scene.h"

#include <algorithm>

#include "platform/terminal/terminal_dialog_painter.h"
#include "platform/terminal/terminal_looks.h"
#include "platform/terminal/terminal_text_layout.h"
#include "platform/terminal_text/terminal_text.h"

namespace {

constexpr int BoxMaxTextWidth = 64;
constexpr int BoxButtonWidth = 10;

CCellPoint Centred(CCellSize screen, CCellSize size) {
    return CCellPoint{std::max((screen.width - size.width) / 2, 0),
                      std::max((screen.height - size.height) / 2, 0)};
}

int WidestParagraph(const std::string& text) {
    int widest = 0;
    for (const std::string& line : WrapToWidth(text, 1 << 20)) {
        widest = std::max(widest, TerminalTextWidth(line));
    }
    return widest;
}

// A message box: a caption bar, the text, and its OK button with the focus.
void PaintMessageBox(CCellBuffer& buffer, const std::string& text, CTerminalHitMap& hits) {
    const CCellSize screen{buffer.Width(), buffer.Height()};
    const int textWidth =
        std::clamp(WidestParagraph(text), BoxButtonWidth,
                   std::max(std::min(BoxMaxTextWidth, screen.width - 8), BoxButtonWidth));
    const std::vector<std::string> lines = WrapToWidth(text, textWidth);
    const CCellSize size{textWidth + 4, static_cast<int>(lines.size()) + 4};
    const CCellPoint at = Centred(screen, size);

    buffer.Fill(CCellRect{at.x, at.y, size.width, size.height}, terminal_looks::FaceLook());
    buffer.Fill(CCellRect{at.x, at.y, size.width, 1}, terminal_looks::CaptionLook());
    const CCellLook face = terminal_looks::FaceLook();
    for (int y = at.y + 1; y < at.y + size.height - 1; ++y) {
        buffer.PutText(at.x, y, "\u2502", face);
        buffer.PutText(at.x + size.width - 1, y, "\u2502", face);
    }
    const int bottom = at.y + size.height - 1;
    for (int x = at.x + 1; x < at.x + size.width - 1; ++x) {
        buffer.PutText(x, bottom, "\u2500", face);
    }
    buffer.PutText(at.x, bottom, "\u2514", face);
    buffer.PutText(at.x + size.width - 1, bottom, "\u2518", face);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        buffer.PutText(at.x + 2, at.y + 1 + static_cast<int>(i), lines[i], face, textWidth);
    }

    const int buttonLine = bottom - 1;
    const int buttonLeft = at.x + (size.width - BoxButtonWidth) / 2;
    const CCellLook focus = terminal_looks::FocusLook();
    buffer.Fill(CCellRect{buttonLeft, buttonLine, BoxButtonWidth, 1}, focus);
    buffer.PutText(buttonLeft, buttonLine, "[", focus);
    buffer.PutText(buttonLeft + BoxButtonWidth - 1, buttonLine, "]", focus);
    const int labelLeft = buttonLeft + (BoxButtonWidth - 2) / 2;
    buffer.PutText(labelLeft, buttonLine, "OK", focus);
    hits.Add(CCellRect{buttonLeft, buttonLine, BoxButtonWidth, 1},
             CTerminalHit{TerminalTarget::BoxButton});
    buffer.SetCursor(labelLeft, buttonLine);
}

void PaintTooSmall(CCellBuffer& buffer, CCellSize needed) {
    const CCellSize screen{buffer.Width(), buffer.Height()};
    const std::vector<std::string> lines = TooSmallText(screen, needed);
    const int top = std::max((screen.height - static_cast<int>(lines.size())) / 2, 0);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string line = CutToWidth(lines[i], screen.width);
        const int left = std::max((screen.width - TerminalTextWidth(line)) / 2, 0);
        buffer.PutText(left, top + static_cast<int>(i), line, terminal_looks::DesktopLook());
    }
}

void PaintNotice(CCellBuffer& buffer, const std::string& notice) {
    const int line = buffer.Height() - 1;
    const CCellLook look = terminal_looks::CaptionLook();
    buffer.Fill(CCellRect{0, line, buffer.Width(), 1}, look);
    buffer.PutText(1, line, CutToWidth(notice, buffer.Width() - 2), look);
}

} // namespace

CCellSize SceneNeeds(const CTerminalScene& scene) {
    CCellSize needed;
    for (const CTerminalDialogView* view : scene.dialogs) {
        const CCellSize size = DialogSizeInCells(view->Dialog());
        needed.width = std::max(needed.width, size.width);
        needed.height = std::max(needed.height, size.height);
    }
    return needed;
}

std::vector<std::string> TooSmallText(CCellSize screen, CCellSize needed) {
    return {
        "The terminal is too small for this dialog.",
        "It has " + std::to_string(screen.width) + " columns and " + std::to_string(screen.height) +
            " lines; the dialog needs " + std::to_string(needed.width) + " columns and " +
            std::to_string(needed.height) + " lines.",
        "Please make the terminal larger.",
    };
}

bool PaintScene(CCellBuffer& buffer, const CTerminalScene& scene, CTerminalHitMap& hits) {
    const CCellSize screen{buffer.Width(), buffer.Height()};
    buffer.Fill(CCellRect{0, 0, screen.width, screen.height}, terminal_looks::DesktopLook());
    buffer.HideCursor();
    hits.Clear();
    const CCellSize needed = SceneNeeds(scene);
    if (needed.width > screen.width || needed.height > screen.height) {
        PaintTooSmall(buffer, needed);
        return false;
    }
    for (CTerminalDialogView* view : scene.dialogs) {
        buffer.HideCursor();
        hits.Clear();
        PaintDialog(buffer, Centred(screen, DialogSizeInCells(view->Dialog())), *view, hits);
    }
    for (const std::string& box : scene.boxes) {
        buffer.HideCursor();
        hits.Clear();
        PaintMessageBox(buffer, box, hits);
    }
    if (!scene.notice.empty()) {
        PaintNotice(buffer, scene.notice);
    }
    return true;
}
