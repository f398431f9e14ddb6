// SPDX-License-Identifier: MIT
// Stored texts made harmless for a terminal: control characters and bytes that are not
// UTF-8 written as \xNN, everything else kept, and the width of the result in cells.
#include "visible_text.h"

#include <algorithm>

#include "base/utf8.h"
#include "platform/terminal_text/terminal_text.h"

namespace {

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
        const Utf8Character character = DecodeUtf8At(text, 0);
        const std::size_t length = character.length;
        if (!character.wellFormed) {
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
