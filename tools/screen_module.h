// SPDX-License-Identifier: MIT
// Screens that ship as modules in the module folder below tolvex-host's own (a build
// folder) or below the library folder of its installed tree, loaded only by the runs that
// show their dialogs there, so that every other run starts without the libraries a screen
// needs.
#pragma once

#include <memory>
#include <string>

#include "open_screen.h"
#include <tolvex/platform/framework/window_system.h>

// A screen's module: its file, and the function it exports, of the type
// CWindowSystem* (*)(std::string* error), which hands ownership of the window system it
// makes to the caller (null, with `error` saying why, when it cannot make one).
struct ScreenModule {
    const char* file;
    const char* function;
};

// Whether the module's file is where the program looks for it.
bool ScreenModuleFound(const ScreenModule& module);

// Registers the module's screen with `set` (SetTerminalScreenMaker,
// SetDesktopScreenMaker) when its file is there; gives true, for a static initialisation.
bool RegisterScreenModule(const ScreenModule& module, void (*set)(ScreenMaker));

// Loads the module, which stays loaded for the rest of the process, and makes its window
// system; null with `error` saying why when the module cannot be loaded or make one.
std::unique_ptr<CWindowSystem> MakeScreenFromModule(const ScreenModule& module, std::string* error);
