// SPDX-License-Identifier: MIT
// Where everything of a printout goes on its pages: the title's lines, then the table,
// row by row, with the rows of headers and (where asked) the title repeated at the top
// of each following page, and a footer at the foot of every page. Measures in PDF points;
// the lines of each text come from the caller's text engine, which breaks them and
// decides their direction, so the layout is the same whatever draws it.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/report/pdf_printout.h"

// One line of a text as the text engine broke it: its characters in logical order
// (blanks at its end left out), the width they take, and whether its paragraph reads
// from the right.
struct PdfLine {
    std::string text;
    double width = 0;
    bool rightToLeft = false;
};

// The lines of a printable text in a font of the given size, bold or not, each no wider
// than `maxWidth` where the engine can: "\n" starts a paragraph (a final one opens no
// line), and each paragraph has one direction, from its own text.
using PdfTextLines = std::function<std::vector<PdfLine>(std::string_view text, double size,
                                                        bool bold, double maxWidth)>;

struct PdfPageGeometry {
    double pageWidth = 595.276; // A4 portrait
    double pageHeight = 841.89;
    double margin = 36.0;
    double titleSize = 14.0;
    double cellSize = 8.5;            // "Lower Limit (DEG C)" in bold fits a fifth of the width
    double lineSpacing = 1.25;        // line height as a multiple of the font size
    double cellPadding = 3.0;         // inside each ruled cell, on every side
    double titleGap = 10.0;           // between the title and the table
    double repeatedTitleShare = 0.25; // most of a page's height a repeated title may take
    double footerSize = 7.5;
    double footerGap = 8.0; // between the table and the footer
};

// The footer of every page: its items from the left margin in order (when the printout
// was made, which object it shows, ...), and which page of how many at the right
// (`pageOf` is given the page's number from 1 and the count). Items that do not fit
// beside each other go on to further lines of the footer.
struct PdfFooter {
    std::vector<std::string> items;
    std::function<std::string(std::size_t page, std::size_t pageCount)> pageOf;
};

// A line of text: line `line` of `block` as the text engine breaks it within
// `wrapWidth`, its visible start at (x, baseline). `text` is that line's own text.
struct PdfTextRun {
    double x = 0;
    double baseline = 0;
    std::string text;
    double size = 0;
    bool bold = false;
    COLORREF colour = PrintBlack;
    std::string block;
    std::size_t line = 0;
    double wrapWidth = 0;
    double width = 0; // of the line's visible part
};

// A cell: its rectangle filled with its background and ruled round.
struct PdfCellBox {
    double x = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    COLORREF background = PrintWhite;
};

struct PdfPage {
    std::vector<PdfCellBox> boxes;
    std::vector<PdfTextRun> texts;
};

// The pages of the printout; there is always at least one. The title stands whole at
// the start, over as many pages as it needs; every text of every cell is placed whole.
// A line of a right-to-left paragraph ends at the right of its room, one of a
// left-to-right paragraph starts at the left; lines of header cells are centred.
// With a footer, the foot of each page is kept for it and it stands on every page.
std::vector<PdfPage> LayoutPrintout(const Printout& printout, const PdfTextLines& lines,
                                    const PdfPageGeometry& geometry = {},
                                    const std::optional<PdfFooter>& footer = std::nullopt);
