// SPDX-License-Identifier: MIT
// The PDF writer module: printout pages written to a file through a cairo PDF surface,
// their text shaped, measured and drawn by Pango, in the face "DejaVu Sans" with fonts
// of other scripts where it has no glyph. The report service loads it at its first
// printout.
#include "host/report/pdf_writer.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <type_traits>
#include <unistd.h>

#include "host/report/pdf/pango_text.h"
#include "host/report/pdf_printable_text.h"

namespace {

// In points, the unit of a cairo PDF surface. A stroke is centred on its path, so 0.25 falls on
// each side of a box's edge.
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
    // Opened and closed by the caller; this code only writes to it.
    int fd = -1;
    // An errno value, 0 while no write has failed.
    int error = 0;
};

// The surface's stream callback. write may take fewer bytes than offered, so the loop goes on with
// the rest: if 600 of 1000 bytes are taken, `data` moves on by 600 and 400 remain.
cairo_status_t WriteToFile(void* closure, const unsigned char* data, unsigned int length) {
    auto* sink = static_cast<FileSink*>(closure);
    while (length > 0) {
        const ssize_t written = ::write(sink->fd, data, length);
        if (written < 0) {
            // A signal interrupted the call before it wrote a byte, so the same bytes are offered
            // again.
            if (errno == EINTR) {
                continue;
            }
            // Kept here because the status returned to cairo cannot carry the system's reason.
            sink->error = errno;
            return CAIRO_STATUS_WRITE_ERROR;
        }
        data += written;
        length -= static_cast<unsigned int>(written);
    }
    return CAIRO_STATUS_SUCCESS;
}

// Scales each channel from 0..255 to cairo's 0..1, so 51 becomes 0.2.
void UseColour(cairo_t* cr, COLORREF colour) {
    cairo_set_source_rgb(cr, GetRValue(colour) / 255.0, GetGValue(colour) / 255.0,
                         GetBValue(colour) / 255.0);
}

// Draws every box before the first text, since a background filled later would cover text that
// reaches into its cell.
void DrawPage(cairo_t* cr, PangoLineText& text, const PdfPage& page) {
    cairo_set_line_width(cr, RuleWidth);
    for (const PdfCellBox& box : page.boxes) {
        cairo_rectangle(cr, box.x, box.top, box.width, box.height);
        UseColour(cr, box.background);
        // Keeps the rectangle as the current path, which the stroke below needs; a plain
        // cairo_fill would clear it.
        cairo_fill_preserve(cr);
        UseColour(cr, PrintBlack);
        cairo_stroke(cr);
    }
    for (const PdfTextRun& run : page.texts) {
        UseColour(cr, run.colour);
        text.DrawLine(run.block, run.line, run.wrapWidth, run.x, run.baseline, run.size, run.bold);
    }
    cairo_show_page(cr);
}

bool WritePrintoutPdf(const Printout& printout, int fd, std::string& problem,
                      const PdfPageGeometry& geometry, const std::optional<PdfFooter>& footer) {
    // Declared before the surface and so destroyed after it: cairo keeps the sink's address and
    // may write through it until the surface is finished.
    FileSink sink{fd, 0};
    SurfacePtr surface(cairo_pdf_surface_create_for_stream(WriteToFile, &sink, geometry.pageWidth,
                                                           geometry.pageHeight));
    // cairo reports a failed creation through the status of the surface it returns, not through a
    // null pointer.
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
        problem = cairo_status_to_string(cairo_surface_status(surface.get()));
        return false;
    }
    const std::string title = PrintableText(printout.title);
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_TITLE, title.c_str());
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATOR, "Tolvex");

    ContextPtr context(cairo_create(surface.get()));
    cairo_t* cr = context.get();
    cairo_status_t drawStatus = CAIRO_STATUS_SUCCESS;
    {
        // One object both measures for the layout and draws, so lines break the same way in both.
        // The block ends its life before the context it draws on is released.
        PangoLineText text(cr);
        for (const PdfPage& page : LayoutPrintout(printout, text.Measure(), geometry, footer)) {
            DrawPage(cr, text, page);
        }
        // Read while the context still exists; `cr` dangles after the reset below.
        drawStatus = cairo_status(cr);
    }
    context.reset();
    // Finishing writes out what is left of the PDF through WriteToFile, so the sink and the
    // surface can be judged only after it.
    cairo_surface_finish(surface.get());
    // Checked first because the errno text, such as "No space left on device", says more than
    // cairo's general write error.
    if (sink.error != 0) {
        problem = std::strerror(sink.error);
        return false;
    }
    const cairo_status_t surfaceStatus = cairo_surface_status(surface.get());
    // A drawing error is reported ahead of the surface's own, and either one makes the result
    // false.
    if (drawStatus != CAIRO_STATUS_SUCCESS || surfaceStatus != CAIRO_STATUS_SUCCESS) {
        problem =
            cairo_status_to_string(drawStatus != CAIRO_STATUS_SUCCESS ? drawStatus : surfaceStatus);
        return false;
    }
    return true;
}

} // namespace

// The module's one export, of type WritePdf.
extern "C" __attribute__((visibility("default"))) bool
tolvex_write_printout_pdf(const Printout& printout, int fd, std::string& problem,
                          const PdfPageGeometry& geometry, const PdfFooter* footer) {
    // The interface passes the footer as a pointer that may be null; null becomes an empty
    // optional, anything else a copy.
    const std::optional<PdfFooter> pageFooter =
        footer != nullptr ? std::optional<PdfFooter>(*footer) : std::nullopt;
    return WritePrintoutPdf(printout, fd, problem, geometry, pageFooter);
}
// A function looked up by name is cast to its type unchecked, and an extern "C" name does not
// carry its parameters, so a signature that drifts from WritePdf is stopped here at compile time.
static_assert(std::is_same_v<decltype(&tolvex_write_printout_pdf), WritePdf>);
