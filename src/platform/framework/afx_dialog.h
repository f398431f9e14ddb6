// SPDX-License-Identifier: MIT
// CDialog: a modal dialog created from a dialog template of the current module. It
// creates its controls, runs OnInitDialog and the window system's modal loop, routes
// button clicks through its message map, and ends with the code given to EndDialog.
//
// The user's actions a window system passes on (clicks, Enter, Escape, Tab, typing,
// spin arrows) are carried out here, so that every screen behaves alike: a hidden or
// disabled control cannot be reached, the Tab key visits the visible, enabled controls
// with WS_TABSTOP in resource order, Enter presses the focused button or else the
// default button, and Escape cancels.
#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/framework/afx_action_result.h"
#include "platform/framework/afx_data_exchange.h"
#include "platform/framework/afx_resources.h"
#include "platform/framework/afx_wnd.h"

// How the focus came to the control that has it, so that a screen can show it as its
// users expect: a focus moved by the keyboard is marked, one moved by a click need not be.
enum class AfxFocusReason { Other, Tab, Backtab, Mouse };

class CDialog : public CWnd {
public:
    // A dialog of template `templateId`; nothing is created until DoModal. `parent`
    // is the window that owns the dialog; it is kept, not owned.
    explicit CDialog(int templateId, CWnd* parent = nullptr);
    ~CDialog() override;

    const CMessageMap* GetMessageMap() const override;

    // Runs the dialog modally and returns the code given to EndDialog (IDOK, IDCANCEL).
    // -1, with nothing created and OnInitDialog not run, when the host set no window
    // system, when the current module has no template with the dialog's id, or when the
    // dialog is already open. Otherwise: creates the window and a child per template
    // control; runs OnInitDialog and, when it returns TRUE, gives the focus to the first
    // control the Tab key reaches; runs the window system's modal loop unless the dialog
    // has already ended; destroys the windows (member windows stay, detached) and
    // returns. A window system that returns without the dialog having ended counts as
    // IDCANCEL. The windows are destroyed on every way out, an exception included.
    virtual int DoModal();

    // Ends the modal loop with `result` (taken by DoModal as its result).
    void EndDialog(int result);
    // Whether the dialog has ended since it was last opened, and with which code.
    bool HasEnded() const { return ended_; }
    int GetEndResult() const { return result_; }
    // Whether the window exists (between creation and destruction in DoModal).
    bool IsOpen() const { return open_; }

    // Runs DoDataExchange: FALSE toward the controls, TRUE back into the members. FALSE
    // when an exchange failed (the user has been told); the dialog stays as it is.
    BOOL UpdateData(BOOL saveAndValidate = TRUE);

    int GetTemplateId() const { return templateId_; }
    // The template the open dialog was created from; null while it is not open.
    const CDialogTemplate* GetDialogTemplate() const { return template_ ? &*template_ : nullptr; }
    CWnd* GetOwnerWindow() const { return owner_; }

    // A notification from control `controlId`: routed through the message map; a button
    // click with no entry on IDOK runs OnOK, on IDCANCEL OnCancel. FALSE when nothing
    // handled it.
    BOOL OnCommand(int controlId, UINT code);

    // ---- the user's actions ----
    // Whether a user can reach the control at all: it is visible and enabled.
    static bool IsReachable(const CWnd& control);
    // A click on button `controlId`: it takes the focus and its click is routed. Refused
    // for a missing control, one that is not a button, a hidden or a disabled one.
    CActionResult ClickButton(int controlId);
    // Enter: presses the focused button; when the focus is on no button, the default
    // button (BS_DEFPUSHBUTTON); with no default button, IDOK is routed as the OK
    // button's click. Refused when the button so chosen is hidden or disabled.
    CActionResult PressEnter();
    // Escape (and the close box): IDCANCEL is routed as the Cancel button's click, so
    // that OnCancel runs even in a dialog without a Cancel button.
    void PressEscape();
    // The control with the focus; null when none has it.
    CWnd* GetFocusedControl() const;
    // Gives the focus to a control, for `reason`. Refused for a missing, hidden or
    // disabled control and for a static control, which cannot take the focus.
    CActionResult SetFocusTo(int controlId, AfxFocusReason reason = AfxFocusReason::Other);
    // How the focus came to the focused control: Tab and Shift+Tab, a click on it
    // (ClickButton, a click a screen passes on with SetFocusTo), else Other.
    AfxFocusReason GetFocusReason() const { return focusReason_; }
    // The controls the Tab key visits, in resource order: reachable, with WS_TABSTOP.
    std::vector<CWnd*> GetTabStops() const;
    // Tab and Shift+Tab: the focus moves to the next (previous) tab stop, wrapping
    // round; from no tab stop, to the first (last). Nothing happens without tab stops.
    void NextTabStop();
    void PreviousTabStop();
    // The user replaces the text of edit box `controlId` by `text`; the box takes the
    // focus. Refused for a missing control, one that is no edit box, a hidden or
    // disabled one, and a text the box refuses (CEdit::CheckUserText).
    CActionResult TypeText(int controlId, std::string_view text);
    // A click on the up (`up` true) or down arrow of up-down control `controlId`.
    // Refused for a missing control, one that is no up-down control, a hidden or
    // disabled one.
    CActionResult ClickSpinArrow(int controlId, bool up);

protected:
    // Runs after the controls exist and before the modal loop. The base runs
    // UpdateData(FALSE) and returns TRUE: the framework then gives the focus to the first
    // tab stop. An override that sets the focus itself returns FALSE.
    virtual BOOL OnInitDialog();
    // OK: UpdateData(TRUE); when it succeeds, EndDialog(IDOK).
    virtual void OnOK();
    // Cancel: EndDialog(IDCANCEL).
    virtual void OnCancel();
    // The dialog's exchanges (afx_data_exchange.h); the base has none.
    virtual void DoDataExchange(CDataExchange* pDX);

private:
    void CreateWindows(const CDialogTemplate& dialogTemplate);
    void DestroyWindows();
    void FocusFirstTabStop();
    void MoveFocusAlongTabStops(int direction);

    int templateId_;
    CWnd* owner_;
    std::optional<CDialogTemplate> template_;
    // The windows created for the template's controls; a member window that took one
    // over stands in its place among the children, and the replaced one stays here.
    std::vector<std::unique_ptr<CWnd>> controls_;
    bool open_ = false;
    bool ended_ = false;
    int result_ = 0;
    // The focus, kept by control id so that a member window taking a control's place
    // keeps it.
    std::optional<int> focusId_;
    AfxFocusReason focusReason_ = AfxFocusReason::Other;
};

// Whether a window is a button, an edit box (by window class).
bool AfxIsButton(const CWnd& window);
bool AfxIsEditBox(const CWnd& window);
