// SPDX-License-Identifier: MIT
// Printable UTF-8 for printouts: invalid bytes replaced, line ends and controls made plain.
#include "host/report/pdf_printable_text.h"

#include <cstddef>
#include <cstdint>

#include "base/utf8.h"

namespace {

constexpr std::string_view ReplacementText = "\xEF\xBF\xBD";

// The length in bytes of the well-formed UTF-8 sequence at the start of `text`, or 0.
std::size_t Utf8SequenceLength(std::string_view text) {
    const Utf8Character character = DecodeUtf8At(text, 0);
    return character.wellFormed ? character.length : 0;
}

} // namespace

std::string PrintableText(std::string_view text) {
    std::string printable;
    printable.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        const char c = text[at];
        if (c == '\r') {
            printable += '\n';
            at += (at + 1 < text.size() && text[at + 1] == '\n') ? 2 : 1;
            continue;
        }
        const std::size_t length = Utf8SequenceLength(text.substr(at));
        if (length == 0) {
            printable += ReplacementText;
            ++at;
            continue;
        }
        const auto byte = static_cast<std::uint8_t>(c);
        if (length == 1 && c != '\n' && (byte < 0x20 || byte == 0x7F)) {
            printable += ' ';
        } else {
            printable.append(text.substr(at, length));
        }
        at += length;
    }
    return printable;
}
