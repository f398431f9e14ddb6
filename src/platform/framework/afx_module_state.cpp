// SPDX-License-Identifier: MIT
// Module state: the current state per thread, the scope that switches it, and lookups
// of resources in the current module.
#include "platform/framework/afx_module_state.h"

#include <utility>
#include <vector>

#include "platform/framework/afx_app.h"

namespace {
// Null means that this thread has entered no scope; AfxGetModuleState then falls back to the
// process state.
thread_local CModuleState* currentState = nullptr;

// Every module state that exists, so that a host can find a loaded library's by name.
std::vector<CModuleState*>& LiveModuleStates() {
    // Being function-local, the list is built on first use, even when a state is constructed
    // during static initialisation. It is complete before the first state's constructor ends, so
    // it outlives static states, whose destructors still erase themselves from it.
    static std::vector<CModuleState*> states;
    return states;
}
} // namespace

CModuleState::CModuleState(std::string name) : name_(std::move(name)) {
    LiveModuleStates().push_back(this);
}

CModuleState::~CModuleState() {
    std::erase(LiveModuleStates(), this);
    if (app_ != nullptr) {
        app_->ForgetModuleState(this);
    }
    // Without this reset, AfxGetModuleState on this thread would return a reference to a destroyed
    // state.
    if (currentState == this) {
        currentState = nullptr;
    }
}

CModuleState& AfxGetProcessModuleState() {
    static CModuleState state("process");
    return state;
}

CModuleState& AfxGetModuleState() {
    return currentState != nullptr ? *currentState : AfxGetProcessModuleState();
}

// The old pointer is saved before the body overwrites it. Entering A and then B leaves A in B's
// scope, so scopes must end in reverse order for each to restore the right state.
CModuleStateScope::CModuleStateScope(CModuleState& state) : previous_(currentState) {
    currentState = &state;
}

CModuleStateScope::~CModuleStateScope() {
    currentState = previous_;
}

CResourceRegistration::CResourceRegistration(CModuleState& state,
                                             void (*addResources)(CResourceSet& resources)) {
    if (addResources != nullptr) {
        addResources(state.GetResources());
    }
}

const CDialogTemplate* AfxFindDialogTemplate(int id) {
    return AfxGetModuleState().GetResources().FindDialogTemplate(id);
}

const CBitmapResource* AfxFindBitmap(int id) {
    return AfxGetModuleState().GetResources().FindBitmap(id);
}

BOOL AfxLoadString(UINT id, CString& text) {
    const std::string* found = AfxGetModuleState().GetResources().FindString(id);
    if (found == nullptr) {
        text.Empty();
        return FALSE;
    }
    text = found->c_str();
    return TRUE;
}

CModuleState* AfxFindModuleState(const char* name) {
    for (CModuleState* state : LiveModuleStates()) {
        // A null name matches nothing, and of two states with the same name the one constructed
        // first is returned.
        if (name != nullptr && state->GetName() == name) {
            return state;
        }
    }
    return nullptr;
}
