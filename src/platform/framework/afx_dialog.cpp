// SPDX-License-Identifier: MIT
// CDialog: creating the windows from a template, the modal run, data exchange and the
// routing of button clicks. The user's actions are in afx_dialog_input.cpp.
#include "platform/framework/afx_dialog.h"

#include <functional>

#include "platform/framework/afx_controls.h"
#include "platform/framework/afx_module_state.h"
#include <tolvex/platform/framework/window_system.h>

namespace {

// The window for one template control, with the style its kind implies.
std::unique_ptr<CWnd> MakeControl(const CDialogControlTemplate& control) {
    std::unique_ptr<CWnd> window;
    // Every control is a child window; the cases below add the bits that their kind needs,
    // whatever the template's own style says.
    DWORD implied = WS_CHILD;
    switch (control.kind) {
    case DialogControlKind::PushButton:
        window = std::make_unique<CButton>();
        break;
    case DialogControlKind::DefaultPushButton:
        window = std::make_unique<CButton>();
        implied |= BS_DEFPUSHBUTTON;
        break;
    case DialogControlKind::EditBox:
        window = std::make_unique<CEdit>();
        break;
    case DialogControlKind::StaticText:
        window = std::make_unique<CStatic>();
        break;
    case DialogControlKind::StaticPicture: {
        // The bitmap id is set while the pointer still has the CStatic type, before the window is
        // handed on as a plain CWnd.
        auto picture = std::make_unique<CStatic>();
        picture->SetBitmapId(control.bitmapId);
        implied |= SS_BITMAP;
        window = std::move(picture);
        break;
    }
    case DialogControlKind::UpDown:
        window = std::make_unique<CSpinButtonCtrl>();
        break;
    case DialogControlKind::Custom:
        window = std::make_unique<CWnd>();
        break;
    }
    window->SetDlgCtrlID(control.id);
    // A class name in the template replaces the one from the control's constructor. AfxIsButton
    // and AfxIsEditBox go by this name, so it also decides how they see the control.
    if (!control.className.empty()) {
        window->SetClassName(control.className);
    }
    window->SetWindowText(control.text.c_str());
    // The template gives a width and a height, while CRect takes the right and bottom edges.
    window->MoveWindow(
        CRect(control.x, control.y, control.x + control.width, control.y + control.height));
    // All bits are removed before the new ones are added, so the style is exactly the template's
    // bits plus the implied ones.
    window->ModifyStyle(~DWORD{0}, control.style | implied);
    window->ModifyStyleEx(~DWORD{0}, control.exStyle);
    return window;
}

// Destroys the dialog's windows when DoModal leaves, however it leaves.
class WindowsGuard {
public:
    explicit WindowsGuard(std::function<void()> destroy) : destroy_(std::move(destroy)) {}
    ~WindowsGuard() { destroy_(); }
    WindowsGuard(const WindowsGuard&) = delete;
    WindowsGuard& operator=(const WindowsGuard&) = delete;

private:
    std::function<void()> destroy_;
};

} // namespace

CDialog::CDialog(int templateId, CWnd* parent) : templateId_(templateId), owner_(parent) {}

// Releases children that are still attached, so that none keeps a parent pointer to a dialog that
// is gone.
CDialog::~CDialog() {
    DestroyWindows();
}

const CMessageMap* CDialog::GetMessageMap() const {
    static const CMessageMap map{CWnd::GetMessageMap(), {}};
    return &map;
}

// Returns -1 when there is no window system, the dialog is already open or the template is
// unknown. These tests stand before the guard: a second call on an open dialog must not destroy
// the windows of the run in progress.
int CDialog::DoModal() {
    CWindowSystem* system = AfxGetWindowSystem();
    if (system == nullptr || open_) {
        return -1;
    }
    const CDialogTemplate* dialogTemplate = AfxFindDialogTemplate(templateId_);
    if (dialogTemplate == nullptr) {
        return -1;
    }
    // Set up before the windows are made, so that an exception halfway through CreateWindows also
    // clears them away.
    const WindowsGuard guard([this] { DestroyWindows(); });
    CreateWindows(*dialogTemplate);
    // A FALSE from OnInitDialog means that it has placed the focus itself, so the focus is left
    // where it is.
    if (OnInitDialog()) {
        FocusFirstTabStop();
    }
    // EndDialog may already have been called in OnInitDialog; the dialog is then not shown at all
    // and its result is returned.
    if (!ended_) {
        system->RunModalLoop(*this);
    }
    // A modal loop that returns without an end to the dialog counts as a cancel.
    if (!ended_) {
        EndDialog(IDCANCEL);
    }
    return result_;
}

