// SPDX-License-Identifier: MIT
// The styles map: registered styles and announced user attributes of a grid.
#include "platform/gridkit/gx_styles_map.h"

#include <algorithm>

// Keeps two separate tables keyed by id: styles registered under ids handed out from a counter,
// and user attributes announced under ids the caller picks. Both hold copies, so a caller's style
// may go away after the call. The lookups return pointers into the maps, and adding further
// entries does not move existing ones. Announcing an attribute again overwrites its style in
// place, so a pointer fetched earlier then shows the new style.
WORD CGXStylesMap::RegisterStyle(UINT resourceId, const CGXStyle& style, BOOL systemStyle) {
    const WORD id = nextStyleId_++;
    styles_.insert_or_assign(id, RegisteredStyle{resourceId, style, systemStyle != FALSE});
    return id;
}

const CGXStyle* CGXStylesMap::LookupStyle(WORD styleId) const {
    const auto found = styles_.find(styleId);
    return found == styles_.end() ? nullptr : &found->second.style;
}

UINT CGXStylesMap::GetStyleResourceId(WORD styleId) const {
    const auto found = styles_.find(styleId);
    return found == styles_.end() ? 0 : found->second.resourceId;
}

bool CGXStylesMap::IsSystemStyle(WORD styleId) const {
    const auto found = styles_.find(styleId);
    return found != styles_.end() && found->second.systemStyle;
}

void CGXStylesMap::AddUserAttribute(WORD attributeId, const CGXStyle* style) {
    // The style is copied once, straight into its place.
    if (style != nullptr) {
        userAttributes_.insert_or_assign(attributeId, *style);
    } else {
        userAttributes_.insert_or_assign(attributeId, CGXStyle());
    }
    // The map sorts by id, so this list alone remembers the order of announcement. Announcing 7, 3
    // and 7 again leaves 7, 3.
    if (std::find(attributeIds_.begin(), attributeIds_.end(), attributeId) == attributeIds_.end()) {
        attributeIds_.push_back(attributeId);
    }
}

const CGXStyle* CGXStylesMap::LookupUserAttribute(WORD attributeId) const {
    const auto found = userAttributes_.find(attributeId);
    return found == userAttributes_.end() ? nullptr : &found->second;
}
