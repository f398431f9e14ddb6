// SPDX-License-Identifier: MIT
// The printouts' text engine on a cairo PDF surface without output, kept for the process.
#include "host/report/test_grid_report_engine.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <limits>
#include <memory>

#include "host/report/pdf/pango_text.h"

namespace {

// Keeps one Pango text engine over a cairo PDF surface that has no output target. Both functions
// below reach it through a function-local static, so it is built on first use and lines and widths
// come from the same setup.
struct Engine {
    Engine()
        : surface(cairo_pdf_surface_create(nullptr, 595.276, 841.89), cairo_surface_destroy),
          context(cairo_create(surface.get()), cairo_destroy), text(context.get()),
          lines(text.Measure()) {}

    // Built in this order and destroyed in reverse: the context needs the surface, the text needs
    // the context, and the lines come from the text.
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface;
    std::unique_ptr<cairo_t, decltype(&cairo_destroy)> context;
    PangoLineText text;
    PdfTextLines lines;
};

Engine& TheEngine() {
    static Engine engine;
    return engine;
}

} // namespace

const PdfTextLines& PrintTextLines() {
    return TheEngine().lines;
}

double PrintTextWidth(std::string_view text, double size, bool bold) {
    // The limit of 1e6 is so wide that ordinary text is not wrapped, so the first line's width is
    // the whole text's.
    const auto lines = TheEngine().text.Lines(text, size, bold, 1e6);
    return lines.empty() ? 0.0 : lines.front().width;
}
