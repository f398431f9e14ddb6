// SPDX-License-Identifier: MIT
// Cutting and breaking texts to fit cells.
#include "platform/terminal/terminal_text_layout.h"

#include <algorithm>
#include <limits>

namespace {

std::vector<std::string> SplitAt(std::string_view text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t found = text.find(separator, start);
        if (found == std::string_view::npos) {
            parts.emplace_back(text.substr(start));
            return parts;
        }
        parts.emplace_back(text.substr(start, found - start));
        start = found + 1;
    }
}

std::string Join(const std::vector<std::string>& words, std::size_t from, std::size_t to) {
    std::string line;
    for (std::size_t i = from; i < to; ++i) {
        if (i > from) {
            line += ' ';
        }
        line += words[i];
    }
    return line;
}

// The text cut so that the cut mark still fits after it: at most `width` - 1 cells.
std::string CutBeforeMark(std::string_view text, int width) {
    std::string kept;
    int used = 0;
    for (std::size_t at = 0; at < text.size();) {
        const CTerminalGraphemeAt found = GraphemeAt(text, at);
        if (used + found.grapheme.width > width - 1) {
            break;
        }
        kept += found.grapheme.text;
        used += found.grapheme.width;
        at = found.end;
    }
    kept.append(static_cast<std::size_t>(std::max(width - 1 - used, 0)), ' ');
    return kept + TerminalCutMark;
}

// The text with the cut mark after it, to show that more follows.
std::string MarkContinued(std::string_view text, int width) {
    if (FitsInWidth(text, width - 1)) {
        return std::string(text) + TerminalCutMark;
    }
    return CutBeforeMark(text, width);
}

// The words laid into lines of at most `width` cells word by word, the fewest lines they
// fill; returns where each line starts.
std::vector<std::size_t> GreedyStarts(const std::vector<int>& widths, int width) {
    std::vector<std::size_t> starts{0};
    int used = -1;
    for (std::size_t i = 0; i < widths.size(); ++i) {
        if (used >= 0 && used + 1 + widths[i] > width) {
            starts.push_back(i);
            used = -1;
        }
        used = used < 0 ? widths[i] : used + 1 + widths[i];
    }
    return starts;
}

// The words laid into `lines` lines so that the widest line is as narrow as it can be;
// returns where each line starts.
std::vector<std::size_t> BalancedStarts(const std::vector<int>& widths, std::size_t lines) {
    const std::size_t n = widths.size();
    auto segment = [&](std::size_t from, std::size_t to) {
        int total = static_cast<int>(to - from) - 1;
        for (std::size_t i = from; i < to; ++i) {
            total += widths[i];
        }
        return total;
    };
    constexpr int Unreachable = std::numeric_limits<int>::max();
    // best[j][i]: the narrowest widest line for the first i words in j lines.
    std::vector<std::vector<int>> best(lines + 1, std::vector<int>(n + 1, Unreachable));
    std::vector<std::vector<std::size_t>> start(lines + 1, std::vector<std::size_t>(n + 1, 0));
    best[0][0] = 0;
    for (std::size_t j = 1; j <= lines; ++j) {
        for (std::size_t i = j; i <= n; ++i) {
            for (std::size_t k = j - 1; k < i; ++k) {
                if (best[j - 1][k] == Unreachable) {
                    continue;
                }
                const int widest = std::max(best[j - 1][k], segment(k, i));
                if (widest < best[j][i]) {
                    best[j][i] = widest;
                    start[j][i] = k;
                }
            }
        }
    }
    std::vector<std::size_t> starts(lines);
    std::size_t end = n;
    for (std::size_t j = lines; j >= 1; --j) {
        starts[j - 1] = start[j][end];
        end = start[j][end];
    }
    return starts;
}

// One paragraph too wide for its cell, broken at blanks into balanced lines. A paragraph
// that needs more than the cell's `room` lines is broken word by word instead: only its
// first lines show, and balancing all of them would take time that grows with the cube
// of its words (a text of 100 kB would never be drawn).
std::vector<std::string> BreakBalanced(const std::string& paragraph, int width, int room) {
    const std::vector<std::string> words = SplitAt(paragraph, ' ');
    std::vector<int> widths;
    widths.reserve(words.size());
    for (const std::string& word : words) {
        widths.push_back(TerminalTextWidth(word));
    }
    std::vector<std::size_t> starts = GreedyStarts(widths, width);
    if (starts.size() <= static_cast<std::size_t>(room)) {
        starts = BalancedStarts(widths, std::min(starts.size(), words.size()));
    }
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < starts.size(); ++i) {
        const std::size_t end = i + 1 < starts.size() ? starts[i + 1] : words.size();
        lines.push_back(Join(words, starts[i], end));
    }
    return lines;
}

