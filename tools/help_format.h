// SPDX-License-Identifier: MIT
// The help of tolvex-host wrapped to the width it is read at: descriptions broken between
// words with a hanging indent, for the top command and every subcommand alike (each
// subcommand takes its parent's formatter when it is made).
#pragma once

#include <CLI/CLI.hpp>

#include <cstddef>
#include <string>

// The columns help is wrapped to: the terminal's width when standard output is one, else
// COLUMNS when it holds a number, else 80. Never less than MinimumHelpWidth.
std::size_t HelpWidth();
inline constexpr std::size_t MinimumHelpWidth = 40;

// `text` broken into lines of at most `width` display columns, between words where it can
// (a word longer than a line is broken where it must be). The first line starts after
// `firstIndent` columns the caller has already written; every further line starts with
// `hangingIndent` blanks. A line feed in `text` starts a new line (with the hanging
// indent). The result has no final line feed.
std::string WrappedText(const std::string& text, std::size_t width, std::size_t firstIndent,
                        std::size_t hangingIndent);

// CLI11's formatter with every text wrapped to `width`: the description and footer at the
// margin, the usage with a hanging indent, and each option's and subcommand's description
// in the right column, continued at that column.
class WrappingFormatter : public CLI::Formatter {
public:
    explicit WrappingFormatter(std::size_t width);

    std::string make_description(const CLI::App* app) const override;
    std::string make_usage(const CLI::App* app, std::string name) const override;
    std::string make_footer(const CLI::App* app) const override;
    std::string make_option(const CLI::Option* option, bool isPositional) const override;
    std::string make_subcommand(const CLI::App* sub) const override;

    // The usage line alone, unwrapped: "Usage: tolvex-host store show [OPTIONS] NAME".
    std::string UsageLine(const CLI::App& app, const std::string& name) const;

private:
    // "  NAME  DESCRIPTION": the name in the left column, the description wrapped in the
    // right one (below the name when the name reaches into it).
    std::string TwoColumns(const std::string& name, const std::string& description) const;

    std::size_t width_;
};
