// SPDX-License-Identifier: MIT
// Page layout of a printout: the title's lines, the column widths, the rows of cells
// and how they flow over pages, and the footer of each page.
#include "host/report/pdf_layout.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstddef>

#include "host/report/pdf_printable_text.h"

namespace {

constexpr const char* Ellipsis = "\xE2\x80\xA6"; // …

// The page count whose "page N of M" the footer keeps room for beside its first items.
constexpr std::size_t FooterPageRoomCount = 8888;

// Where the baseline of a line of text stands below the top of its line, as a share of
// the font size: half the leading, then the ascent of an ordinary sans-serif face.
double BaselineOffset(double size, double lineSpacing) {
    return size * ((lineSpacing - 1.0) / 2.0 + 0.85);
}

// A text made printable and its lines as the text engine broke it within `wrapWidth`.
struct BrokenText {
    std::string block;
    double wrapWidth = 0;
    std::vector<PdfLine> lines;
};

// A row of the table with the lines of each of its cells.
struct RowLines {
    std::vector<PrintCell> cells;  // one per column, blanks added
    std::vector<BrokenText> texts; // per column
    std::size_t lineCount = 1;     // the most lines of any cell, at least 1
};

// Where a line starts in its room from `left`, `room` wide: centred, else at the start
// of its paragraph's direction (the right end for right-to-left).
double LineStart(double left, double room, const PdfLine& line, bool centred) {
    const double spare = std::max(0.0, room - line.width);
    if (centred) {
        return left + spare / 2;
    }
    return line.rightToLeft ? left + spare : left;
}

// One item's line in the footer, at `x` from the page's left.
struct FooterPiece {
    const BrokenText* text = nullptr;
    std::size_t line = 0;
    double x = 0;
};

std::vector<double> ColumnWidths(const Printout& printout, std::size_t columnCount,
                                 double tableWidth) {
    std::vector<double> shares(columnCount, 0.0);
    double givenSum = 0;
    std::size_t givenCount = 0;
    for (std::size_t i = 0; i < columnCount && i < printout.columns.size(); ++i) {
        const double width = printout.columns[i].width;
        if (std::isfinite(width) && width > 0) {
            shares[i] = width;
            givenSum += width;
            ++givenCount;
        }
    }
    // Columns without a usable width of their own take the average of the others.
    const double fallback = givenCount > 0 ? givenSum / static_cast<double>(givenCount) : 1.0;
    double total = 0;
    for (std::size_t i = 0; i < columnCount; ++i) {
        if (shares[i] <= 0) {
            shares[i] = fallback;
        }
        total += shares[i];
    }
    for (double& share : shares) {
        share = tableWidth * share / total;
    }
    return shares;
}

class PageFlow {
public:
    PageFlow(const Printout& printout, const PdfTextLines& lines, const PdfPageGeometry& g,
             const std::optional<PdfFooter>& footer)
        : printout_(printout), lines_(lines), g_(g), footer_(footer) {
        contentWidth_ = std::max(1.0, g_.pageWidth - 2 * g_.margin);
        titleLineHeight_ = g_.titleSize * g_.lineSpacing;
        cellLineHeight_ = g_.cellSize * g_.lineSpacing;
        footerLineHeight_ = g_.footerSize * g_.lineSpacing;
        PrepareFooter();
        NewPage();
    }

    std::vector<PdfPage> Run() {
        title_ = Broken(printout_.title, g_.titleSize, true, contentWidth_);
        PlaceWholeTitle();
        PrepareTable();
        ChooseRepeats();
        for (std::size_t r = 0; r < rows_.size(); ++r) {
            PlaceRow(r);
        }
        PlaceFooters();
        return std::move(pages_);
    }

private:
    double Top() const { return g_.margin; }
    // The foot of what the title and the table may take.
    double Bottom() const { return std::max(Top(), g_.pageHeight - g_.margin - footerHeight_); }

    // `text` made printable and broken into lines within `maxWidth`; no lines when empty.
    BrokenText Broken(std::string_view text, double size, bool bold, double maxWidth) const {
        BrokenText broken{PrintableText(text), maxWidth, {}};
        if (!broken.block.empty()) {
            broken.lines = lines_(broken.block, size, bold, maxWidth);
        }
        return broken;
    }

