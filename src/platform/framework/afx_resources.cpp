// SPDX-License-Identifier: MIT
// A library's resources: storing and finding them by id.
#include "platform/framework/afx_resources.h"

#include <utility>

void CResourceSet::AddDialogTemplate(CDialogTemplate dialogTemplate) {
    // The key is taken from the template itself, so the map key and the stored id agree.
    const int id = dialogTemplate.id;
    // Replacing assigns into the existing map node, so a pointer obtained earlier from
    // FindDialogTemplate stays valid but then shows the new template.
    dialogs_.insert_or_assign(id, std::move(dialogTemplate));
}

void CResourceSet::AddBitmap(CBitmapResource bitmap) {
    const int id = bitmap.id;
    bitmaps_.insert_or_assign(id, std::move(bitmap));
}

void CResourceSet::AddString(UINT id, std::string text) {
    strings_.insert_or_assign(id, std::move(text));
}

void CResourceSet::SetVersionValue(const std::string& key, std::string value) {
    version_.insert_or_assign(key, std::move(value));
}

const CDialogTemplate* CResourceSet::FindDialogTemplate(int id) const {
    const auto found = dialogs_.find(id);
    // The pointer refers to the map's own element; adding other templates does not move it, and it
    // must not be used after the set is destroyed.
    return found == dialogs_.end() ? nullptr : &found->second;
}

const CBitmapResource* CResourceSet::FindBitmap(int id) const {
    const auto found = bitmaps_.find(id);
    return found == bitmaps_.end() ? nullptr : &found->second;
}

const std::string* CResourceSet::FindString(UINT id) const {
    const auto found = strings_.find(id);
    return found == strings_.end() ? nullptr : &found->second;
}

std::string CResourceSet::GetVersionValue(const std::string& key) const {
    const auto found = version_.find(key);
    // This returns a copy, and a missing key cannot be told from a stored empty value.
    return found == version_.end() ? std::string() : found->second;
}
