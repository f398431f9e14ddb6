// SPDX-License-Identifier: MIT
// Loading the PDF writer module beside the host library.
#include "host/modules/module_loader.h"
#include "host/report/pdf_writer.h"

WritePdf LoadPdfWriter(std::string& problem) {
    return LoadModuleFunction<WritePdf>(
        ModuleExport{PdfWriterModule, PdfWriterFunction, "the PDF writer"}, problem);
}

MakePrintFooter LoadPrintFooter(std::string& problem) {
    return LoadModuleFunction<MakePrintFooter>(
        ModuleExport{PdfWriterModule, PrintFooterFunction, "the PDF writer"}, problem);
}