    static PdfTextRun TextRun(const BrokenText& text, std::size_t line, double x, double baseline,
                              double size, bool bold, COLORREF colour) {
        const PdfLine& shape = text.lines[line];
        return PdfTextRun{x,      baseline,   shape.text, size,           bold,
                          colour, text.block, line,       text.wrapWidth, shape.width};
    }

    // The footer's items in lines from the left margin, beside each other while they
    // fit; the first line keeps room at the right for the page's number.
    void PrepareFooter() {
        if (!footer_) {
            return;
        }
        const double gap = g_.footerSize * 2;
        double room = contentWidth_;
        if (footer_->pageOf) {
            const BrokenText widest =
                Broken(footer_->pageOf(FooterPageRoomCount, FooterPageRoomCount), g_.footerSize,
                       false, contentWidth_);
            if (!widest.lines.empty()) {
                room = std::max(0.0, room - widest.lines[0].width - gap);
            }
        }
        footerItems_.reserve(footer_->items.size());
        footerLines_.emplace_back();
        double cursor = 0;
        for (const std::string& item : footer_->items) {
            footerItems_.push_back(Broken(item, g_.footerSize, false, contentWidth_));
            const BrokenText& text = footerItems_.back();
            for (std::size_t i = 0; i < text.lines.size(); ++i) {
                const double start = cursor == 0 ? 0 : cursor + gap;
                if (start + text.lines[i].width > room && !footerLines_.back().empty()) {
                    footerLines_.emplace_back();
                    room = contentWidth_;
                    cursor = 0;
                }
                const double x = footerLines_.back().empty() ? 0 : cursor + gap;
                footerLines_.back().push_back(FooterPiece{&text, i, g_.margin + x});
                cursor = x + text.lines[i].width;
            }
        }
        footerHeight_ = static_cast<double>(footerLines_.size()) * footerLineHeight_ + g_.footerGap;
    }

    // The footer at the foot of each page: its items' lines, and on the first of them
    // the page's number ending at the right margin.
    void PlaceFooters() {
        if (!footer_) {
            return;
        }
        const double top = g_.pageHeight - g_.margin -
                           static_cast<double>(footerLines_.size()) * footerLineHeight_;
        const double offset = BaselineOffset(g_.footerSize, g_.lineSpacing);
        for (std::size_t p = 0; p < pages_.size(); ++p) {
            PdfPage& page = pages_[p];
            for (std::size_t l = 0; l < footerLines_.size(); ++l) {
                const double baseline = top + static_cast<double>(l) * footerLineHeight_ + offset;
                for (const FooterPiece& piece : footerLines_[l]) {
                    page.texts.push_back(TextRun(*piece.text, piece.line, piece.x, baseline,
                                                 g_.footerSize, false, PrintBlack));
                }
            }
            if (!footer_->pageOf) {
                continue;
            }
            const BrokenText pageOf =
                Broken(footer_->pageOf(p + 1, pages_.size()), g_.footerSize, false, contentWidth_);
            if (pageOf.lines.empty()) {
                continue;
            }
            const double x = std::max(g_.margin, g_.pageWidth - g_.margin - pageOf.lines[0].width);
            page.texts.push_back(
                TextRun(pageOf, 0, x, top + offset, g_.footerSize, false, PrintBlack));
        }
    }
    double RowHeight(std::size_t lines) const {
        return static_cast<double>(lines) * cellLineHeight_ + 2 * g_.cellPadding;
    }

    void NewPage() {
        pages_.emplace_back();
        y_ = Top();
    }

    void PlaceTitleLine(const BrokenText& text, std::size_t line) {
        const double x = LineStart(g_.margin, contentWidth_, text.lines[line], false);
        pages_.back().texts.push_back(TextRun(text, line, x,
                                              y_ + BaselineOffset(g_.titleSize, g_.lineSpacing),
                                              g_.titleSize, true, PrintBlack));
        y_ += titleLineHeight_;
    }

