// SPDX-License-Identifier: MIT
// The terminal window system's modal loops: paint, show, wait for input, carry it out.
#include "platform/terminal/terminal_window_system.h"

#include <chrono>

#include "platform/framework/afx_dialog.h"
#include "platform/gridkit/gx_dialog_input.h"
#include "platform/terminal/terminal_key_mapping.h"
#include "platform/terminal/terminal_scene.h"

namespace {

// Removes the last entry of a stack on every way out of a loop, an exception included.
template <typename Stack> class PopOnExit {
public:
    explicit PopOnExit(Stack& stack) : stack_(stack) {}
    ~PopOnExit() { stack_.pop_back(); }
    PopOnExit(const PopOnExit&) = delete;
    PopOnExit& operator=(const PopOnExit&) = delete;

private:
    Stack& stack_;
};

bool ConfirmsBox(const CTerminalEvent& event, const CTerminalHitMap& hits) {
    if (event.kind == TerminalEventKind::Click) {
        const std::optional<CTerminalHit> hit = hits.At(event.x, event.y);
        return hit && hit->target == TerminalTarget::BoxButton;
    }
    if (event.kind != TerminalEventKind::Key) {
        return false;
    }
    return event.key == TerminalKey::Enter || event.key == TerminalKey::Escape ||
           (event.key == TerminalKey::Character && event.text == " ");
}

// A screen is drawn after the input that changed it, once no more input waits, so that a
// paste of any length is drawn once, not after each of its characters; while input keeps
// coming it is drawn this often, to show that it is being taken.
constexpr auto DrawWhileInputWaits = std::chrono::milliseconds(200);

} // namespace

// Whether the screen is drawn as the last input left it, and when it was last drawn.
struct CTerminalWindowSystem::Drawing {
    bool drawn = false;
    bool fits = true;
    std::chrono::steady_clock::time_point at{};
};

void CTerminalWindowSystem::ShowWhenInputIsIn(Drawing& drawing) {
    if (drawing.drawn) {
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    if (terminal_.InputPending() && now - drawing.at < DrawWhileInputWaits) {
        return;
    }
    drawing.fits = Show();
    drawing.drawn = true;
    drawing.at = now;
}

CTerminalWindowSystem::CTerminalWindowSystem(CTerminalPort& terminal) : terminal_(terminal) {}

CTerminalWindowSystem::~CTerminalWindowSystem() = default;

bool CTerminalWindowSystem::Show() {
    const CCellSize size = terminal_.GetSize();
    CCellBuffer buffer(size.width, size.height);
    CTerminalScene scene;
    for (const std::unique_ptr<CTerminalDialogView>& view : dialogs_) {
        scene.dialogs.push_back(view.get());
    }
    scene.boxes = boxes_;
    scene.notice = notice_;
    const bool fits = PaintScene(buffer, scene, hits_);
    terminal_.Present(buffer);
    return fits;
}

void CTerminalWindowSystem::RunModalLoop(CDialog& dialog) {
    dialogs_.push_back(std::make_unique<CTerminalDialogView>(dialog));
    const PopOnExit pop(dialogs_);
    CTerminalDialogView& view = *dialogs_.back();
    Drawing drawing;
    while (!dialog.HasEnded()) {
        if (inputEnded_) {
            GxInputEnded(dialog);
            break;
        }
        ShowWhenInputIsIn(drawing);
        const bool fits = drawing.fits;
        const CTerminalEvent event = terminal_.ReadEvent();
        if (event.kind == TerminalEventKind::EndOfInput) {
            inputEnded_ = true;
            continue;
        }
        if (event.kind == TerminalEventKind::Idle) {
            continue;
        }
        drawing.drawn = false;
        if (event.kind != TerminalEventKind::Key && event.kind != TerminalEventKind::Click) {
            continue; // a resize or a redraw: the next turn paints anew
        }
        notice_.clear();
        // On a screen too small to show the dialog only Escape is taken, and it leaves as
        // Cancel does, the cell being edited cancelled first, as the screen says: the user
        // cannot see what the other keys would do.
        if (!fits) {
            if (event.kind == TerminalEventKind::Key && event.key == TerminalKey::Escape) {
                GxInputEnded(dialog);
            }
            continue;
        }
        if (!HandleDialogEvent(view, event, hits_)) {
            terminal_.Beep();
        }
    }
}

void CTerminalWindowSystem::WaitForOk(const std::string& text) {
    if (inputEnded_) {
        return;
    }
    boxes_.push_back(text);
    const PopOnExit pop(boxes_);
    Drawing drawing;
    for (;;) {
        ShowWhenInputIsIn(drawing);
        const CTerminalEvent event = terminal_.ReadEvent();
        if (event.kind != TerminalEventKind::Idle) {
            drawing.drawn = false;
        }
        if (event.kind == TerminalEventKind::EndOfInput) {
            inputEnded_ = true;
            return;
        }
        if (ConfirmsBox(event, hits_)) {
            notice_.clear();
            return;
        }
    }
}

int CTerminalWindowSystem::ShowMessageBox(const char* text, UINT /*type*/) {
    WaitForOk(text != nullptr ? text : "");
    return IDOK;
}

void CTerminalWindowSystem::ShowGridWarning(const char* text) {
    WaitForOk(text != nullptr ? text : "");
}

void CTerminalWindowSystem::ShowNotice(const char* text) {
    notice_ = text != nullptr ? text : "";
}
