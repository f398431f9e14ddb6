// SPDX-License-Identifier: MIT
// The application object and the start hook of a library.
#include "platform/framework/afx_app.h"

namespace {
// The application constructed last that no start hook has taken yet.
CWinApp* waitingApp = nullptr;

// Reading also clears, so one application goes to one start hook. A second hook without a new
// application gets null.
CWinApp* TakeWaitingApp() {
    CWinApp* app = waitingApp;
    waitingApp = nullptr;
    return app;
}
} // namespace

// The flag keeps a null name apart from an empty one. A newer application replaces one that is
// still waiting.
CWinApp::CWinApp(const char* appName)
    : appName_(appName ? appName : ""), hasName_(appName != nullptr) {
    waitingApp = this;
}

// Both pointers are compared before they are cleared, so that another application that has since
// taken the place is left alone.
CWinApp::~CWinApp() {
    if (waitingApp == this) {
        waitingApp = nullptr;
    }
    if (moduleState_ != nullptr && moduleState_->GetApp() == this) {
        moduleState_->SetApp(nullptr);
    }
}

const CMessageMap* CWinApp::GetMessageMap() const {
    static const CMessageMap map{CCmdTarget::GetMessageMap(), {}};
    return &map;
}

BOOL CWinApp::InitInstance() {
    return TRUE;
}

int CWinApp::ExitInstance() {
    return 0;
}

void CWinApp::ForgetModuleState(const CModuleState* state) {
    if (moduleState_ == state) {
        moduleState_ = nullptr;
    }
}

// A module without an application counts as running at once. Otherwise the result of InitInstance
// decides.
CModuleStart::CModuleStart(CModuleState& state) : state_(state) {
    CWinApp* app = TakeWaitingApp();
    state_.SetApp(app);
    if (app == nullptr) {
        state_.SetRunning(true);
        return;
    }
    // Linked before InitInstance runs, so that code called from it can already reach the
    // application and its module state.
    app->moduleState_ = &state_;
    const CModuleStateScope scope(state_);
    bool started = false;
    try {
        started = app->InitInstance() != FALSE;
    } catch (...) {
        started = false;
    }
    if (started) {
        state_.SetRunning(true);
        return;
    }
    try {
        app->ExitInstance();
    } catch (...) {
    }
    state_.SetRunning(false);
}

// A failed start has already run ExitInstance and left the module not running, so nothing is done
// for it here.
CModuleStart::~CModuleStart() {
    if (!state_.IsRunning()) {
        return;
    }
    const CModuleStateScope scope(state_);
    // Cleared before ExitInstance, so code called from there already sees the module as stopped.
    state_.SetRunning(false);
    CWinApp* app = state_.GetApp();
    if (app == nullptr) {
        return;
    }
    try {
        app->ExitInstance();
    } catch (...) {
    }
}

CWinApp* AfxGetApp() {
    return AfxGetModuleState().GetApp();
}
