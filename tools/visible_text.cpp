// Stored texts made harmless for a terminal: control characters and bytes that are not
// UTF-8 written as \xNN, everything else kept, and the width of the result in cells.
#include "visible_text.h"

#include <algorithm>

#include "platform/terminal/terminal_text.h"

namespace {

// The length of the valid UTF-8 sequence at the start of `text`; 0 when its first byte
// starts none (a lone continuation byte, an over-long form, a surrogate, a value past
// U+10FFFF, or a sequence cut short).
std::size_t ValidSequenceLength(std::string_view text) {
    const auto byte = [&text](std::size_t at) { return static_cast<unsigned char>(text[at]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) {
        return 1;
    }
    std::size_t length = 0;
    unsigned char secondLow = 0x80;
    unsigned char secondHigh = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        secondLow = lead == 0xE0 ? 0xA0 : 0x80;
        secondHigh = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        secondLow = lead == 0xF0 ? 0x90 : 0x80;
        secondHigh = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (text.size() < length || byte(1) < secondLow || byte(1) > secondHigh) {
        return 0;
    }
    for (std::size_t at = 2; at < length; ++at) {
        if ((byte(at) & 0xC0U) != 0x80U) {
            return 0;
        }
    }
    return length;
}

// C0 controls and DEL are one byte; C1 controls (U+0080 to U+009F) are C2 80 to C2 9F.
bool IsControl(std::string_view sequence) {
    const auto lead = static_cast<unsigned char>(sequence[0]);
    if (sequence.size() == 1) {
        return lead < 0x20 || lead == 0x7F;
    }
    return sequence.size() == 2 && lead == 0xC2 && static_cast<unsigned char>(sequence[1]) < 0xA0;
}

void AppendEscapedBytes(std::string& out, std::string_view bytes) {
    constexpr char Digits[] = "0123456789abcdef";
    for (const char c : bytes) {
        const auto value = static_cast<unsigned char>(c);
        out += "\\x";
        out += Digits[value >> 4];
        out += Digits[value & 0x0F];
    }
}

} // namespace

std::string VisibleText(std::string_view text) {
    std::string visible;
    visible.reserve(text.size());
    while (!text.empty()) {
        const std::size_t length = ValidSequenceLength(text);
        if (length == 0) {
            AppendEscapedBytes(visible, text.substr(0, 1));
            text.remove_prefix(1);
            continue;
        }
        const std::string_view sequence = text.substr(0, length);
        if (sequence == "\\") {
            visible += "\\\\";
        } else if (IsControl(sequence)) {
            AppendEscapedBytes(visible, sequence);
        } else {
            visible += sequence;
        }
        text.remove_prefix(length);
    }
    return visible;
}

std::size_t VisibleWidth(std::string_view visible) {
    std::size_t width = 0;
    for (const char32_t codePoint : DecodeUtf8(visible)) {
        const int cells = TerminalCodePointWidth(codePoint);
        // A character the C library does not know (newer than its tables) is counted as
        // one cell, as most terminals show it.
        width += cells < 0 ? 1U : static_cast<std::size_t>(cells);
    }
    return width;
}

std::string AlignedRows(const std::vector<std::vector<std::string>>& rows) {
    std::vector<std::size_t> widths;
    for (const std::vector<std::string>& row : rows) {
        widths.resize(std::max(widths.size(), row.size()));
        for (std::size_t column = 0; column < row.size(); ++column) {
            widths[column] = std::max(widths[column], VisibleWidth(row[column]));
        }
    }
    std::string lines;
    for (const std::vector<std::string>& row : rows) {
        for (std::size_t column = 0; column < row.size(); ++column) {
            lines += row[column];
            if (column + 1 < row.size()) {
                lines.append(widths[column] - VisibleWidth(row[column]) + 2, ' ');
            }
        }
        lines += '\n';
    }
    return lines;
}
