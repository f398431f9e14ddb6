// SPDX-License-Identifier: MIT
// The scripted window system: the modal loop over the script's actions, and the
// transcript of what happened.
#include <tolvex/platform/scripted/scripted_window_system.h>

#include <string>

#include "platform/framework/afx_access_key.h"
#include "platform/framework/afx_controls.h"
#include "platform/framework/afx_dialog.h"
#include "platform/gridkit/gx_dialog_input.h"
#include "platform/gridkit/gx_grid_core.h"
#include "platform/scripted/script_grid.h"
#include "platform/scripted/script_parser.h"
#include "platform/scripted/script_transcript.h"

namespace {

// A button's text as a user reads it: without the marks of its access key.
std::string ShownButtonText(const CWnd& button) {
    return AfxAccessKeyText(button.GetWindowText().str()).shown;
}

// The id of the dialog's button that shows `name`, or nothing.
std::optional<int> FindButtonNamed(const CDialog& dialog, const std::string& name) {
    for (const CWnd* child : dialog.Children()) {
        // The first match in child order wins, even if it is hidden or disabled; the lookup does
        // not check either.
        if (AfxIsButton(*child) && ShownButtonText(*child) == name) {
            return child->GetDlgCtrlID();
        }
    }
    return std::nullopt;
}

} // namespace

// The whole script is parsed during construction, so a bad line throws ScriptParseError before any
// dialog runs or any line is written. The transcript stream is not copied and must outlive this
// object.
CScriptedWindowSystem::CScriptedWindowSystem(std::string_view script, std::ostream& transcript)
    : actions_(ParseScript(script)), transcript_(transcript) {}

void CScriptedWindowSystem::RunModalLoop(CDialog& dialog) {
    WriteLine("dialog: " + TranscriptText(dialog.GetWindowText().str()));
    while (!dialog.HasEnded()) {
        // The script may run out before the dialog ends. The grid kit is then told that input is
        // over, and the loop is left without asking the dialog again.
        if (next_ == actions_.size()) {
            GxInputEnded(dialog);
            break;
        }
        // The position belongs to the window system, not to this loop, and moves on before the
        // action runs. A dialog opened by the action, or after this one, therefore continues with
        // the next action and does not repeat this one.
        const ScriptAction& action = actions_[next_++];
        Run(dialog, action);
    }
    WriteLine("end: " + EndCodeName(dialog.GetEndResult()));
}

// Answers at once with IDOK, whatever buttons the type asks for, and uses up no script action. A
// null text is written as an empty one.
int CScriptedWindowSystem::ShowMessageBox(const char* text, UINT /*type*/) {
    WriteLine("message: " + TranscriptText(text ? text : ""));
    return IDOK;
}

void CScriptedWindowSystem::ShowGridWarning(const char* text) {
    WriteLine("warning: " + TranscriptText(text ? text : ""));
}

void CScriptedWindowSystem::ShowNotice(const char* text) {
    WriteLine(TranscriptText(text ? text : ""));
}

void CScriptedWindowSystem::Run(CDialog& dialog, const ScriptAction& action) {
    // Starts as done, so only cases that store a result can be reported as refused below. The
    // cases that return write their own lines or have no result to check.
    CActionResult result = CActionResult::Done();
    switch (action.kind) {
    case ScriptActionKind::Click:
        Click(dialog, action);
        return;
    case ScriptActionKind::Set:
        result = dialog.TypeText(action.controlId, action.text);
        break;
    case ScriptActionKind::Escape:
        GxPressEscape(dialog);
        return;
    case ScriptActionKind::Dump:
        Dump(dialog);
        return;
    case ScriptActionKind::Edit:
    case ScriptActionKind::Type:
    case ScriptActionKind::Start:
    case ScriptActionKind::Spin:
        // A missing grid is passed on as null, which RunGridAction turns into the reason "no
        // grid".
        result = RunGridAction(GxFindDialogGrid(dialog), action);
        break;
    }
    if (!result) {
        // A refusal is written down and the run goes on with the next action, for example
        // "refused: edit 1 2 abc (no grid)".
        WriteLine("refused: " + TranscriptText(action.source) + " (" + result.GetReason() + ")");
    }
}

void CScriptedWindowSystem::Click(CDialog& dialog, const ScriptAction& action) {
    int id = action.controlId;
    // An empty name means the script gave a numeric id. A name is looked up at the moment of the
    // click, so it is matched against the text the button shows then.
    if (!action.buttonName.empty()) {
        const std::optional<int> named = FindButtonNamed(dialog, action.buttonName);
        if (!named) {
            WriteLine("refused: " + action.source + " (no button " + action.buttonName + ")");
            return;
        }
        id = *named;
    }
    const CActionResult result = dialog.ClickButton(id);
    if (!result) {
        WriteLine("refused: " + action.source + " (" + result.GetReason() + ")");
    }
}

void CScriptedWindowSystem::Dump(const CDialog& dialog) {
    const std::vector<CWnd*>& children = dialog.Children();
    // Three passes over the same children group the lines by kind: buttons, then edit boxes, then
    // spin buttons, each group in child order.
    for (const CWnd* child : children) {
        if (AfxIsButton(*child)) {
            WriteLine("button " + std::to_string(child->GetDlgCtrlID()) + ' ' +
                      QuotedTranscriptText(child->GetWindowText().str()) +
                      " visible=" + (child->IsWindowVisible() ? "1" : "0") +
                      " enabled=" + (child->IsWindowEnabled() ? "1" : "0"));
        }
    }
    for (const CWnd* child : children) {
        if (AfxIsEditBox(*child)) {
            WriteLine("edit " + std::to_string(child->GetDlgCtrlID()) + ' ' +
                      QuotedTranscriptText(child->GetWindowText().str()));
        }
    }
    for (const CWnd* child : children) {
        if (const auto* spin = dynamic_cast<const CSpinButtonCtrl*>(child)) {
            int lower = 0;
            int upper = 0;
            spin->GetRange(lower, upper);
            WriteLine("spin " + std::to_string(spin->GetDlgCtrlID()) + ' ' + std::to_string(lower) +
                      ' ' + std::to_string(upper));
        }
    }
    // A dialog without a grid simply gets no grid lines.
    if (const CGXGridCore* grid = GxFindDialogGrid(dialog)) {
        DumpGrid(*grid, originAttribute_, transcript_);
        // DumpGrid writes to the stream directly and not through WriteLine, so its lines need a
        // flush of their own.
        transcript_.flush();
    }
}

void CScriptedWindowSystem::WriteLine(const std::string& line) {
    transcript_ << line << '\n';
    // Flushing after each line lets a reader of the transcript see the events so far while the run
    // is still going.
    transcript_.flush();
}
