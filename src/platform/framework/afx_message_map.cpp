// SPDX-License-Identifier: MIT
// Message maps: the root map and the dispatch through a class's chain of maps.
#include "platform/framework/afx_message_map.h"

const CMessageMap* CCmdTarget::GetMessageMap() const {
    static const CMessageMap map{nullptr, {}};
    return &map;
}

BOOL CCmdTarget::OnCmdMsg(int controlId, UINT code) {
    for (const CMessageMap* map = GetMessageMap(); map != nullptr; map = map->base) {
        for (const CMessageMapEntry& entry : map->entries) {
            if (entry.controlId == controlId && entry.code == code) {
                entry.handler(*this);
                return TRUE;
            }
        }
    }
    return FALSE;
}
