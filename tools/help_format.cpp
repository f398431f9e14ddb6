// SPDX-License-Identifier: MIT
// Help wrapped to the reader's width: the width found, the text broken, the formatter.
#include "help_format.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "visible_text.h"

namespace {

// The left column of options and subcommands, as CLI11 has it by default.
constexpr std::size_t NameColumn = 30;

// COLUMNS counts only when its whole text is a number that fits: "120" gives 120, while "120x", an
// empty text or a number too large gives 0, which HelpWidth takes as not set.
std::size_t ColumnsFromEnvironment() {
    const char* columns = std::getenv("COLUMNS");
    if (columns == nullptr) {
        return 0;
    }
    std::size_t width = 0;
    const char* end = columns + std::strlen(columns);
    const auto [at, failure] = std::from_chars(columns, end, width);
    return failure == std::errc() && at == end ? width : 0;
}

// The characters of `word` (a UTF-8 character with its continuation bytes is one).
std::vector<std::string> Characters(const std::string& word) {
    std::vector<std::string> characters;
    for (const char c : word) {
        const bool continuation = (static_cast<unsigned char>(c) & 0xC0U) == 0x80U;
        // A continuation byte joins the character before it, so that breaking a long word does not
        // split a UTF-8 character. One at the very start has nothing to join and becomes an entry
        // of its own.
        if (continuation && !characters.empty()) {
            characters.back() += c;
        } else {
            characters.emplace_back(1, c);
        }
    }
    return characters;
}

// Splits at blanks only. A run of blanks yields no empty word, so the spacing within a text is not
// kept: "a  b" gives "a" and "b".
std::vector<std::string> Words(const std::string& paragraph) {
    std::vector<std::string> words;
    std::size_t start = 0;
    while (start < paragraph.size()) {
        const std::size_t blank = paragraph.find(' ', start);
        const std::size_t end = blank == std::string::npos ? paragraph.size() : blank;
        if (end > start) {
            words.push_back(paragraph.substr(start, end - start));
        }
        start = end + 1;
    }
    return words;
}

// Lays words out into lines; `used` is the width already taken on the current line.
class LineBreaker {
public:
    // The first indent is only counted, not written, since the caller has already put it out. The
    // line still counts as empty, so the first word gets no gap before it.
    LineBreaker(std::size_t width, std::size_t firstIndent, std::size_t hangingIndent)
        : width_(width), hanging_(hangingIndent), used_(firstIndent) {}

    void NewLine() {
        out_ += '\n';
        out_.append(hanging_, ' ');
        used_ = hanging_;
        lineEmpty_ = true;
    }

    // Tries the current line, then a new one, then breaks the word. With width 10, hanging indent
    // 2 and "one" already written, a word of 12 cells fits neither line: 8 cells go on the new
    // line and 4 on the next, where a following word may join them.
    void Add(const std::string& word) {
        const std::size_t wordWidth = VisibleWidth(word);
        const std::size_t gap = lineEmpty_ ? 0 : 1;
        if (used_ + gap + wordWidth <= width_) {
            Put(word, wordWidth, gap);
            return;
        }
        if (!lineEmpty_) {
            NewLine();
        }
        if (used_ + wordWidth <= width_) {
            Put(word, wordWidth, 0);
            return;
        }
        // Longer than a whole line: broken where the line ends.
        for (const std::string& character : Characters(word)) {
            const std::size_t cells = VisibleWidth(character);
            // An empty line takes a character even when it is too wide for it. Without that test,
            // an indent as wide as the line would add blank lines before each character.
            if (used_ + cells > width_ && !lineEmpty_) {
                NewLine();
            }
            Put(character, cells, 0);
        }
    }

    const std::string& Text() const { return out_; }

private:
    void Put(const std::string& text, std::size_t textWidth, std::size_t gap) {
        out_.append(gap, ' ');
        out_ += text;
        used_ += gap + textWidth;
        lineEmpty_ = false;
    }

    std::size_t width_;
    std::size_t hanging_;
    std::size_t used_;
    bool lineEmpty_ = true;
    std::string out_;
};

} // namespace

