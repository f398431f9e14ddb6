// SPDX-License-Identifier: MIT
// The PDF writer of printouts: A4 pages drawn with cairo and Pango, in the module
// libtolvex_report_pdf.so of the module folder, loaded at the first printout so that
// a process that never prints never loads cairo, Pango and the libraries they need.
#pragma once

#include <string>

#include "host/report/pdf_layout.h"
#include "host/report/pdf_printout.h"

// The module's file name, in the folder of the host library (build folder and installed).
inline constexpr const char* PdfWriterModule = "libtolvex_report_pdf.so";
// The function the module exports, of type WritePdf.
inline constexpr const char* PdfWriterFunction = "tolvex_write_printout_pdf";

// Writes the PDF of `printout` to the open file `fd`, which stays open: the title in
// bold, the table's cells ruled and filled with their background, every text in its
// colour. With a footer (not null), it stands at the foot of every page. Returns true
// when the whole document was written; otherwise false with the reason in `problem`.
using WritePdf = bool (*)(const Printout& printout, int fd, std::string& problem,
                          const PdfPageGeometry& geometry, const PdfFooter* footer);

// The function the module exports that makes the footer of a printout made now, of type
// MakePrintFooter (print_footer.h).
inline constexpr const char* PrintFooterFunction = "tolvex_make_print_footer";
using MakePrintFooter = void (*)(PdfFooter& footer);

// The module's footer maker, loaded as the writer is; null, with `problem` saying why,
// when the module cannot be loaded.
MakePrintFooter LoadPrintFooter(std::string& problem);

// The module's writer, loaded on the first call and kept for the rest of the process.
// Null, with `problem` saying which file could not be loaded and why, when the module is
// missing or not the PDF writer; a later call tries again.
WritePdf LoadPdfWriter(std::string& problem);
