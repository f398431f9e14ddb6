// SPDX-License-Identifier: MIT
// The library's resources as data: the dialog templates, the formula bitmaps, the string
// table and the version information, which the library registers into its module state.
#pragma once

#include "platform/framework/afx_resources.h"

// The version number of the library, as its version information gives it.
// TOLVEX_VERSION is the project version the build gives.
inline constexpr const char* TolvexVersion = TOLVEX_VERSION;

// Adds every resource of the library to `resources`.
void AddTolvexResources(CResourceSet& resources);

// The parts of it, each added by AddTolvexResources.
void AddDialogTemplates(CResourceSet& resources);
void AddFormulaBitmaps(CResourceSet& resources);
void AddStringTable(CResourceSet& resources);
void AddVersionInformation(CResourceSet& resources);
