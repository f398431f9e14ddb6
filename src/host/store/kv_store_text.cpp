// Texts of stored values: reading number texts, and character-boundary cuts.
#include "host/store/kv_store_text.h"

#include <cmath>
#include <cstring>

#include "host/text/number_scan.h"
#include "host/text/util32.h"

namespace {

bool IsContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0U) == 0x80U;
}

} // namespace

std::optional<double> KvStore_ReadNumberText(std::string_view text) {
    // convert_to_double takes a blank text as 0; a stored blank text is no number. A
    // text with a zero byte inside is none either (it would be read up to that byte).
    if (IsBlankText(text) || text.find('\0') != std::string_view::npos) {
        return std::nullopt;
    }
    const std::string terminated(text);
    double value = 0.0;
    if (convert_to_double(terminated.c_str(), &value) != 0 || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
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
