// The cairo side of printouts: text measured and drawn with cairo's text API, pages
// written to a file through a PDF surface.
#include "host/report/pdf_writer.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <unistd.h>

#include "host/report/pdf_text_wrap.h"

namespace {

// UseFont selects this family both for measuring and for drawing, so lines are broken by the
// widths of the text as drawn.
constexpr const char* PrintFontFamily = "DejaVu Sans";
// In points, since a PDF surface's unit is 1/72 inch.
constexpr double RuleWidth = 0.5;

struct SurfaceDeleter {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct ContextDeleter {
    void operator()(cairo_t* context) const { cairo_destroy(context); }
};
using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
using ContextPtr = std::unique_ptr<cairo_t, ContextDeleter>;

// Where the PDF goes: an open file, and the first error that writing to it met.
struct FileSink {
    int fd = -1;
    // An errno value; 0 while no write has failed.
    int error = 0;
};

// Called by cairo with each piece of the PDF. A write may take less than it is given, so the loop
// goes on with the rest: if 600 of 1000 bytes are taken, the next write starts at data + 600 with
// 400 left.
cairo_status_t WriteToFile(void* closure, const unsigned char* data, unsigned int length) {
    auto* sink = static_cast<FileSink*>(closure);
    while (length > 0) {
        const ssize_t written = ::write(sink->fd, data, length);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            // Cairo's status carries no errno, so it is kept here for WritePrintoutPdf to turn
            // into the reason.
            sink->error = errno;
            return CAIRO_STATUS_WRITE_ERROR;
        }
        data += written;
        length -= static_cast<unsigned int>(written);
    }
    return CAIRO_STATUS_SUCCESS;
}

void UseFont(cairo_t* cr, double size, bool bold) {
    cairo_select_font_face(cr, PrintFontFamily, CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
}

void UseColour(cairo_t* cr, COLORREF colour) {
    // Cairo takes each channel as 0 to 1: 255 becomes 1.0, 51 becomes 0.2.
    cairo_set_source_rgb(cr, GetRValue(colour) / 255.0, GetGValue(colour) / 255.0,
                         GetBValue(colour) / 255.0);
}

// Draws all boxes before any text, so that no cell's background covers a text.
void DrawPage(cairo_t* cr, const PdfPage& page) {
    cairo_set_line_width(cr, RuleWidth);
    for (const PdfCellBox& box : page.boxes) {
        cairo_rectangle(cr, box.x, box.top, box.width, box.height);
        UseColour(cr, box.background);
        // Keeps the rectangle as the current path; a plain fill would clear it and leave the
        // stroke nothing to draw.
        cairo_fill_preserve(cr);
        UseColour(cr, PrintBlack);
        cairo_stroke(cr);
    }
    for (const PdfTextRun& run : page.texts) {
        UseFont(cr, run.size, run.bold);
        UseColour(cr, run.colour);
        cairo_move_to(cr, run.x, run.baseline);
        cairo_show_text(cr, run.text.c_str());
    }
    cairo_show_page(cr);
}

} // namespace

bool WritePrintoutPdf(const Printout& printout, int fd, std::string& problem,
                      const PdfPageGeometry& geometry) {
    // Declared before the surface and so destroyed after it: cairo holds its address and writes
    // through it until the surface is finished.
    FileSink sink{fd, 0};
    SurfacePtr surface(cairo_pdf_surface_create_for_stream(WriteToFile, &sink, geometry.pageWidth,
                                                           geometry.pageHeight));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
        problem = cairo_status_to_string(cairo_surface_status(surface.get()));
        return false;
    }
    // PrintableText replaces control characters, NUL included, so c_str() below hands over the
    // whole title.
    const std::string title = PrintableText(printout.title);
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_TITLE, title.c_str());
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATOR, "Tolvex");

    ContextPtr context(cairo_create(surface.get()));
    cairo_t* cr = context.get();
    // Measures on the context that also draws. The font it leaves selected does not matter,
    // because DrawPage selects one for each run. The copy supplies the terminating NUL that a
    // string_view lacks, and x_advance, unlike the ink width, counts blanks at the ends.
    const auto width = [cr](std::string_view text, double size, bool bold) {
        UseFont(cr, size, bold);
        const std::string drawn(text);
        cairo_text_extents_t extents;
        cairo_text_extents(cr, drawn.c_str(), &extents);
        return extents.x_advance;
    };
    for (const PdfPage& page : LayoutPrintout(printout, width, geometry)) {
        DrawPage(cr, page);
    }
    // Read before the reset, which may free the context that cr points to.
    const cairo_status_t drawStatus = cairo_status(cr);
    context.reset();
    // Finishing writes out what cairo still holds back, so the checks for write errors have to
    // come after it.
    cairo_surface_finish(surface.get());
    // Checked first because the system's reason says more than cairo's general write error.
    if (sink.error != 0) {
        problem = std::strerror(sink.error);
        return false;
    }
    const cairo_status_t surfaceStatus = cairo_surface_status(surface.get());
    if (drawStatus != CAIRO_STATUS_SUCCESS || surfaceStatus != CAIRO_STATUS_SUCCESS) {
        problem =
            cairo_status_to_string(drawStatus != CAIRO_STATUS_SUCCESS ? drawStatus : surfaceStatus);
        return false;
    }
    return true;
}