std::size_t HelpWidth() {
    std::size_t width = 80;
    winsize size{};
    // A terminal that reports 0 columns is treated like output to a file or pipe: COLUMNS is tried
    // next.
    if (::isatty(STDOUT_FILENO) == 1 && ::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 &&
        size.ws_col > 0) {
        width = size.ws_col;
    } else if (const std::size_t columns = ColumnsFromEnvironment(); columns > 0) {
        width = columns;
    }
    return width < MinimumHelpWidth ? MinimumHelpWidth : width;
}

std::string WrappedText(const std::string& text, std::size_t width, std::size_t firstIndent,
                        std::size_t hangingIndent) {
    LineBreaker lines(width, firstIndent, hangingIndent);
    std::size_t start = 0;
    for (;;) {
        const std::size_t feed = text.find('\n', start);
        // At the last paragraph `feed` is npos, and the large length that results is cut by substr
        // to the end of the text.
        for (const std::string& word : Words(text.substr(start, feed - start))) {
            lines.Add(word);
        }
        if (feed == std::string::npos) {
            break;
        }
        lines.NewLine();
        start = feed + 1;
    }
    return lines.Text();
}

WrappingFormatter::WrappingFormatter(std::size_t width) : width_(width) {
    column_width(NameColumn);
}

std::string WrappingFormatter::make_description(const CLI::App* app) const {
    const std::string description = CLI::Formatter::make_description(app);
    // An empty description stays empty; otherwise the line feed added below would print a blank
    // line.
    if (description.empty()) {
        return description;
    }
    // The base formatter ends its description with a line feed. It is taken off first, because
    // WrappedText would open another line for it.
    return WrappedText(description.substr(0, description.size() - 1), width_, 0, 0) + "\n";
}

std::string WrappingFormatter::make_usage(const CLI::App* app, std::string name) const {
    std::string usage = UsageLine(*app, name);
    // Further lines start under the program's name: with the label "Usage" the hanging indent is 7
    // columns.
    const std::string label = get_label("Usage") + ": ";
    return WrappedText(usage, width_, 0, label.size()) + "\n";
}

std::string WrappingFormatter::UsageLine(const CLI::App& app, const std::string& name) const {
    std::string usage = CLI::Formatter::make_usage(&app, name);
    while (!usage.empty() && usage.back() == '\n') {
        usage.pop_back();
    }
    return usage;
}

std::string WrappingFormatter::make_footer(const CLI::App* app) const {
    if (app->get_footer().empty()) {
        return std::string();
    }
    return WrappedText(app->get_footer(), width_, 0, 0) + "\n";
}

std::string WrappingFormatter::make_option(const CLI::Option* option, bool isPositional) const {
    return TwoColumns(make_option_name(option, isPositional) + make_option_opts(option),
                      make_option_desc(option));
}

std::string WrappingFormatter::make_subcommand(const CLI::App* sub) const {
    return TwoColumns(sub->get_display_name(true), sub->get_description());
}

std::string WrappingFormatter::TwoColumns(const std::string& name,
                                          const std::string& description) const {
    // A narrow terminal gives the left column less, so that descriptions keep room.
    const std::size_t column = std::min(get_column_width(), width_ * 2 / 5);
    // The name is wrapped as if two columns were taken, and these blanks are then put in front, so
    // that the width measured below includes them.
    std::string out = WrappedText(name, width_, 2, 4);
    out.insert(0, "  ");
    if (description.empty()) {
        return out + "\n";
    }
    const std::size_t lastLineStart =
        out.rfind('\n') == std::string::npos ? 0 : out.rfind('\n') + 1;
    const std::size_t used = VisibleWidth(out.substr(lastLineStart));
    // A name that fills the column or was itself wrapped sends the description to a line of its
    // own. At width 80 the column is 30, so a name of 13 cells takes 15 with its indent and gets
    // 15 blanks; at width 40 the column is 16.
    if (used >= column || lastLineStart != 0) {
        out += "\n";
        out.append(column, ' ');
    } else {
        out.append(column - used, ' ');
    }
    return out + WrappedText(description, width_, column, column) + "\n";
}
