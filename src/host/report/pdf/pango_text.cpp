// SPDX-License-Identifier: MIT
// Printout text through one Pango layout on the printout's cairo context: Pango breaks
// each text into lines and decides each paragraph's direction, and draws its lines.
#include "host/report/pdf/pango_text.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <climits>

namespace {

// The face the printouts are drawn in; fontconfig finds a font for each character that
// it lacks (the Noto faces for Chinese, Japanese, Korean and the other scripts).
constexpr const char* PrintFontFamily = "DejaVu Sans";

int PangoUnits(double points) {
    const double units = points * PANGO_SCALE;
    if (units >= INT_MAX) {
        return INT_MAX;
    }
    return units <= 1 ? 1 : static_cast<int>(units);
}

double Points(int units) {
    return static_cast<double>(units) / PANGO_SCALE;
}

// The length of a line's text without the blanks at its end.
int VisibleLength(std::string_view text, int start, int length) {
    while (length > 0 && text[static_cast<std::size_t>(start + length - 1)] == ' ') {
        --length;
    }
    return length;
}

} // namespace

void PangoLineText::LayoutDeleter::operator()(PangoLayout* layout) const {
    g_object_unref(layout);
}

void PangoLineText::FontDeleter::operator()(PangoFontDescription* font) const {
    pango_font_description_free(font);
}

PangoLineText::PangoLineText(cairo_t* cr)
    : cr_(cr), layout_(pango_cairo_create_layout(cr)), font_(pango_font_description_new()) {
    // Widths exactly as drawn, not rounded to whole device pixels: a PDF has none.
    pango_context_set_round_glyph_positions(pango_layout_get_context(layout_.get()), FALSE);
    pango_layout_context_changed(layout_.get());
    // Each paragraph's direction follows its first strong character, so that a Hebrew
    // or Arabic paragraph reads from the right on all its lines, and an English one
    // from the left whatever script one of its lines starts with.
    pango_layout_set_auto_dir(layout_.get(), TRUE);
    pango_layout_set_wrap(layout_.get(), PANGO_WRAP_WORD_CHAR);
    pango_font_description_set_family(font_.get(), PrintFontFamily);
}

PangoLineText::~PangoLineText() = default;

void PangoLineText::Prepare(std::string_view text, double size, bool bold, double maxWidth) {
    // A final line break opens no line of its own.
    if (!text.empty() && text.back() == '\n') {
        text.remove_suffix(1);
    }
    if (text == preparedText_ && size == preparedSize_ && bold == preparedBold_ &&
        maxWidth == preparedWidth_) {
        return;
    }
    preparedText_ = text;
    preparedSize_ = size;
    preparedBold_ = bold;
    preparedWidth_ = maxWidth;
    pango_font_description_set_weight(font_.get(), bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_absolute_size(font_.get(), PangoUnits(size));
    pango_layout_set_font_description(layout_.get(), font_.get());
    pango_layout_set_width(layout_.get(), PangoUnits(maxWidth));
    const int length = text.size() > INT_MAX ? INT_MAX : static_cast<int>(text.size());
    pango_layout_set_text(layout_.get(), text.data(), length);
}

void PangoLineText::VisibleExtent(PangoLayoutLine* line, double& lead, double& width) const {
    lead = 0;
    width = 0;
    const int visible = VisibleLength(preparedText_, line->start_index, line->length);
    if (visible == 0) {
        return;
    }
    int* ranges = nullptr;
    int rangeCount = 0;
    pango_layout_line_get_x_ranges(line, line->start_index, line->start_index + visible, &ranges,
                                   &rangeCount);
    if (rangeCount == 0) {
        g_free(ranges);
        return;
    }
    int left = INT_MAX;
    int right = INT_MIN;
    for (int i = 0; i < rangeCount; ++i) {
        left = std::min(left, ranges[2 * i]);
        right = std::max(right, ranges[2 * i + 1]);
    }
    g_free(ranges);
    // The ranges count from the layout's left edge, the line's alignment included.
    PangoRectangle logical;
    pango_layout_line_get_extents(line, nullptr, &logical);
    int lineX = 0;
    PangoLayoutIter* iter = pango_layout_get_iter(layout_.get());
    do {
        if (pango_layout_iter_get_line_readonly(iter) == line) {
            PangoRectangle lineLogical;
            pango_layout_iter_get_line_extents(iter, nullptr, &lineLogical);
            lineX = lineLogical.x;
            break;
        }
    } while (pango_layout_iter_next_line(iter));
    pango_layout_iter_free(iter);
    lead = Points(left - lineX);
    width = Points(right - left);
}

std::vector<PdfLine> PangoLineText::Lines(std::string_view text, double size, bool bold,
                                          double maxWidth) {
    Prepare(text, size, bold, maxWidth);
    std::vector<PdfLine> lines;
    const int count = pango_layout_get_line_count(layout_.get());
    for (int i = 0; i < count; ++i) {
        PangoLayoutLine* line = pango_layout_get_line_readonly(layout_.get(), i);
        PdfLine shaped;
        const int visible = VisibleLength(preparedText_, line->start_index, line->length);
        shaped.text = preparedText_.substr(static_cast<std::size_t>(line->start_index),
                                           static_cast<std::size_t>(visible));
        double lead = 0;
        VisibleExtent(line, lead, shaped.width);
        shaped.rightToLeft = pango_layout_line_get_resolved_direction(line) == PANGO_DIRECTION_RTL;
        lines.push_back(std::move(shaped));
    }
    return lines;
}

void PangoLineText::DrawLine(std::string_view text, std::size_t index, double maxWidth, double x,
                             double baseline, double size, bool bold) {
    Prepare(text, size, bold, maxWidth);
    if (index > INT_MAX) {
        return;
    }
    PangoLayoutLine* line = pango_layout_get_line_readonly(layout_.get(), static_cast<int>(index));
    if (line == nullptr) {
        return;
    }
    double lead = 0;
    double width = 0;
    VisibleExtent(line, lead, width);
    // A layout line is drawn with the left end of its baseline at the current point.
    cairo_move_to(cr_, x - lead, baseline);
    pango_cairo_show_layout_line(cr_, line);
}

PdfTextLines PangoLineText::Measure() {
    return [this](std::string_view text, double size, bool bold, double maxWidth) {
        return Lines(text, size, bold, maxWidth);
    };
}
