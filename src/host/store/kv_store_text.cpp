// Texts of stored values: number texts and character-boundary cuts.
#include "host/store/kv_store_text.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <system_error>

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Skips a run of digits from `at`; gives how many there were.
std::size_t SkipDigits(std::string_view text, std::size_t& at) {
    const std::size_t start = at;
    while (at < text.size() && IsDigit(text[at])) {
        ++at;
    }
    return at - start;
}

// True when `body` (blanks already taken off) follows the grammar of a decimal number.
bool IsDecimalGrammar(std::string_view body) {
    std::size_t at = 0;
    if (at < body.size() && (body[at] == '+' || body[at] == '-')) {
        ++at;
    }
    std::size_t digits = SkipDigits(body, at);
    if (at < body.size() && body[at] == '.') {
        ++at;
        digits += SkipDigits(body, at);
    }
    if (digits == 0) {
        return false;
    }
    if (at < body.size() && (body[at] == 'e' || body[at] == 'E')) {
        ++at;
        if (at < body.size() && (body[at] == '+' || body[at] == '-')) {
            ++at;
        }
        if (SkipDigits(body, at) == 0) {
            return false;
        }
    }
    return at == body.size();
}

bool IsContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0U) == 0x80U;
}

} // namespace

std::optional<double> KvStore_ReadNumberText(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    if (!IsDecimalGrammar(text)) {
        return std::nullopt;
    }
    // from_chars takes no leading "+".
    if (text.front() == '+') {
        text.remove_prefix(1);
    }
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::string KvStore_ShortestNumberText(double number) {
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, number);
    if (error != std::errc()) {
        return std::string();
    }
    return std::string(buffer, end);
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
