// SPDX-License-Identifier: MIT
// Lines of printout text through one Pango layout on the printout's cairo context.
#include "host/report/pdf/pango_text.h"

#include <pango/pangocairo.h>

#include <climits>

namespace {

// The face the printouts are drawn in; fontconfig finds a font for each character that
// it lacks (the Noto faces for Chinese, Japanese, Korean and the other scripts).
constexpr const char* PrintFontFamily = "DejaVu Sans";

int PangoUnits(double points) {
    const double units = points * PANGO_SCALE;
    return units >= INT_MAX ? INT_MAX : static_cast<int>(units);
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
    // A line stays one line, whatever separators it holds; its direction follows its
    // first strong character, so that Arabic or Hebrew reads from the right.
    pango_layout_set_single_paragraph_mode(layout_.get(), TRUE);
    pango_layout_set_auto_dir(layout_.get(), TRUE);
    pango_font_description_set_family(font_.get(), PrintFontFamily);
}

PangoLineText::~PangoLineText() = default;

void PangoLineText::Prepare(std::string_view text, double size, bool bold) {
    pango_font_description_set_weight(font_.get(), bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_absolute_size(font_.get(), PangoUnits(size));
    pango_layout_set_font_description(layout_.get(), font_.get());
    const int length = text.size() > INT_MAX ? INT_MAX : static_cast<int>(text.size());
    pango_layout_set_text(layout_.get(), text.data(), length);
}

double PangoLineText::Width(std::string_view text, double size, bool bold) {
    Prepare(text, size, bold);
    PangoRectangle logical;
    pango_layout_get_extents(layout_.get(), nullptr, &logical);
    return static_cast<double>(logical.width) / PANGO_SCALE;
}

void PangoLineText::Draw(std::string_view text, double x, double baseline, double size, bool bold) {
    Prepare(text, size, bold);
    PangoLayoutLine* line = pango_layout_get_line_readonly(layout_.get(), 0);
    if (line == nullptr) {
        return;
    }
    // A layout line is drawn with the start of its baseline at the current point.
    cairo_move_to(cr_, x, baseline);
    pango_cairo_show_layout_line(cr_, line);
}
