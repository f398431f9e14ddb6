// SPDX-License-Identifier: MIT
// The library's bitmaps, string table and version information, and the whole set of
// its resources (the dialog templates are in dialog_templates.cpp).
#include "dialogs/library_resources.h"

#include "dialogs/formula_pictures.h"

void AddTolvexResources(CResourceSet& resources) {
    AddDialogTemplates(resources);
    AddFormulaBitmaps(resources);
    AddStringTable(resources);
    AddVersionInformation(resources);
}

void AddFormulaBitmaps(CResourceSet& resources) {
    for (const int id : {131, 135}) {
        const FormulaPicture* picture = FindFormulaPicture(id);
        if (picture == nullptr) {
            continue;
        }
        resources.AddBitmap(CBitmapResource{picture->bitmapId, picture->widthPixels,
                                            picture->heightPixels, picture->svg,
                                            picture->textForm});
    }
}

// The names of the criteria grid's style and user attributes.
void AddStringTable(CResourceSet& resources) {
    resources.AddString(1, "Spin Control Style");
    resources.AddString(2, "Type Specifier for Style");
    resources.AddString(138, "Location Information");
}

void AddVersionInformation(CResourceSet& resources) {
    resources.SetVersionValue("FileDescription", "Design Criteria Extension Forms");
    resources.SetVersionValue("InternalName", "Tolvex");
    resources.SetVersionValue("ProductName", "Tolvex");
    resources.SetVersionValue("OriginalFilename", "libtolvex.so");
    resources.SetVersionValue("FileVersion", TolvexVersion);
    resources.SetVersionValue("ProductVersion", TolvexVersion);
}