// Only records the end and the result. The windows stay until DoModal returns, so a handler can
// still read its controls after this call, and a later call replaces the result.
void CDialog::EndDialog(int result) {
    ended_ = true;
    result_ = result;
}

// Only a failed exchange becomes FALSE; any other exception passes through to the caller.
BOOL CDialog::UpdateData(BOOL saveAndValidate) {
    CDataExchange exchange(this, saveAndValidate);
    try {
        DoDataExchange(&exchange);
    } catch (const CDataExchangeFailure&) {
        return FALSE;
    }
    return TRUE;
}

// The message map is asked first, so a handler for IDOK or IDCANCEL takes the place of OnOK or
// OnCancel. The built-in handling answers clicks only.
BOOL CDialog::OnCommand(int controlId, UINT code) {
    if (OnCmdMsg(controlId, code)) {
        return TRUE;
    }
    if (code != BN_CLICKED) {
        return FALSE;
    }
    if (controlId == IDOK) {
        OnOK();
        return TRUE;
    }
    if (controlId == IDCANCEL) {
        OnCancel();
        return TRUE;
    }
    return FALSE;
}

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

// When the exchange fails, the dialog stays open and the user can correct the input.
void CDialog::OnOK() {
    if (UpdateData(TRUE)) {
        EndDialog(IDOK);
    }
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

void CDialog::DoDataExchange(CDataExchange* /*pDX*/) {}

// The end flag, the result and the focus are reset here, so one dialog object can be run again
// after an earlier run.
void CDialog::CreateWindows(const CDialogTemplate& dialogTemplate) {
    template_ = dialogTemplate;
    open_ = true;
    ended_ = false;
    result_ = 0;
    focusId_.reset();
    SetWindowText(template_->caption.c_str());
    MoveWindow(CRect(0, 0, template_->width, template_->height));
    ModifyStyle(~DWORD{0}, template_->style);
    // Room for every control at once, rather than growing the lists control by control.
    controls_.reserve(controls_.size() + template_->controls.size());
    ReserveChildren(template_->controls.size());
    CWnd* previous = nullptr;
    for (const CDialogControlTemplate& control : template_->controls) {
        std::unique_ptr<CWnd> window = MakeControl(control);
        // The parent must be set before SetBuddy, which looks for the earlier buddy through it.
        window->SetParent(this);
        // Only an up-down control's window is a spin button (MakeControl makes one for it).
        if (control.kind == DialogControlKind::UpDown &&
            (window->GetStyle() & UDS_AUTOBUDDY) != 0 && previous != nullptr) {
            // The buddy is the control just before this one in the template, so the order of the
            // template's entries decides the pair. Both already have their places from
            // MakeControl, which SetBuddy needs when it aligns them.
            static_cast<CSpinButtonCtrl*>(window.get())->SetBuddy(previous);
        }
        previous = window.get();
        controls_.push_back(std::move(window));
    }
}

void CDialog::DestroyWindows() {
    // A copy of the list, so that the walk stays valid while SetParent detaches the children one
    // by one.
    const std::vector<CWnd*> children = Children();
    for (CWnd* child : children) {
        child->SetParent(nullptr);
    }
    // Frees the windows made from the template, after every child has been detached. Member
    // windows bound by DDX_Control are not owned by this list; they are only detached and can be
    // bound again in a later run.
    controls_.clear();
    template_.reset();
    focusId_.reset();
    open_ = false;
}

// Goes by the window class name and not by the C++ type: a plain CWnd whose template names the
// class "Button" counts as a button too.
bool AfxIsButton(const CWnd& window) {
    return window.GetClassName() == AfxButtonClass;
}

bool AfxIsEditBox(const CWnd& window) {
    return window.GetClassName() == AfxEditClass;
}
