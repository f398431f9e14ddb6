// Draws a printout into a PDF with cairo and Pango: A4 pages, the title in bold, the
// table's cells ruled and filled with their background, every text in its colour, shaped
// in the "DejaVu Sans" face with fonts of other scripts where it has no glyph.
#pragma once

#include <optional>
#include <string>

#include "host/report/pdf_layout.h"
#include "host/report/pdf_printout.h"

// Writes the PDF of `printout` to the open file `fd`, which stays open. Returns true
// when the whole document was written; otherwise false with the reason in `problem`.
// With a footer, it stands at the foot of every page.
bool WritePrintoutPdf(const Printout& printout, int fd, std::string& problem,
                      const PdfPageGeometry& geometry = {},
                      const std::optional<PdfFooter>& footer = std::nullopt);