    // The title stands whole at the start, flowing over pages when it is that long.
    void PlaceWholeTitle() {
        for (std::size_t line = 0; line < title_.lines.size(); ++line) {
            if (y_ + titleLineHeight_ > Bottom() && y_ > Top()) {
                NewPage();
            }
            PlaceTitleLine(title_, line);
        }
        if (!title_.lines.empty()) {
            y_ += g_.titleGap;
        }
    }

    void PrepareTable() {
        std::size_t columnCount = printout_.columns.size();
        for (const auto& row : printout_.rows) {
            columnCount = std::max(columnCount, row.size());
        }
        if (columnCount == 0) {
            return;
        }
        columnWidths_ = ColumnWidths(printout_, columnCount, contentWidth_);
        const double textWidthLimit = 2 * g_.cellPadding;
        for (const auto& row : printout_.rows) {
            RowLines laid;
            laid.cells = row;
            laid.cells.resize(columnCount);
            for (std::size_t c = 0; c < columnCount; ++c) {
                const PrintCell& cell = laid.cells[c];
                const double room = std::max(1.0, columnWidths_[c] - textWidthLimit);
                laid.texts.push_back(Broken(cell.text, g_.cellSize, cell.header, room));
                laid.lineCount = std::max(laid.lineCount, laid.texts.back().lines.size());
            }
            rows_.push_back(std::move(laid));
        }
        while (headerRowCount_ < printout_.rows.size() &&
               !printout_.rows[headerRowCount_].empty() &&
               std::all_of(printout_.rows[headerRowCount_].begin(),
                           printout_.rows[headerRowCount_].end(),
                           [](const PrintCell& cell) { return cell.header; })) {
            ++headerRowCount_;
        }
    }

    // What stands at the top of every following page: the title (cut with an ellipsis
    // line when it would take more than its share of the page) and the header rows, as
    // far as they leave room for at least one line of a row.
    void ChooseRepeats() {
        const std::size_t titleLines = title_.lines.size();
        if (printout_.repeatTitle && titleLines > 0) {
            const double share = (Bottom() - Top()) * g_.repeatedTitleShare;
            const auto fitting = static_cast<std::size_t>(std::max(0.0, share / titleLineHeight_));
            if (titleLines <= fitting) {
                repeatedTitleLines_ = titleLines;
            } else if (fitting > 0) {
                repeatedTitleLines_ = fitting - 1;
                ellipsis_ = Broken(Ellipsis, g_.titleSize, true, contentWidth_);
            }
        }
        for (std::size_t r = 0; r < headerRowCount_; ++r) {
            headerHeight_ += RowHeight(rows_[r].lineCount);
        }
        const double leastRow = RowHeight(1);
        if (Bottom() - Top() - RepeatedTitleHeight() - headerHeight_ < leastRow) {
            repeatHeaders_ = false;
        }
        if (Bottom() - Top() - RepeatedTitleHeight() < leastRow) {
            repeatedTitleLines_ = 0;
            ellipsis_.lines.clear();
        }
    }

    // The lines of the title repeated on following pages, the ellipsis's included.
    std::size_t RepeatedTitleLineCount() const {
        return repeatedTitleLines_ + ellipsis_.lines.size();
    }

    double RepeatedTitleHeight() const {
        if (RepeatedTitleLineCount() == 0) {
            return 0;
        }
        return static_cast<double>(RepeatedTitleLineCount()) * titleLineHeight_ + g_.titleGap;
    }

    void ContinuationPage(std::size_t currentRow) {
        NewPage();
        for (std::size_t line = 0; line < repeatedTitleLines_; ++line) {
            PlaceTitleLine(title_, line);
        }
        for (std::size_t line = 0; line < ellipsis_.lines.size(); ++line) {
            PlaceTitleLine(ellipsis_, line);
        }
        if (RepeatedTitleLineCount() > 0) {
            y_ += g_.titleGap;
        }
        if (repeatHeaders_ && currentRow >= headerRowCount_) {
            for (std::size_t r = 0; r < headerRowCount_; ++r) {
                PlaceSlice(rows_[r], 0, rows_[r].lineCount);
            }
        }
        freshPage_ = true;
    }

