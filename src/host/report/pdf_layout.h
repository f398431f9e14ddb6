// SPDX-License-Identifier: MIT
// Where everything of a printout goes on its pages: the title's lines, then the table,
// row by row, with the rows of headers and (where asked) the title repeated at the top
// of each following page, and a footer at the foot of every page. Measures in PDF points; text
// widths come from the caller, so the layout is the same whatever draws it.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/report/pdf_printout.h"

// The width of a text in a font of the given size, bold or not.
using FontTextWidth = std::function<double(std::string_view text, double size, bool bold)>;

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

// The footer of every page: when the printout was made, at the left, and which page of
// how many, at the right (`pageOf` is given the page's number from 1 and the count).
struct PdfFooter {
    std::string printedAt;
    std::function<std::string(std::size_t page, std::size_t pageCount)> pageOf;
};

// A line of text; (x, baseline) is where drawing starts.
struct PdfTextRun {
    double x = 0;
    double baseline = 0;
    std::string text;
    double size = 0;
    bool bold = false;
    COLORREF colour = PrintBlack;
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
// With a footer, the foot of each page is kept for it and it stands on every page.
std::vector<PdfPage> LayoutPrintout(const Printout& printout, const FontTextWidth& width,
                                    const PdfPageGeometry& geometry = {},
                                    const std::optional<PdfFooter>& footer = std::nullopt);
