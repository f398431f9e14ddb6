// SPDX-License-Identifier: MIT
// The scripted user of the dialog tests.
#include "dialog_driver.h"

#include "dialogs/dialog_ids.h"
#include "platform/gridkit/gx_grid_wnd.h"

// From here on modal loops, message boxes, warnings and notices come to this object. The earlier
// window system is kept and put back by the destructor, so nested drivers must be destroyed in
// reverse order.
DialogDriver::DialogDriver() : previous_(AfxGetWindowSystem()) {
    AfxSetWindowSystem(this);
}

DialogDriver::~DialogDriver() {
    AfxSetWindowSystem(previous_);
}

// Steps are only queued here and run later, in RunModalLoop. They therefore hold copies of their
// arguments.
DialogDriver& DialogDriver::Do(Step step) {
    steps_.push_back(std::move(step));
    return *this;
}

DialogDriver& DialogDriver::Click(int buttonId) {
    return Do([this, buttonId](CDialog& dialog) {
        const CActionResult result = dialog.ClickButton(buttonId);
        if (!result) {
            Refused("click " + std::to_string(buttonId), result.GetReason());
        }
    });
}

// Queues two steps: Type leaves the cell in editing, and the second step transfers its text to the
// grid.
DialogDriver& DialogDriver::Edit(ROWCOL row, ROWCOL col, const std::string& text) {
    Type(row, col, text);
    return Do([](CDialog& dialog) {
        if (CGXGridCore* grid = DialogGrid(dialog)) {
            grid->TransferCurrentCell();
        }
    });
}

DialogDriver& DialogDriver::Type(ROWCOL row, ROWCOL col, const std::string& text) {
    return Do([this, row, col, text](CDialog& dialog) {
        const std::string what = "type " + std::to_string(row) + " " + std::to_string(col);
        CGXGridCore* grid = DialogGrid(dialog);
        if (grid == nullptr) {
            Refused(what, "no grid");
            return;
        }
        // The cell must be current before editing can start. If either fails, the step is logged
        // as refused and the script goes on.
        if (!grid->SetCurrentCell(row, col) || !grid->StartEditing()) {
            Refused(what, "cell cannot be edited");
            return;
        }
        grid->SetEditText(text.c_str());
    });
}

DialogDriver& DialogDriver::TypeInto(int editId, const std::string& text) {
    return Do([this, editId, text](CDialog& dialog) {
        const CActionResult result = dialog.TypeText(editId, text);
        if (!result) {
            Refused("set " + std::to_string(editId), result.GetReason());
        }
    });
}

DialogDriver& DialogDriver::SpinArrow(int spinId, bool up) {
    return Do([this, spinId, up](CDialog& dialog) {
        const CActionResult result = dialog.ClickSpinArrow(spinId, up);
        if (!result) {
            Refused("spin " + std::to_string(spinId), result.GetReason());
        }
    });
}

DialogDriver& DialogDriver::Enter() {
    return Do([this](CDialog& dialog) {
        const CActionResult result = dialog.PressEnter();
        if (!result) {
            Refused("enter", result.GetReason());
        }
    });
}

DialogDriver& DialogDriver::Escape() {
    return Do([](CDialog& dialog) { dialog.PressEscape(); });
}

// A position shared by all dialogs moves through the script. It advances before a step runs, so a
// dialog opened by that step continues with the next one, and steps left when a dialog ends go to
// the following dialog.
void DialogDriver::RunModalLoop(CDialog& dialog) {
    log_.push_back("dialog: " + dialog.GetWindowText().str());
    while (!dialog.HasEnded()) {
        if (next_ == steps_.size()) {
            // The script has run out. Escape is tried first, and a dialog that stays open is ended
            // with IDCANCEL, so the test cannot wait forever.
            dialog.PressEscape();
            if (!dialog.HasEnded()) {
                dialog.EndDialog(IDCANCEL);
            }
            break;
        }
        const Step& step = steps_[next_++];
        step(dialog);
    }
    log_.push_back("end: " + std::to_string(dialog.GetEndResult()));
}

// Each box is answered with OK at once; a null text is logged as empty.
int DialogDriver::ShowMessageBox(const char* text, UINT /*type*/) {
    log_.push_back(std::string("message: ") + (text ? text : ""));
    return IDOK;
}

void DialogDriver::ShowGridWarning(const char* text) {
    log_.push_back(std::string("warning: ") + (text ? text : ""));
}

void DialogDriver::ShowNotice(const char* text) {
    log_.push_back(std::string("notice: ") + (text ? text : ""));
}

// Gives the matching log lines in order without the prefix: "message: " turns "message: Saved"
// into "Saved".
std::vector<std::string> DialogDriver::Lines(const std::string& prefix) const {
    std::vector<std::string> lines;
    for (const std::string& line : log_) {
        if (line.starts_with(prefix)) {
            lines.push_back(line.substr(prefix.size()));
        }
    }
    return lines;
}

void DialogDriver::Refused(const std::string& what, const std::string& reason) {
    log_.push_back("refused: " + what + " (" + reason + ")");
}

CGXGridCore* DialogGrid(const CDialog& dialog) {
    // The cast gives null for a missing control as well as for one of another class, so callers
    // must check the result.
    const auto* host = dynamic_cast<const CGXGridHandleWnd*>(dialog.GetDlgItem(GridControlId));
    return host != nullptr ? host->GetGrid() : nullptr;
}
