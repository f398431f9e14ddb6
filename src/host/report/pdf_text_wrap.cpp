// SPDX-License-Identifier: MIT
// Line breaking for printouts: printable UTF-8, paragraphs, words and over-long words.
#include "host/report/pdf_text_wrap.h"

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

// Byte offsets of the character boundaries of a printable text, 0 and its size included.
std::vector<std::size_t> CharacterBoundaries(std::string_view text) {
    std::vector<std::size_t> bounds{0};
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t length = Utf8SequenceLength(text.substr(at));
        at += length == 0 ? 1 : length;
        bounds.push_back(at);
    }
    return bounds;
}

std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        if (end == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

// Breaks a word wider than the line into pieces that fit, each at least one character;
// all pieces but the last go to `lines`, the last is returned to start the next line.
std::string BreakWord(std::string_view word, double maxWidth, const TextWidth& width,
                      std::vector<std::string>& lines) {
    while (true) {
        if (width(word) <= maxWidth) {
            return std::string(word);
        }
        const std::vector<std::size_t> bounds = CharacterBoundaries(word);
        // The most characters that fit: binary search over the boundaries, at least one.
        std::size_t low = 1;
        std::size_t high = bounds.size() - 1;
        while (low < high) {
            const std::size_t middle = (low + high + 1) / 2;
            if (width(word.substr(0, bounds[middle])) <= maxWidth) {
                low = middle;
            } else {
                high = middle - 1;
            }
        }
        if (low >= bounds.size() - 1) {
            return std::string(word);
        }
        lines.emplace_back(word.substr(0, bounds[low]));
        word = word.substr(bounds[low]);
    }
}

void WrapParagraph(std::string_view paragraph, double maxWidth, const TextWidth& width,
                   std::vector<std::string>& lines) {
    std::string line;
    for (const std::string_view word : Split(paragraph, ' ')) {
        if (word.empty()) {
            continue;
        }
        if (!line.empty()) {
            std::string candidate = line + ' ';
            candidate += word;
            if (width(candidate) <= maxWidth) {
                line = std::move(candidate);
                continue;
            }
            lines.push_back(std::move(line));
            line.clear();
        }
        line = BreakWord(word, maxWidth, width, lines);
    }
    lines.push_back(std::move(line));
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

std::vector<std::string> WrapText(std::string_view text, double maxWidth, const TextWidth& width) {
    std::vector<std::string> lines;
    if (text.empty()) {
        return lines;
    }
    const std::string printable = PrintableText(text);
    std::vector<std::string_view> paragraphs = Split(printable, '\n');
    if (paragraphs.size() > 1 && paragraphs.back().empty()) {
        paragraphs.pop_back(); // a final line break opens no line of its own
    }
    for (const std::string_view paragraph : paragraphs) {
        WrapParagraph(paragraph, maxWidth, width, lines);
    }
    return lines;
}
