// SPDX-License-Identifier: MIT
// The functions a host calls to open the design criteria dialogs of libtolvex.so. Each
// runs its dialog modally and returns when it has closed; the edited criteria reach the
// host through the object store only.
#pragma once

#include <cstdint>

#include <tolvex/host/text/kv_string.h>

class CWnd;
class CGReportCore;
class CkvProject;

#define TOLVEX_EXPORT __attribute__((visibility("default")))

extern "C" {

// The design pressure / design temperature dialog of the object (objectName,
// userInstance, objectScope), with the units of unitsSystem (0 English, else metric).
// The scopes "Global" and "Common" get no Reset button.
TOLVEX_EXPORT void design_crit_pres_gui_open(CkvString objectName, std::int32_t userInstance,
                                             std::int32_t unitsSystem, CkvString objectScope,
                                             CWnd* parent);
TOLVEX_EXPORT void design_crit_temp_gui_open(CkvString objectName, std::int32_t userInstance,
                                             std::int32_t unitsSystem, CkvString objectScope,
                                             CWnd* parent);

// The design pressure dialog of the object "Design Criteria", with the user instance and
// the window of the report core. The first four arguments are ignored. Returns 0.
TOLVEX_EXPORT int design_crit_pres_gui_open_old(void* ignored1, void* ignored2, void* ignored3,
                                                std::int32_t ignored4, std::int32_t unitsSystem,
                                                CGReportCore* reportCore);

// The Delete Range dialog with two ranges. The arguments are ignored. Returns 0.
TOLVEX_EXPORT int design_crit_pres_gui_test(void* ignored1, void* ignored2, void* ignored3,
                                            std::int32_t ignored4);

// The test dialog, whose OK opens the design pressure dialog through
// design_crit_pres_gui_open_old in metric units. The first four arguments are ignored.
// Returns 0.
TOLVEX_EXPORT int design_crit_test(void* ignored1, void* ignored2, void* ignored3,
                                   std::int32_t ignored4, CGReportCore* reportCore);

} // extern "C"

// The design pressure dialog of the object objectName in the scope "Design Criteria";
// the project is not used. Exported under its C++ name, decorated with its parameter
// types (DesignCritGuiOpenOldSymbol). Ends the grid library's state before it returns.
TOLVEX_EXPORT void design_crit_gui_open_old(char* objectName, unsigned long userInstance,
                                            CkvProject* project, unsigned int unitsSystem,
                                            CWnd* parent);

// The symbol names a host looks up.
inline constexpr const char* DesignCritGuiOpenOldSymbol =
    "_Z24design_crit_gui_open_oldPcmP10CkvProjectjP4CWnd";

// The types of the exports, for a host that looks them up at run time.
using DesignCritGuiOpenFunction = void (*)(CkvString, std::int32_t, std::int32_t, CkvString, CWnd*);
using DesignCritPresGuiOpenOldFunction = int (*)(void*, void*, void*, std::int32_t, std::int32_t,
                                                 CGReportCore*);
using DesignCritPresGuiTestFunction = int (*)(void*, void*, void*, std::int32_t);
using DesignCritTestFunction = int (*)(void*, void*, void*, std::int32_t, CGReportCore*);
using DesignCritGuiOpenOldFunction = void (*)(char*, unsigned long, CkvProject*, unsigned int,
                                              CWnd*);