    std::size_t LinesThatFit() const {
        const double room = Bottom() - y_ - 2 * g_.cellPadding;
        if (room < cellLineHeight_) {
            return 0;
        }
        return static_cast<std::size_t>(room / cellLineHeight_);
    }

    // Lines of a row that fit on a following page, below what is repeated there.
    std::size_t LinesOnFreshPage(std::size_t currentRow) const {
        double room = Bottom() - Top() - RepeatedTitleHeight() - 2 * g_.cellPadding;
        if (repeatHeaders_ && currentRow >= headerRowCount_) {
            room -= headerHeight_;
        }
        return room < cellLineHeight_ ? 0 : static_cast<std::size_t>(room / cellLineHeight_);
    }

    // Places a row whole where it fits, else on the next page; a row taller than a
    // page goes over as many pages as it needs, each part with its own lines.
    void PlaceRow(std::size_t r) {
        const RowLines& row = rows_[r];
        std::size_t from = 0;
        while (from < row.lineCount) {
            const std::size_t left = row.lineCount - from;
            const std::size_t fit = LinesThatFit();
            if (fit >= left) {
                PlaceSlice(row, from, row.lineCount);
                return;
            }
            const bool wholeOnNextPage = from == 0 && LinesOnFreshPage(r) >= left;
            if (!freshPage_ && (fit == 0 || wholeOnNextPage)) {
                ContinuationPage(r);
                continue;
            }
            const std::size_t take = std::max<std::size_t>(fit, 1); // progress on a tiny page
            PlaceSlice(row, from, from + take);
            from += take;
            if (from < row.lineCount) {
                ContinuationPage(r);
            }
        }
    }

    void PlaceSlice(const RowLines& row, std::size_t from, std::size_t to) {
        PdfPage& page = pages_.back();
        const double height = RowHeight(to - from);
        double x = g_.margin;
        for (std::size_t c = 0; c < row.cells.size(); ++c) {
            const PrintCell& cell = row.cells[c];
            const double columnWidth = columnWidths_[c];
            page.boxes.push_back(PdfCellBox{x, y_, columnWidth, height, cell.background});
            const BrokenText& text = row.texts[c];
            const double room = columnWidth - 2 * g_.cellPadding;
            for (std::size_t i = from; i < to && i < text.lines.size(); ++i) {
                const double textX =
                    LineStart(x + g_.cellPadding, room, text.lines[i], cell.header);
                const double lineTop =
                    y_ + g_.cellPadding + static_cast<double>(i - from) * cellLineHeight_;
                page.texts.push_back(TextRun(text, i, textX,
                                             lineTop + BaselineOffset(g_.cellSize, g_.lineSpacing),
                                             g_.cellSize, cell.header, cell.textColour));
            }
            x += columnWidth;
        }
        y_ += height;
        freshPage_ = false;
    }

    const Printout& printout_;
    const PdfTextLines& lines_;
    const PdfPageGeometry g_;
    const std::optional<PdfFooter>& footer_;
    std::vector<BrokenText> footerItems_; // reserved whole first: the pieces point into it
    std::vector<std::vector<FooterPiece>> footerLines_;
    double footerLineHeight_ = 0;
    double footerHeight_ = 0;
    double contentWidth_ = 0;
    double titleLineHeight_ = 0;
    double cellLineHeight_ = 0;
    std::vector<PdfPage> pages_;
    double y_ = 0;
    bool freshPage_ = false; // a page with nothing of the table but its repeats yet
    std::vector<double> columnWidths_;
    std::vector<RowLines> rows_;
    std::size_t headerRowCount_ = 0;
    double headerHeight_ = 0;
    BrokenText title_;
    std::size_t repeatedTitleLines_ = 0; // the title's first lines repeated on later pages
    BrokenText ellipsis_;                // after them, when the title is cut there
    bool repeatHeaders_ = true;
};

} // namespace

std::vector<PdfPage> LayoutPrintout(const Printout& printout, const PdfTextLines& lines,
                                    const PdfPageGeometry& geometry,
                                    const std::optional<PdfFooter>& footer) {
    std::vector<PdfPage> pages = PageFlow(printout, lines, geometry, footer).Run();
    assert(!pages.empty());
    return pages;
}
