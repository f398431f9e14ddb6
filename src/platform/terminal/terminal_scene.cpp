// SPDX-License-Identifier: MIT
// Painting the screen: dialogs one over the other, each centred or scrolled to its
// focus, message boxes over them, the notice line, or the line that says the terminal is
// too small.
#include "platform/terminal/terminal_scene.h"

#include <algorithm>

#include "platform/terminal/terminal_dialog_painter.h"
#include "platform/terminal/terminal_looks.h"
#include "platform/terminal/terminal_text_layout.h"
#include "platform/terminal/terminal_viewport.h"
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

// A message box: a caption bar with its dialog's caption, the text, and its OK button
// with the focus. The box is as wide as its text, or its caption when that is wider,
// within what the screen has room for.
void PaintMessageBox(CCellBuffer& buffer, const std::string& text, const std::string& caption,
                     CTerminalHitMap& hits) {
    const CCellSize screen{buffer.Width(), buffer.Height()};
    const int textWidth =
        std::clamp(std::max(WidestParagraph(text), TerminalTextWidth(caption) - 2), BoxButtonWidth,
                   std::max(std::min(BoxMaxTextWidth, screen.width - 8), BoxButtonWidth));
    const std::vector<std::string> lines = WrapToWidth(text, textWidth);
    const CCellSize size{textWidth + 4, static_cast<int>(lines.size()) + 4};
    const CCellPoint at = Centred(screen, size);

    buffer.Fill(CCellRect{at.x, at.y, size.width, size.height}, terminal_looks::FaceLook());
    const CCellLook captionLook = terminal_looks::CaptionLook();
    buffer.Fill(CCellRect{at.x, at.y, size.width, 1}, captionLook);
    const std::string title = CutToWidth(caption, size.width - 2);
    buffer.PutText(at.x + (size.width - TerminalTextWidth(title)) / 2, at.y, title, captionLook);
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
    const std::string line = TooSmallLine(buffer.Width(), needed);
    const int left = std::max((buffer.Width() - TerminalTextWidth(line)) / 2, 0);
    buffer.PutText(left, buffer.Height() / 2, line, terminal_looks::DesktopLook());
}

// Shows the dialog painted apart at its place on the screen: its cells, its cursor when
// that is in view, and what a click reaches of it.
void ShowDialog(CCellBuffer& buffer, const CCellBuffer& dialog, CCellPoint at,
                const CTerminalHitMap& dialogHits, CTerminalHitMap& hits) {
    buffer.CopyFrom(dialog, at);
    const CCellRect screen{0, 0, buffer.Width(), buffer.Height()};
    hits = dialogHits.Moved(at.x, at.y, screen);
    buffer.HideCursor();
    if (const std::optional<CCellPoint>& cursor = dialog.Cursor();
        cursor && screen.Contains(cursor->x + at.x, cursor->y + at.y)) {
        buffer.SetCursor(cursor->x + at.x, cursor->y + at.y);
    }
}

// Marks at the ends of the caption bar where the dialog runs on past the screen's left
// or right edge, so that a user knows there is more of it.
void PaintCutMarks(CCellBuffer& buffer, CCellPoint at, CCellSize dialog) {
    if (at.y < 0) {
        return;
    }
    const CCellLook caption = terminal_looks::CaptionLook();
    if (at.x < 0) {
        buffer.PutText(0, at.y, TerminalMoreLeft, caption, 1);
    }
    if (at.x + dialog.width > buffer.Width()) {
        buffer.PutText(buffer.Width() - 1, at.y, TerminalMoreRight, caption, 1);
    }
}

void PaintNotice(CCellBuffer& buffer, const std::string& notice) {
    const int line = buffer.Height() - 1;
    const CCellLook look = terminal_looks::CaptionLook();
    buffer.Fill(CCellRect{0, line, buffer.Width(), 1}, look);
    buffer.PutText(1, line, CutToWidth(notice, buffer.Width() - 2), look);
}

// Paints the dialogs one over the other, each centred or scrolled to its focus; `hits`
// holds the topmost one's places.
void PaintDialogs(CCellBuffer& buffer, const CTerminalScene& scene, CTerminalHitMap& hits) {
    const CCellSize screen{buffer.Width(), buffer.Height()};
    for (CTerminalDialogView* view : scene.dialogs) {
        const CCellSize size = DialogSizeInCells(view->Dialog());
        CCellBuffer dialog(size.width, size.height);
        CTerminalHitMap dialogHits;
        PaintDialog(dialog, CCellPoint{0, 0}, *view, dialogHits);
        const CCellPoint at =
            PlaceDialog(screen, size, FocusArea(dialog, dialogHits), view->Scroll());
        ShowDialog(buffer, dialog, at, dialogHits, hits);
        PaintCutMarks(buffer, at, size);
    }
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

std::string TooSmallLine(int width, CCellSize needed) {
    const std::string columns = std::to_string(needed.width);
    const std::string lines = std::to_string(needed.height);
    const std::string words = columns + " columns and " + lines + " lines";
    const std::string size = columns + "x" + lines;
    // The longest that fits the width.
    const std::vector<std::string> choices = {
        "The terminal is too small for this dialog, which needs " + words +
            ": press Escape to leave",
        "Too small: the dialog needs " + words + "; press Escape to leave",
        "Too small (needs " + size + "): press Escape to leave",
        "Needs " + size + ": press Escape to leave",
    };
    for (const std::string& choice : choices) {
        if (FitsInWidth(choice, width)) {
            return choice;
        }
    }
    return CutToWidth("press Escape to leave", width);
}

bool PaintScene(CCellBuffer& buffer, const CTerminalScene& scene, CTerminalHitMap& hits) {
    const CCellSize screen{buffer.Width(), buffer.Height()};
    buffer.Fill(CCellRect{0, 0, screen.width, screen.height}, terminal_looks::DesktopLook());
    buffer.HideCursor();
    hits.Clear();
    const CCellSize needed = SceneNeeds(scene);
    const bool shows = DialogCanShow(screen, needed);
    if (shows) {
        PaintDialogs(buffer, scene, hits);
    } else {
        PaintTooSmall(buffer, CCellSize{std::min(needed.width, TerminalMinimumScreen.width),
                                        std::min(needed.height, TerminalMinimumScreen.height)});
    }
    const std::string caption = scene.dialogs.empty()
                                    ? std::string()
                                    : scene.dialogs.back()->Dialog().GetWindowText().str();
    for (const std::string& box : scene.boxes) {
        buffer.HideCursor();
        hits.Clear();
        PaintMessageBox(buffer, box, caption, hits);
    }
    if (!scene.notice.empty() && shows) {
        PaintNotice(buffer, scene.notice);
    }
    return shows;
}
