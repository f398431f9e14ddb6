// SPDX-License-Identifier: MIT
// Reading the access-key marks of a control's text.
#include "platform/framework/afx_access_key.h"

#include "base/utf8.h"

CAccessKeyText AfxAccessKeyText(const std::string& text) {
    CAccessKeyText result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool marks = text[i] == '&' && i + 1 < text.size();
        if (!marks) {
            result.shown += text[i];
            continue;
        }
        ++i; // the mark itself is never shown
        if (text[i] != '&' && result.key.empty()) {
            result.key = text.substr(i, DecodeUtf8At(text, i).length);
        }
        result.shown += text[i];
    }
    return result;
}
