// SPDX-License-Identifier: MIT
// The split of the keys between the cell editor and the grid while a cell is edited.
#include "platform/gridkit/gx_editing_keys.h"

GxEditingKeyOwner GxOwnerOfKeyWhileEditing(std::optional<GxGridKey> key) {
    if (!key) {
        return GxEditingKeyOwner::Editor;
    }
    switch (*key) {
    case GxGridKey::Enter:
    case GxGridKey::Up:
    case GxGridKey::Down:
    case GxGridKey::SpinUp:
    case GxGridKey::SpinDown:
        return GxEditingKeyOwner::Grid;
    case GxGridKey::Edit:
        return GxEditingKeyOwner::CaretToEnd;
    case GxGridKey::Left:
    case GxGridKey::Right:
    case GxGridKey::Home:
    case GxGridKey::End:
    case GxGridKey::Character:
    case GxGridKey::Erase:
        return GxEditingKeyOwner::Editor;
    }
    return GxEditingKeyOwner::Editor;
}
