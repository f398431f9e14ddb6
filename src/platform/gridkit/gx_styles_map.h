// SPDX-License-Identifier: MIT
// The styles map and the parameter object of a grid: the named styles a grid
// registers, the user attributes it announces, and the number symbols of its cells.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/framework/afx_types.h"
#include "platform/gridkit/gx_style.h"

// Named styles and user attributes of one grid. A style is named by the id of a string
// resource of the library that registers it; the grid kit keeps the id and looks up no
// text. Registered styles get ids from 1 upwards, in the order of registration.
class CGXStylesMap {
public:
    // Registers a copy of the style under the string resource id; `systemStyle` marks a
    // style of the grid kit itself (kept, not otherwise used). Returns the style's id.
    WORD RegisterStyle(UINT resourceId, const CGXStyle& style, BOOL systemStyle);
    // The registered style, or null.
    const CGXStyle* LookupStyle(WORD styleId) const;
    // The string resource id a style was registered under; 0 when there is none.
    UINT GetStyleResourceId(WORD styleId) const;
    bool IsSystemStyle(WORD styleId) const;

    // Announces a user attribute, with the style its values are shown in (a copy is
    // kept; a null style counts as an empty one). Announcing an id again replaces it.
    void AddUserAttribute(WORD attributeId, const CGXStyle* style);
    bool IsUserAttribute(WORD attributeId) const { return userAttributes_.count(attributeId) != 0; }
    // The style given for the attribute, or null when it was not announced.
    const CGXStyle* LookupUserAttribute(WORD attributeId) const;
    // The announced attribute ids, in the order they were first announced.
    const std::vector<WORD>& UserAttributeIds() const { return attributeIds_; }

private:
    struct RegisteredStyle {
        UINT resourceId = 0;
        CGXStyle style;
        bool systemStyle = false;
    };
    std::map<WORD, RegisteredStyle> styles_;
    std::map<WORD, CGXStyle> userAttributes_;
    std::vector<WORD> attributeIds_;
    WORD nextStyleId_ = 1;
};

// The number symbols a grid's spin edit cells read and write their numbers with; the
// grid kit converts nothing else. The owner of the grid sets them to the user's locale;
// "." and "," until then. Symbols are UTF-8 texts.
struct CGXNumberSymbols {
    std::string decimal = ".";
    std::string digitGroup = ",";
};

// The parameters of one grid.
class CGXGridParam {
public:
    CGXStylesMap* GetStylesMap() { return &stylesMap_; }
    const CGXStylesMap* GetStylesMap() const { return &stylesMap_; }

    void SetNumberSymbols(CGXNumberSymbols symbols) { numberSymbols_ = std::move(symbols); }
    const CGXNumberSymbols& GetNumberSymbols() const { return numberSymbols_; }

private:
    CGXStylesMap stylesMap_;
    CGXNumberSymbols numberSymbols_;
};
