// SPDX-License-Identifier: MIT
// pdftotext run as a child process with an argument vector.
#include "pdf_text.h"

#include <gtest/gtest.h>

#include "support/run_program.h"

// Runs pdftotext on a printout and returns its standard output, and strips such text of white
// space so that comparisons ignore the layout.
std::string PdfText(const std::string& path) {
    const ProgramResult result = RunProgram("pdftotext", {"-enc", "UTF-8", "-layout", path, "-"});
    if (result.exitCode != 0) {
        ADD_FAILURE() << "pdftotext could not read " << path << ": " << result.err;
        return {};
    }
    return result.out;
}

std::string Squeezed(const std::string& text) {
    std::string kept;
    for (const char c : text) {
        // Form feed is included because pdftotext ends each page with one.
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '\f') {
            kept += c;
        }
    }
    return kept;
}
