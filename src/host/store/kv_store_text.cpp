// SPDX-License-Identifier: MIT
// Texts of stored values: reading number texts, and character-boundary cuts.
#include "host/store/kv_store_text.h"

#include <cstring>

#include "base/number_scan.h"

namespace {

bool IsContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0U) == 0x80U;
}

} // namespace

std::optional<double> KvStore_ReadNumberText(std::string_view text) {
    return ReadUSNumber(text);
}

std::size_t KvStore_CutAtCharacter(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) {
        return text.size();
    }
    std::size_t length = maxBytes;
    // The byte just after the cut must start a character; step back over the
    // continuation bytes of a character that would be split.
    while (length > 0 && IsContinuationByte(text[length])) {
        --length;
    }
    return length;
}

void KvStore_CopyToBuffer(std::string_view text, char* buffer, std::size_t bufferSize) {
    if (buffer == nullptr || bufferSize == 0) {
        return;
    }
    const std::size_t length = KvStore_CutAtCharacter(text, bufferSize - 1);
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
}
