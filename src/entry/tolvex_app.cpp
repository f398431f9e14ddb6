// SPDX-License-Identifier: MIT
// CTolvexApp, the library's one application object, and the start hook that runs its
// InitInstance when the library is loaded and its ExitInstance when it is unloaded.
// Both live in this one file so that they are constructed in this order.
#include "entry/tolvex_module.h"
#include "host/report/grid_report.h"
#include "platform/framework/afx_app.h"

namespace {

class CTolvexApp : public CWinApp {
public:
    CTolvexApp() : CWinApp(nullptr) {}
    ~CTolvexApp() override = default;

    const CMessageMap* GetMessageMap() const override {
        static const CMessageMap map{CWinApp::GetMessageMap(), {}};
        return &map;
    }

    // Starts the report service the Print button uses.
    BOOL InitInstance() override {
        const CModuleStateScope scope(TolvexModuleState());
        GRInit();
        return CWinApp::InitInstance();
    }

    // Stops the report service.
    int ExitInstance() override {
        const CModuleStateScope scope(TolvexModuleState());
        GRTerminate();
        return CWinApp::ExitInstance();
    }
};

CTolvexApp theApp;
const CModuleStart start(TolvexModuleState());

} // namespace
