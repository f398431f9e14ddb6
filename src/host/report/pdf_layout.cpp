// SPDX-License-Identifier: MIT
// Page layout of a printout: the title's lines, the column widths, the rows of cells
// and how they flow over pages, and the footer of each page.
#include "host/report/pdf_layout.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstddef>

#include "host/report/pdf_text_wrap.h"

namespace {

// Where the baseline of a line of text stands below the top of its line, as a share of
// the font size: half the leading, then the ascent of an ordinary sans-serif face.
double BaselineOffset(double size, double lineSpacing) {
    return size * ((lineSpacing - 1.0) / 2.0 + 0.85);
}

// A row of the table with the lines of each of its cells.
struct RowLines {
    std::vector<PrintCell> cells;                // one per column, blanks added
    std::vector<std::vector<std::string>> lines; // per column
    std::size_t lineCount = 1;                   // the most lines of any cell, at least 1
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
    PageFlow(const Printout& printout, const FontTextWidth& width, const PdfPageGeometry& g,
             const std::optional<PdfFooter>& footer)
        : printout_(printout), width_(width), g_(g), footer_(footer) {
        contentWidth_ = std::max(1.0, g_.pageWidth - 2 * g_.margin);
        titleLineHeight_ = g_.titleSize * g_.lineSpacing;
        cellLineHeight_ = g_.cellSize * g_.lineSpacing;
        footerHeight_ = footer_ ? g_.footerSize * g_.lineSpacing + g_.footerGap : 0.0;
        NewPage();
    }

    std::vector<PdfPage> Run() {
        const std::vector<std::string> titleLines =
            WrapText(printout_.title, contentWidth_,
                     [&](std::string_view text) { return width_(text, g_.titleSize, true); });
        PlaceWholeTitle(titleLines);
        PrepareTable();
        ChooseRepeats(titleLines);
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

    // The footer's one line at the foot of each page: the time of printing from the
    // left margin, the page's number ending at the right one.
    void PlaceFooters() {
        if (!footer_) {
            return;
        }
        const double lineTop = g_.pageHeight - g_.margin - g_.footerSize * g_.lineSpacing;
        const double baseline = lineTop + BaselineOffset(g_.footerSize, g_.lineSpacing);
        const std::string printedAt = PrintableText(footer_->printedAt);
        for (std::size_t p = 0; p < pages_.size(); ++p) {
            PdfPage& page = pages_[p];
            if (!printedAt.empty()) {
                page.texts.push_back(
                    PdfTextRun{g_.margin, baseline, printedAt, g_.footerSize, false, PrintBlack});
            }
            if (!footer_->pageOf) {
                continue;
            }
            const std::string pageOf = PrintableText(footer_->pageOf(p + 1, pages_.size()));
            const double x = std::max(g_.margin, g_.pageWidth - g_.margin -
                                                     width_(pageOf, g_.footerSize, false));
            page.texts.push_back(PdfTextRun{x, baseline, pageOf, g_.footerSize, false, PrintBlack});
        }
    }
    double RowHeight(std::size_t lines) const {
        return static_cast<double>(lines) * cellLineHeight_ + 2 * g_.cellPadding;
    }

    void NewPage() {
        pages_.emplace_back();
        y_ = Top();
    }

    void PlaceTitleLine(const std::string& text) {
        pages_.back().texts.push_back(PdfTextRun{g_.margin,
                                                 y_ + BaselineOffset(g_.titleSize, g_.lineSpacing),
                                                 text, g_.titleSize, true, PrintBlack});
        y_ += titleLineHeight_;
    }

    // The title stands whole at the start, flowing over pages when it is that long.
    void PlaceWholeTitle(const std::vector<std::string>& lines) {
        for (const std::string& line : lines) {
            if (y_ + titleLineHeight_ > Bottom() && y_ > Top()) {
                NewPage();
            }
            PlaceTitleLine(line);
        }
        if (!lines.empty()) {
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
                laid.lines.push_back(WrapText(cell.text, room, [&](std::string_view text) {
                    return width_(text, g_.cellSize, cell.header);
                }));
                laid.lineCount = std::max(laid.lineCount, laid.lines.back().size());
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
    void ChooseRepeats(const std::vector<std::string>& titleLines) {
        if (printout_.repeatTitle && !titleLines.empty()) {
            const double share = (Bottom() - Top()) * g_.repeatedTitleShare;
            const auto fitting = static_cast<std::size_t>(std::max(0.0, share / titleLineHeight_));
            if (titleLines.size() <= fitting) {
                repeatedTitle_ = titleLines;
            } else if (fitting > 0) {
                repeatedTitle_.assign(titleLines.begin(),
                                      titleLines.begin() +
                                          static_cast<std::ptrdiff_t>(fitting - 1));
                repeatedTitle_.emplace_back("\xE2\x80\xA6"); // …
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
            repeatedTitle_.clear();
        }
    }

    double RepeatedTitleHeight() const {
        if (repeatedTitle_.empty()) {
            return 0;
        }
        return static_cast<double>(repeatedTitle_.size()) * titleLineHeight_ + g_.titleGap;
    }

    void ContinuationPage(std::size_t currentRow) {
        NewPage();
        for (const std::string& line : repeatedTitle_) {
            PlaceTitleLine(line);
        }
        if (!repeatedTitle_.empty()) {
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
            const auto& lines = row.lines[c];
            for (std::size_t i = from; i < to && i < lines.size(); ++i) {
                double textX = x + g_.cellPadding;
                if (cell.header) {
                    const double textWidth = width_(lines[i], g_.cellSize, true);
                    textX = std::max(textX, x + (columnWidth - textWidth) / 2);
                }
                const double lineTop =
                    y_ + g_.cellPadding + static_cast<double>(i - from) * cellLineHeight_;
                page.texts.push_back(
                    PdfTextRun{textX, lineTop + BaselineOffset(g_.cellSize, g_.lineSpacing),
                               lines[i], g_.cellSize, cell.header, cell.textColour});
            }
            x += columnWidth;
        }
        y_ += height;
        freshPage_ = false;
    }

    const Printout& printout_;
    const FontTextWidth& width_;
    const PdfPageGeometry g_;
    const std::optional<PdfFooter>& footer_;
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
    std::vector<std::string> repeatedTitle_;
    bool repeatHeaders_ = true;
};

} // namespace

std::vector<PdfPage> LayoutPrintout(const Printout& printout, const FontTextWidth& width,
                                    const PdfPageGeometry& geometry,
                                    const std::optional<PdfFooter>& footer) {
    std::vector<PdfPage> pages = PageFlow(printout, width, geometry, footer).Run();
    assert(!pages.empty());
    return pages;
}
