// SPDX-License-Identifier: MIT
// The application object of a library, and the start hook that runs its InitInstance
// when the library is loaded and its ExitInstance when it is unloaded.
//
// A library's load, in one translation unit and in this order:
//
//     CTolvexApp theApp;                              // registers itself as waiting
//     static CModuleStart start(TolvexModuleState()); // attaches it, runs InitInstance
//
// Constructing a CWinApp makes it the application waiting for its module; the
// CModuleStart that follows hands it to the module state, then runs InitInstance inside
// that state. When InitInstance fails, ExitInstance runs at once and the module is
// recorded as not running (CModuleState::IsRunning): a library's constructor cannot
// make the host's load fail, so the library's exports check IsRunning and refuse to
// open dialogs. At unload the objects are destroyed in the reverse order: the start
// hook runs ExitInstance inside the module state (once, and only after a successful
// start), then the application object goes.
#pragma once

#include <string>

#include "platform/framework/afx_message_map.h"
#include "platform/framework/afx_module_state.h"

class CWinApp : public CCmdTarget {
public:
    // A null name gives an application without a name.
    explicit CWinApp(const char* appName = nullptr);
    ~CWinApp() override;

    const CMessageMap* GetMessageMap() const override;

    // The module's start: TRUE when the module may run. The base does nothing.
    virtual BOOL InitInstance();
    // The module's end; the result is the exit code, 0 from the base.
    virtual int ExitInstance();

    // The name given at construction; null when none was given.
    const char* GetAppName() const { return hasName_ ? appName_.c_str() : nullptr; }
    // The module state the application belongs to; null until a start hook attached it.
    CModuleState* GetModuleState() const { return moduleState_; }

private:
    friend class CModuleStart;
    friend class CModuleState;
    void ForgetModuleState(const CModuleState* state);

    std::string appName_;
    bool hasName_ = false;
    CModuleState* moduleState_ = nullptr;
};

// The start hook of a library (see the head of this file). An exception out of
// InitInstance counts as a failed start and one out of ExitInstance is dropped, so that
// neither escapes into the host's loader.
class CModuleStart {
public:
    explicit CModuleStart(CModuleState& state);
    ~CModuleStart();
    CModuleStart(const CModuleStart&) = delete;
    CModuleStart& operator=(const CModuleStart&) = delete;

private:
    CModuleState& state_;
};

// The application object of the current module; null when it has none.
CWinApp* AfxGetApp();
