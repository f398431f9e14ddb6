// SPDX-License-Identifier: MIT
// Module state: each library has its own framework state, its application object and its
// resources. One module state is current at a time (per thread; the library starts no
// threads); an exported function makes its library's state current for its whole
// duration with a CModuleStateScope, which restores the caller's on every way out.
//
// A library defines its state as a function-local static and adds its resources to it
// the first time the state is asked for:
//
//     CModuleState& LibraryModuleState() {
//         static CModuleState state("Library");
//         [[maybe_unused]] static const bool added = [] {
//             AddLibraryResources(state.GetResources());
//             return true;
//         }();
//         return state;
//     }
//
// (A CResourceRegistration adds them from a static object's initialisation instead.)
//
// Its application object and start hook are in afx_app.h.
#pragma once

#include <string>

#include "platform/framework/afx_resources.h"
#include "platform/framework/afx_string.h"

class CWinApp;

class CModuleState {
public:
    explicit CModuleState(std::string name);
    ~CModuleState();
    CModuleState(const CModuleState&) = delete;
    CModuleState& operator=(const CModuleState&) = delete;

    const std::string& GetName() const { return name_; }
    CResourceSet& GetResources() { return resources_; }
    const CResourceSet& GetResources() const { return resources_; }

    // The module's application object; null before one is attached (afx_app.h).
    CWinApp* GetApp() const { return app_; }
    void SetApp(CWinApp* app) { app_ = app; }

    // Whether the module is running: its start hook ran InitInstance and it succeeded,
    // and the module has not been stopped. A library cannot make its own load fail, so a
    // failed start is recorded here and the library's exports refuse to work when false.
    bool IsRunning() const { return running_; }
    void SetRunning(bool running) { running_ = running; }

private:
    std::string name_;
    CResourceSet resources_;
    CWinApp* app_ = nullptr;
    bool running_ = false;
};

// The current module state: the one the innermost CModuleStateScope entered, else the
// host program's own (AfxGetProcessModuleState).
CModuleState& AfxGetModuleState();
// The host program's own module state, current when no library's state was entered.
CModuleState& AfxGetProcessModuleState();

// The module state of that name among those that exist (a loaded library's, say); null
// when there is none. A host reads a library's version information through it.
CModuleState* AfxFindModuleState(const char* name);

// Makes a module state current for the lifetime of the scope and restores the one that
// was current before on every way out, an exception included. Scopes nest.
class CModuleStateScope {
public:
    explicit CModuleStateScope(CModuleState& state);
    ~CModuleStateScope();
    CModuleStateScope(const CModuleStateScope&) = delete;
    CModuleStateScope& operator=(const CModuleStateScope&) = delete;

private:
    CModuleState* previous_;
};

// Registers resources into a module state from static initialisation: the constructor
// calls `addResources` with the state's resource set.
class CResourceRegistration {
public:
    CResourceRegistration(CModuleState& state, void (*addResources)(CResourceSet& resources));
};

// Lookups in the current module state's resources.
const CDialogTemplate* AfxFindDialogTemplate(int id);
const CBitmapResource* AfxFindBitmap(int id);
// The string-table entry `id` into `text`; FALSE (and `text` emptied) when there is none.
BOOL AfxLoadString(UINT id, CString& text);