// A word wider than a line, in pieces of at most `width` cells.
std::vector<std::string> SplitWord(const std::string& word, int width) {
    std::vector<std::string> pieces(1);
    int used = 0;
    for (const CTerminalGrapheme& grapheme : SplitGraphemes(word)) {
        if (used > 0 && used + grapheme.width > width) {
            pieces.emplace_back();
            used = 0;
        }
        pieces.back() += grapheme.text;
        used += grapheme.width;
    }
    return pieces;
}

} // namespace

bool FitsInWidth(std::string_view text, int width) {
    int used = 0;
    for (std::size_t at = 0; at < text.size();) {
        const CTerminalGraphemeAt found = GraphemeAt(text, at);
        used += found.grapheme.width;
        if (used > width) {
            return false;
        }
        at = found.end;
    }
    return true;
}

CTerminalFieldText FieldTextAroundCaret(std::string_view text, std::size_t caret, int caretRoom,
                                        int width) {
    CTerminalFieldText field;
    caret = std::min(caret, text.size());
    std::size_t first = caret;
    while (first > 0) {
        const std::size_t before = GraphemeStartBefore(text, first);
        const int graphemeWidth = GraphemeAt(text, before).grapheme.width;
        if (field.caretColumn + graphemeWidth > caretRoom) {
            break;
        }
        field.caretColumn += graphemeWidth;
        first = before;
    }
    for (std::size_t at = first; at < text.size();) {
        CTerminalGraphemeAt found = GraphemeAt(text, at);
        if (field.shownWidth + found.grapheme.width > width) {
            break;
        }
        field.shownWidth += found.grapheme.width;
        field.shown.push_back(std::move(found.grapheme));
        at = found.end;
    }
    return field;
}

std::string CutToWidth(std::string_view text, int width) {
    if (width <= 0) {
        return {};
    }
    if (FitsInWidth(text, width)) {
        return std::string(text);
    }
    return CutBeforeMark(text, width);
}

std::vector<std::string> LayOutCellText(std::string_view text, int width, int lines) {
    if (width <= 0 || lines <= 0) {
        return {};
    }
    const std::vector<std::string> paragraphs = SplitAt(text, '\n');
    if (lines == 1) {
        return {CutToWidth(Join(paragraphs, 0, paragraphs.size()), width)};
    }
    std::vector<std::string> laidOut;
    for (const std::string& paragraph : paragraphs) {
        if (FitsInWidth(paragraph, width)) {
            laidOut.push_back(paragraph);
            continue;
        }
        for (std::string& line : BreakBalanced(paragraph, width, lines)) {
            laidOut.push_back(std::move(line));
        }
    }
    const bool continues = laidOut.size() > static_cast<std::size_t>(lines);
    if (continues) {
        laidOut.resize(static_cast<std::size_t>(lines));
        laidOut.back() = MarkContinued(laidOut.back(), width);
    }
    for (std::string& line : laidOut) {
        line = CutToWidth(line, width);
    }
    return laidOut;
}

std::vector<std::string> WrapToWidth(std::string_view text, int width) {
    width = std::max(width, 1);
    std::vector<std::string> lines;
    for (const std::string& paragraph : SplitAt(text, '\n')) {
        std::string line;
        int used = 0;
        for (const std::string& word : SplitAt(paragraph, ' ')) {
            for (const std::string& piece : SplitWord(word, width)) {
                const int pieceWidth = TerminalTextWidth(piece);
                if (used > 0 && used + 1 + pieceWidth > width) {
                    // The line ends at the break; the blanks there go with it.
                    while (!line.empty() && line.back() == ' ') {
                        line.pop_back();
                    }
                    lines.push_back(line);
                    line.clear();
                    used = 0;
                }
                if (used > 0) {
                    line += ' ';
                    ++used;
                }
                line += piece;
                used += pieceWidth;
            }
        }
        lines.push_back(line);
    }
    return lines;
}
